#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace pastiva {

// One history item as automation sees it ("Clipboard item"): each property is
// there only when the item has that kind of content.
struct HistoryItemAppEntity {
    std::optional<QUrl> file;
    std::optional<QString> html;
    std::optional<QString> image; // path of the file the image was written to
    std::optional<QString> richText;
    std::optional<QString> text;
};

} // namespace pastiva
