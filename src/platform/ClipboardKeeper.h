#pragma once

#include "platform/Pasteboard.h"

#include <QList>

#include <cstdint>
#include <functional>
#include <optional>

namespace pastiva {

// Decides which copies outlive the program that made them. On X11 and on
// Wayland the clipboard empties when its owner quits; a copy the history
// recorded is offered again by us, a copy it did not record (a password that
// was ignored) dies with its owner and is not kept in memory either.
//
// Copies are known by their owner: the window that owned the X11 clipboard,
// or the offer a Wayland compositor announced. The history's
// decision comes after the copy was read, while the owner may be quitting
// already, so both ways an owner leaves (asking the clipboard manager to save
// its data, or just closing) wait for that decision.
//
// No window system here: the owner of the clipboard and the reader are told
// what to do through the two actions. Main thread only.
class ClipboardKeeper final {
public:
    // Names the owner of a copy; 0 names none.
    using Window = std::uint32_t;
    // The X server's time, in milliseconds; 0 stands for "now" (and is all
    // Wayland has).
    using Timestamp = std::uint32_t;

    struct Actions {
        // Offer `items` as our own copy, unless a window other than `replacing`
        // (or none) has taken the clipboard meanwhile, or took it after `since`.
        std::function<void(const QList<PasteboardItem> &items, Window replacing, Timestamp since)> reoffer;
        // The answer to a request of an owner to save its copy.
        std::function<void(std::uint64_t request, bool saved)> answerSave;
    };

    explicit ClipboardKeeper(Actions actions);

    // The copy of `owner` was read and queued as `changeCount`.
    void copied(qint64 changeCount, Window owner, const QList<PasteboardItem> &items);
    // The copy of `owner` could not be read: there is nothing to save.
    void unreadable(Window owner);
    // The clipboard now holds our own write, or nothing.
    void replaced();

    // The history's decision about the copy `changeCount`.
    void recorded(qint64 changeCount);
    void notRecorded(qint64 changeCount);

    // The owner of the clipboard went away without handing its copy over;
    // `since` is the time it had taken the clipboard.
    void ownerGone(Window owner, Timestamp since);
    // `owner`, the window that owns the clipboard, asks the clipboard manager
    // to save its copy before it quits.
    void saveRequested(std::uint64_t request, Window owner);
    // A save request that could not be decided in time is refused.
    void expire(std::uint64_t request);

private:
    enum class Decision { pending, recorded, notRecorded };
    struct SaveRequest {
        std::uint64_t id;
        Window owner;
    };

    void decide(qint64 changeCount, Decision decision);
    // Acts on the current copy once the history has decided about it.
    void settle();
    void answer(Window owner, bool saved);
    void keep(Window replacing, Timestamp since);

    Actions m_actions;
    // The copy of another program that the clipboard holds now.
    struct Copy {
        qint64 changeCount = 0;
        Window owner = 0;
        QList<PasteboardItem> items;
        Decision decision = Decision::pending;
        bool ownerGone = false;
        Timestamp ownedSince = 0;
    };
    std::optional<Copy> m_current;
    QList<SaveRequest> m_requests;
};

} // namespace pastiva
