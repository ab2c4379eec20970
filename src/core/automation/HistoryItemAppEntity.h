#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace pastiva {

// One history item as automation sees it ("Clipboard item"): each property is
// there only when the item has that kind of content. Texts are whole: a NUL
// stays in them, and bytes that are not valid UTF-8 read as U+FFFD. The plain
// and rich texts are kept as UTF-8, as they are stored and as they travel: a
// large one is never converted.
struct HistoryItemAppEntity {
    std::optional<QUrl> file; // the first local file the item refers to
    QList<QUrl> files; // every local file it refers to, in order
    std::optional<QUrl> url; // the first other address (a web page), when it has one
    std::optional<QString> html;
    std::optional<QString> image; // path of the file the image was written to
    std::optional<QByteArray> richText; // UTF-8
    std::optional<QByteArray> text; // UTF-8
    // The plain text's exact bytes, when they are not valid UTF-8 and `text`
    // therefore is not all of them.
    std::optional<QByteArray> textBytes;
};

} // namespace pastiva
