#include "core/history/EditableContent.h"

#include "core/models/HistoryItem.h"
#include "core/text/Utf8.h"
#include "platform/PasteboardType.h"

#include <algorithm>

namespace pastiva {

namespace {

bool hasType(const HistoryItem &item, const QStringList &types)
{
    const auto &contents = item.contents();
    return std::any_of(
        contents.begin(), contents.end(), [&](const HistoryItemContent &c) { return types.contains(c.type()); });
}

} // namespace

EditableContent::EditableContent(const HistoryItem &item)
{
    // An edit replaces every content: an image's or files' would be lost.
    if (item.hasImageContent() || !item.fileURLs().isEmpty())
        return;
    const auto text = item.contentData({PasteboardType::string()});
    m_plainText = text && Utf8::isValid(*text);
    m_richText = hasType(item, {PasteboardType::rtf(), PasteboardType::html()});
}

bool EditableContent::edit(HistoryItem &item, const QString &text) const
{
    if (!isEditable())
        return false;
    // RTF, HTML and every other representation would still show the old
    // text: the edited text becomes the only one.
    HistoryItem::Contents contents;
    contents.emplace_back(PasteboardType::string(), text.toUtf8());
    item.setContents(std::move(contents));
    return true;
}

} // namespace pastiva
