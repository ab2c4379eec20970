/*
 * Translates between X atoms and their names through two caches that hold the same pairs in
 * opposite directions. Construction interns a fixed set of names in one batch and seeds the caches
 * with it. After that atoms() and names() work alike: they collect what the cache lacks, ask the
 * server for that alone, store the answers through remember(), and build the result from the cache
 * in the caller's order. atom() and name() are batches of one.
 */
#include "platform/x11/X11Atoms.h"

#include "platform/x11/XcbReply.h"

#include <vector>

namespace pastiva::x11 {

namespace {

// The order is fixed: the constructor picks its members by index, so [2] must stay "TARGETS". A
// new name goes at the end, with a member and initializer to match.
const QList<QByteArray> wellKnownNames{"CLIPBOARD", "CLIPBOARD_MANAGER", "TARGETS", "TIMESTAMP", "MULTIPLE",
    "SAVE_TARGETS", "INCR", "ATOM_PAIR", "NULL", "MANAGER"};

QList<xcb_atom_t> intern(xcb_connection_t *connection, const QList<QByteArray> &names)
{
    std::vector<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(names.size());
    for (const auto &name : names)
        cookies.push_back(xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()));
    QList<xcb_atom_t> atoms;
    for (const auto cookie : cookies) {
        XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
        // A failed request still takes its place in the list, so that atoms[i] belongs to
        // names[i].
        atoms << (reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE});
    }
    return atoms;
}

} // namespace

X11Atoms::X11Atoms(xcb_connection_t *connection)
    : X11Atoms(connection, intern(connection, wellKnownNames))
{
}

X11Atoms::X11Atoms(xcb_connection_t *connection, const QList<xcb_atom_t> &wellKnown)
    : clipboard(wellKnown[0])
    , clipboardManager(wellKnown[1])
    , targets(wellKnown[2])
    , timestamp(wellKnown[3])
    , multiple(wellKnown[4])
    , saveTargets(wellKnown[5])
    , incr(wellKnown[6])
    , atomPair(wellKnown[7])
    , null(wellKnown[8])
    , manager(wellKnown[9])
    , m_connection(connection)
{
    for (qsizetype i = 0; i < wellKnown.size(); ++i)
        remember(wellKnown[i], wellKnownNames[i]);
}

xcb_atom_t X11Atoms::atom(const QByteArray &name)
{
    return atoms({name}).value(0, XCB_ATOM_NONE);
}

QList<xcb_atom_t> X11Atoms::atoms(const QList<QByteArray> &names)
{
    QList<QByteArray> unknown;
    for (const auto &name : names) {
        // Duplicates are asked for once: {A, B, A} with B cached sends a single request for A, yet
        // returns three atoms.
        if (!m_byName.contains(name) && !unknown.contains(name))
            unknown << name;
    }
    const auto interned = intern(m_connection, unknown);
    for (qsizetype i = 0; i < unknown.size(); ++i)
        remember(interned[i], unknown[i]);
    QList<xcb_atom_t> result;
    result.reserve(names.size());
    for (const auto &name : names)
        result << m_byName.value(name, XCB_ATOM_NONE);
    return result;
}

QByteArray X11Atoms::name(xcb_atom_t atom)
{
    return names({atom}).value(0);
}

QList<QByteArray> X11Atoms::names(const QList<xcb_atom_t> &atoms)
{
    QList<xcb_atom_t> unknown;
    for (const auto atom : atoms) {
        if (!m_byAtom.contains(atom) && !unknown.contains(atom))
            unknown << atom;
    }
    std::vector<xcb_get_atom_name_cookie_t> cookies;
    cookies.reserve(unknown.size());
    for (const auto atom : unknown)
        cookies.push_back(xcb_get_atom_name(m_connection, atom));
    // Cookies and unknown atoms share an index, which pairs each reply with its atom.
    for (qsizetype i = 0; i < unknown.size(); ++i) {
        XcbReply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(m_connection, cookies[i], nullptr));
        // An atom the server does not know (a broken TARGETS list) keeps no name
        // and is never read.
        if (reply) {
            remember(unknown[i],
                QByteArray(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get())));
        }
    }
    QList<QByteArray> result;
    result.reserve(atoms.size());
    // An atom without a cached name gives an empty QByteArray, so the result stays as long as the
    // input.
    for (const auto atom : atoms)
        result << m_byAtom.value(atom);
    return result;
}

void X11Atoms::remember(xcb_atom_t atom, const QByteArray &name)
{
    // Failures stay out of both caches, so the next lookup asks the server again.
    if (atom == XCB_ATOM_NONE)
        return;
    m_byName.insert(name, atom);
    m_byAtom.insert(atom, name);
}

} // namespace pastiva::x11
