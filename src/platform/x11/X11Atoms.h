#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

#include <xcb/xcb.h>

namespace pastiva::x11 {

// Atoms of one connection, interned once and looked up both ways from a
// cache, since atoms live as long as the server. Batches are sent before any
// reply is awaited, so twenty targets cost one round trip. One thread only.
class X11Atoms final {
public:
    explicit X11Atoms(xcb_connection_t *connection);
    X11Atoms(const X11Atoms &) = delete;
    X11Atoms &operator=(const X11Atoms &) = delete;

    xcb_atom_t atom(const QByteArray &name);
    QList<xcb_atom_t> atoms(const QList<QByteArray> &names);
    QByteArray name(xcb_atom_t atom);
    QList<QByteArray> names(const QList<xcb_atom_t> &atoms);

    // The ones every part of the clipboard needs.
    const xcb_atom_t clipboard;
    const xcb_atom_t clipboardManager;
    const xcb_atom_t targets;
    const xcb_atom_t timestamp;
    const xcb_atom_t multiple;
    const xcb_atom_t saveTargets;
    const xcb_atom_t incr;
    const xcb_atom_t atomPair;
    const xcb_atom_t null;
    const xcb_atom_t manager;

private:
    X11Atoms(xcb_connection_t *connection, const QList<xcb_atom_t> &wellKnown);
    void remember(xcb_atom_t atom, const QByteArray &name);

    xcb_connection_t *m_connection;
    QHash<QByteArray, xcb_atom_t> m_byName;
    QHash<xcb_atom_t, QByteArray> m_byAtom;
};

} // namespace pastiva::x11
