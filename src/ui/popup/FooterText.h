#pragma once

#include <QCoreApplication>
#include <QString>

namespace pastiva {

// The footer's labels, help and questions come from the model in English,
// marked for translation in the "Footer" context: this is their translation.
inline QString footerText(const QString &english)
{
    return QCoreApplication::translate("Footer", english.toUtf8().constData());
}

} // namespace pastiva
