/*
 * Decides whether a clipboard change withdraws the record made by the change just before it. Each
 * call first judges the snapshot against the stored candidate, then makes the newly recorded copy
 * the next candidate, and last remembers the snapshot's text.
 */
#include "core/clipboard/TakenBackCopies.h"

#include "platform/PasteboardType.h"

#include <algorithm>

namespace pastiva {

namespace {

bool isBlank(const QByteArray &text)
{
    // The range from tab to carriage return takes in line feeds too; empty text counts as blank.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

} // namespace

HistoryItemPtr TakenBackCopies::changed(
    const PasteboardSnapshot &snapshot, const HistoryItemPtr &recorded, std::chrono::milliseconds now)
{
    HistoryItemPtr takenBack;
    // Counts must be adjacent: a candidate from change 7 is judged only by change 8.
    if (m_candidate && snapshot.changeCount == m_candidate->changeCount + 1 && now - m_candidate->at <= window
        && !isOurs(snapshot)) {
        const auto text = textOf(snapshot);
        const bool held = now - m_candidate->at >= minimumHold;
        const bool restored = held && text && m_candidate->textBefore && *text == *m_candidate->textBefore;
        // The lock gives null when the record is already gone, so nothing is taken back.
        if (restored || isEmpty(snapshot))
            takenBack = m_candidate->item.lock();
        if (takenBack && takenBack->pin())
            takenBack.reset(); // the user pinned it: theirs now
    }
    m_candidate.reset();
    // Must run before m_lastText is updated: it still holds the text from before this copy.
    if (recorded && !takenBack)
        m_candidate = Candidate{recorded, snapshot.changeCount, now, m_lastText};
    // After our own write no text is remembered, so the next copy can be taken back only by
    // emptying.
    m_lastText = isOurs(snapshot) ? std::nullopt : textOf(snapshot);
    return takenBack;
}

std::optional<QByteArray> TakenBackCopies::textOf(const PasteboardSnapshot &snapshot)
{
    for (const auto &item : snapshot.items) {
        if (const auto *entry = item.entry(PasteboardType::string()); entry && entry->data && !isBlank(*entry->data))
            return *entry->data;
    }
    return std::nullopt;
}

bool TakenBackCopies::isEmpty(const PasteboardSnapshot &snapshot)
{
    // Nothing, or only blank text: "clearing" by writing an empty string.
    for (const auto &item : snapshot.items) {
        for (const auto &entry : item.entries) {
            if (!entry.data || entry.data->isEmpty())
                continue;
            if (entry.type != PasteboardType::string() || !isBlank(*entry.data))
                return false;
        }
    }
    return true;
}

bool TakenBackCopies::isOurs(const PasteboardSnapshot &snapshot)
{
    return std::any_of(snapshot.items.begin(), snapshot.items.end(),
        [](const PasteboardItem &item) { return item.entry(PasteboardType::fromPastiva()) != nullptr; });
}

} // namespace pastiva
