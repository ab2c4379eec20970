#pragma once

#include <memory>

namespace pastiva {

class HistoryItem;

// The store that keeps a record: it hears of every change to a stored field
// (to save it) and of every change of the contents (which it finds records
// by), and it reads the text of an image for the record's title. Main
// thread only.
class HistoryItemKeeper {
public:
    virtual ~HistoryItemKeeper() = default;

    virtual void itemChanged(HistoryItem &item) = 0;
    // Around a replacement of the item's contents.
    virtual void contentsChanging(HistoryItem &item) = 0;
    virtual void contentsChanged(HistoryItem &item) = 0;
    // The title follows later, once the text is read.
    virtual void recognizeText(const std::shared_ptr<HistoryItem> &item) = 0;

protected:
    HistoryItemKeeper() = default;
    HistoryItemKeeper(const HistoryItemKeeper &) = default;
    HistoryItemKeeper &operator=(const HistoryItemKeeper &) = default;
};

} // namespace pastiva
