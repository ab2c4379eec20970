/*
 * Stores the focus change of the front window under a number and later uses it to choose the paste
 * target. frontWindow() hands out the number, waitUntilActive() polls the Shell until the keyboard
 * has left our process, and pasteTarget() looks the stored change up again. Only the latest front
 * window is kept, guarded by a mutex.
 */
#include "platform/gnome/GnomePasteFocus.h"

#include "platform/gnome/ShellExtension.h"
#include "platform/gnome/ShellWindow.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <thread>

namespace pastiva::gnome {

namespace {

quint32 ownPid()
{
    return quint32(QCoreApplication::applicationPid());
}

} // namespace

GnomePasteFocus::GnomePasteFocus(
    const ShellExtension &shell, WindowFocus &fallback, const freedesktop::DesktopEntries &entries)
    : m_shell(shell)
    , m_fallback(fallback)
    , m_entries(entries)
{
}

std::optional<WindowId> GnomePasteFocus::frontWindow()
{
    if (!m_shell.isAttached())
        return m_fallback.frontWindow();
    const auto change = frontAt(m_shell.recentFocusChanges(), monotonicMicroseconds(), ownPid());
    if (!change || !change->hasWindow())
        return std::nullopt;
    const QMutexLocker lock(&m_mutex);
    // The change and its number are replaced under one lock, so pasteTarget() cannot pair a new
    // number with an old window.
    m_front = *change;
    // Never 0, which names no window.
    m_frontId = m_frontId == 0xffffffffU ? 1 : m_frontId + 1;
    return m_frontId;
}

void GnomePasteFocus::addOwnWindow(WindowId window)
{
    m_fallback.addOwnWindow(window);
}

bool GnomePasteFocus::activate(WindowId window)
{
    // While attached this reports success without doing anything; the waiting is left to
    // waitUntilActive().
    return m_shell.isAttached() || m_fallback.activate(window);
}

bool GnomePasteFocus::waitUntilActive(WindowId window, std::chrono::milliseconds timeout)
{
    if (!m_shell.isAttached())
        return m_fallback.waitUntilActive(window, timeout);
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The newest change decides: a pid other than ours ends the wait. A missing or empty
        // history counts as "not yet", so polling goes on until the deadline.
        const auto changes = m_shell.focusHistory();
        if (changes && !changes->isEmpty() && changes->constLast().pid != ownPid())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
}

bool GnomePasteFocus::hasKeyboard(WindowId window)
{
    return m_fallback.hasKeyboard(window);
}

PasteTarget GnomePasteFocus::pasteTarget(WindowId window) const
{
    if (!m_shell.isAttached())
        return m_fallback.pasteTarget(window);
    const QMutexLocker lock(&m_mutex);
    // A number from an earlier frontWindow() call no longer matches once a newer one is given out,
    // and gets the ordinary target.
    return window == m_frontId ? pasteTargetOf(m_front, m_entries) : PasteTarget::ordinary;
}

} // namespace pastiva::gnome
