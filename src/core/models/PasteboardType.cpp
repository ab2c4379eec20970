/*
 * Translates a stored type name into the names desktop programs use for the same content, through
 * one table built on the first call and kept from then on. Some types have several names, so
 * callers get a list.
 */
#include "core/models/PasteboardType.h"

#include <QHash>

namespace pastiva {

QStringList PasteboardType::desktopNames(const QString &storedType)
{
    static const QHash<QString, QStringList> names{
        {string(),
            {QStringLiteral("UTF8_STRING"), QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain"),
                QStringLiteral("STRING"), QStringLiteral("TEXT")}},
        {html(), {QStringLiteral("text/html")}},
        {rtf(), {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"), QStringLiteral("text/richtext")}},
        {png(), {QStringLiteral("image/png")}},
        {tiff(), {QStringLiteral("image/tiff")}},
        {jpeg(), {QStringLiteral("image/jpeg")}},
        {heic(), {QStringLiteral("image/heic")}},
        {fileURL(), {QStringLiteral("text/uri-list"), QStringLiteral("x-special/gnome-copied-files")}},
        {concealed(), {QStringLiteral("x-kde-passwordManagerHint")}},
    };
    // A type without an entry gives an empty list.
    return names.value(storedType);
}

} // namespace pastiva
