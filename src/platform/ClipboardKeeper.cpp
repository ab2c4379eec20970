/*
 * Holds the clipboard's current foreign copy and the save requests of owners until the history's
 * decision arrives. Events only update m_current or m_requests and then call settle(), which acts
 * once a decision is there, in whichever order the events came. The outcome leaves through the two
 * actions: reoffer for a copy to keep, answerSave for each request.
 */
#include "platform/ClipboardKeeper.h"

#include <algorithm>
#include <utility>

namespace pastiva {

ClipboardKeeper::ClipboardKeeper(Actions actions)
    : m_actions(std::move(actions))
{
}

void ClipboardKeeper::copied(qint64 changeCount, Window owner, const QList<PasteboardItem> &items)
{
    // Another owner has taken over, so the former one's copy can no longer be saved. Requests of
    // the same owner stay and wait for the decision on its new copy.
    if (m_current && m_current->owner != owner)
        answer(m_current->owner, false);
    m_current = Copy{changeCount, owner, items};
    settle();
}

void ClipboardKeeper::unreadable(Window owner)
{
    m_current.reset();
    answer(owner, false);
}

void ClipboardKeeper::replaced()
{
    m_current.reset();
    for (const auto &request : std::exchange(m_requests, {}))
        m_actions.answerSave(request.id, false);
}

void ClipboardKeeper::recorded(qint64 changeCount)
{
    decide(changeCount, Decision::recorded);
}

void ClipboardKeeper::notRecorded(qint64 changeCount)
{
    decide(changeCount, Decision::notRecorded);
}

void ClipboardKeeper::ownerGone(Window owner, Timestamp since)
{
    if (!m_current || m_current->owner != owner)
        return;
    m_current->ownerGone = true;
    m_current->ownedSince = since;
    settle();
}

void ClipboardKeeper::saveRequested(std::uint64_t request, Window owner)
{
    m_requests << SaveRequest{request, owner};
    settle();
}

void ClipboardKeeper::expire(std::uint64_t request)
{
    // A request answered earlier is no longer in the list, so a late expiry does nothing.
    for (qsizetype i = 0; i < m_requests.size(); ++i) {
        if (m_requests.at(i).id == request) {
            m_requests.removeAt(i);
            m_actions.answerSave(request, false);
            return;
        }
    }
}

void ClipboardKeeper::decide(qint64 changeCount, Decision decision)
{
    // The first decision stands: a copy marked recorded is not unmarked by the
    // end of the turn in which it was taken.
    if (!m_current || m_current->changeCount != changeCount || m_current->decision != Decision::pending)
        return;
    m_current->decision = decision;
    settle();
}

// For example, copied(7, A), ownerGone(A, 500), recorded(7): the second call only marks the copy,
// and the third leads to keep(0, 500).
void ClipboardKeeper::settle()
{
    if (!m_current || m_current->decision == Decision::pending)
        return;
    // Taken out now because keep() resets m_current before the owner is answered.
    const Window owner = m_current->owner;
    const bool asked = std::any_of(
        m_requests.cbegin(), m_requests.cend(), [owner](const SaveRequest &r) { return r.owner == owner; });
    if (m_current->decision == Decision::notRecorded) {
        // Only the contents go; the copy and its decision stay, so a later save request from this
        // owner is refused at once.
        m_current->items.clear();
        answer(owner, false);
        return;
    }
    if (asked) {
        // The copy is offered before the owner hears that it was saved, since it may quit on that
        // answer.
        keep(owner, 0);
        answer(owner, true);
    } else if (m_current->ownerGone) {
        // With the time the owner had taken the clipboard, our offer loses to
        // any program that copied since, even one we have not heard of yet.
        keep(0, m_current->ownedSince);
    }
}

void ClipboardKeeper::answer(Window owner, bool saved)
{
    QList<SaveRequest> kept;
    for (const auto &request : std::exchange(m_requests, {})) {
        if (request.owner == owner)
            m_actions.answerSave(request.id, saved);
        else
            kept << request;
    }
    m_requests = kept;
}

void ClipboardKeeper::keep(Window replacing, Timestamp since)
{
    // Moved into a local so that the items stay valid during the action even if it calls back into
    // the keeper.
    const auto items = std::move(m_current->items);
    m_current.reset();
    m_actions.reoffer(items, replacing, since);
}

} // namespace pastiva
