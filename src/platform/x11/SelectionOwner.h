#pragma once

#include "platform/TargetTranslation.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <xcb/xcb.h>

#include <chrono>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace pastiva::x11 {

class X11Atoms;
class XcbEventStream;

// Owns the CLIPBOARD selection for our own writes, on a connection of its own,
// and serves every requestor as an owner should: TARGETS, TIMESTAMP,
// MULTIPLE, and data larger than one request in INCR pieces, to several
// requestors at once. Also owns CLIPBOARD_MANAGER when no other program does,
// and passes the owners' requests to save their copies on to the main thread,
// which decides.
//
// Created on the main thread, then moved to a thread of its own: the main
// thread may be busy when a program pastes, and a paste must not wait for it.
// Every function but the constructor, isConnected() and window() runs in that
// thread.
class SelectionOwner final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectionOwner)

public:
    SelectionOwner();
    ~SelectionOwner() override;

    bool isConnected() const { return m_events != nullptr; }
    xcb_window_t window() const { return m_window; }

    // Starts serving; becomes the clipboard manager if there is none.
    void start();
    // Takes the clipboard with `offers`; answers false when the server gave
    // it to someone else.
    bool own(const QList<pastiva::TargetOffer> &offers);
    // Takes PRIMARY with `offers` too, for the programs that paste only that
    // (xterm); answers whether the server gave it.
    bool ownPrimary(const QList<pastiva::TargetOffer> &offers);
    // Takes the clipboard with `offers` only if it is still held by `replacing`
    // or by no one, and (with a `since`) no one took it after that time: a
    // program that copied meanwhile keeps its copy.
    void reoffer(const QList<pastiva::TargetOffer> &offers, uint replacing, uint since);
    // Empties the clipboard.
    void clear();
    void answerSave(quint64 request, bool saved);
    // Before quitting: hands our copy to another clipboard manager, if there
    // is one, so it outlives us.
    void finish();

signals:
    // `owner`, the window that holds the clipboard, asks to have its copy
    // saved; answerSave() gives the answer.
    void saveRequested(quint64 request, uint owner);
    // The X server is gone: our copies are no longer served.
    void connectionLost();

private:
    using Clock = std::chrono::steady_clock;
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_atom_t type;
        QByteArray data;
        qsizetype sent = 0;
        Clock::time_point lastActivity;
    };
    struct SaveRequest {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_timestamp_t time;
    };

    // What we serve on one selection we hold.
    struct Offered {
        bool owning = false;
        xcb_timestamp_t since = XCB_CURRENT_TIME;
        QList<TargetOffer> offers;
        QList<xcb_atom_t> atoms;
        QList<xcb_atom_t> types; // what each offer's data is sent as
    };

    // Takes `selection` with `offers` at the server time `time` (0: now).
    bool claim(Offered &held, xcb_atom_t selection, const QList<TargetOffer> &offers, xcb_timestamp_t time);
    void processEvents();
    void dispatch(const xcb_generic_event_t &event);
    void handleRequest(const xcb_selection_request_event_t &request);
    bool serveOffers(
        const Offered &held, xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property, xcb_timestamp_t time);
    bool serveManager(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property);
    bool serveMultiple(const Offered &held, xcb_window_t requestor, xcb_atom_t property, xcb_timestamp_t time);
    void requestSave(const xcb_selection_request_event_t &request, xcb_atom_t property);
    void send(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, const QByteArray &data);
    void sendAtoms(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, const QList<xcb_atom_t> &atoms);
    void continueTransfer(const xcb_property_notify_event_t &notify);
    void dropStaleTransfers();
    void watchRequestor(xcb_window_t requestor, bool watch);
    void notify(
        xcb_window_t requestor, xcb_atom_t selection, xcb_atom_t target, xcb_atom_t property, xcb_timestamp_t time);
    void becomeManager();
    bool take(xcb_atom_t selection, xcb_timestamp_t time);
    xcb_window_t selectionOwner(xcb_atom_t selection);
    xcb_timestamp_t serverTime();

    xcb_connection_t *m_connection;
    std::unique_ptr<X11Atoms> m_atoms;
    std::unique_ptr<XcbEventStream> m_events;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_timeProperty = XCB_ATOM_NONE;
    qsizetype m_pieceSize = 0;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_sweeper = nullptr;

    Offered m_clipboard;
    Offered m_primary;
    QList<Transfer> m_transfers;

    bool m_manager = false;
    xcb_timestamp_t m_managerSince = XCB_CURRENT_TIME;
    quint64 m_lastRequest = 0;
    QHash<quint64, SaveRequest> m_saveRequests;
};

} // namespace pastiva::x11
