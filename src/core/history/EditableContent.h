#pragma once

#include <QString>

namespace pastiva {

class HistoryItem;

// Whether an item's content can be edited in place as text, as a pin's is,
// and what an edit stores. Judged from the content the item has when editing
// begins and kept after: the first edit turns rich text plain, and the item
// stays editable, and known to have been rich, while it is being edited.
class EditableContent final {
public:
    explicit EditableContent(const HistoryItem &item);

    bool isEditable() const { return m_plainText || m_richText; }
    // RTF or HTML beside the text: an edit loses the formatting.
    bool isRichText() const { return m_richText; }
    // Makes `text` the item's only content; refused, changing nothing, when
    // the content is not editable.
    bool edit(HistoryItem &item, const QString &text) const;

private:
    bool m_plainText = false;
    bool m_richText = false;
};

} // namespace pastiva
