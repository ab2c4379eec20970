#pragma once

#include "core/models/HistoryItem.h"
#include "platform/Pasteboard.h"

#include <chrono>
#include <memory>
#include <optional>

namespace pastiva {

// Copies their owner takes back. A password manager (pass -c, QtPass,
// KeePassXC) puts a password on the clipboard and, a while later, empties
// the clipboard or puts back the text that was there before. Such a copy was
// meant to pass through, not to be kept: when the very next change, within
// `window`, empties the clipboard or brings back the text from before the
// copy, the copy's record is the one to remove.
//
// The owner is known by what it does, not by its process: pass writes the
// password and puts the old text back with two xclip processes that have
// both quit by the time anyone could ask, and Wayland names no process at
// all. What tells a person's copies apart is time: a password manager leaves
// its copy for some seconds, so that it can be pasted, while someone who
// copies a text and then the one before it again does so at once. So a text
// put back counts only after `minimumHold`; emptying counts at any time
// (people do not empty the clipboard). Our own writes never take a copy back
// (choosing the item before it from the popup is not the owner's doing).
class TakenBackCopies final {
public:
    static constexpr std::chrono::seconds window{90};
    static constexpr std::chrono::seconds minimumHold{5};

    // Each change of the clipboard, in order, whatever became of it:
    // `recorded` is the record it became, if any; `now` is the time since
    // boot. Answers the record that this change takes back, if any.
    HistoryItemPtr changed(
        const PasteboardSnapshot &snapshot, const HistoryItemPtr &recorded, std::chrono::milliseconds now);

private:
    static std::optional<QByteArray> textOf(const PasteboardSnapshot &snapshot);
    static bool isEmpty(const PasteboardSnapshot &snapshot);
    static bool isOurs(const PasteboardSnapshot &snapshot);

    struct Candidate {
        std::weak_ptr<HistoryItem> item; // not kept alive for this
        qint64 changeCount = 0;
        std::chrono::milliseconds at{};
        std::optional<QByteArray> textBefore;
    };
    std::optional<Candidate> m_candidate;
    std::optional<QByteArray> m_lastText; // of the last change, whatever it was
};

} // namespace pastiva
