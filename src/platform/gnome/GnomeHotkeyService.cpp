/*
 * Keeps the popup's shortcut and enabled state and routes them to one of two backends, the Shell
 * or the fallback. The popup's setters and the Shell's stateChanged signal all end in apply(),
 * which chooses the side anew and hands over the stored values, so a switch of side loses neither.
 * Presses from both backends leave through the same keyDown signal, filtered by the side in
 * charge.
 */
#include "platform/gnome/GnomeHotkeyService.h"

#include "platform/gnome/ClutterModifiers.h"
#include "platform/gnome/ShellExtension.h"

#include <QPointer>

namespace pastiva::gnome {

namespace {

const QString popupName = QStringLiteral("popup");

} // namespace

GnomeHotkeyService::GnomeHotkeyService(ShellExtension &shell, HotkeyService &fallback, QObject *parent)
    : HotkeyService(parent)
    , m_shell(shell)
    , m_fallback(fallback)
{
    // The fallback's report of the popup key is dropped while the Shell serves it, so that one
    // press is not announced by both sides.
    connect(&m_fallback, &HotkeyService::keyDown, this, [this](const QString &name) {
        if (!inShell(name))
            emit keyDown(name);
    });
    connect(&m_shell, &ShellExtension::hotkeyPressed, this, [this] {
        if (m_inShell && m_enabled)
            emit keyDown(popupName);
    });
    connect(&m_shell, &ShellExtension::stateChanged, this, &GnomeHotkeyService::apply);
}

GnomeHotkeyService::~GnomeHotkeyService()
{
    if (m_inShell)
        m_shell.setHotkey(QString(), {});
}

bool GnomeHotkeyService::inShell(const QString &name) const
{
    return name == popupName && m_inShell;
}

void GnomeHotkeyService::setShortcut(const QString &name, const std::optional<HotkeyShortcut> &shortcut)
{
    if (name != popupName) {
        m_fallback.setShortcut(name, shortcut);
        return;
    }
    m_shortcut = shortcut;
    apply();
}

void GnomeHotkeyService::setEnabled(const QString &name, bool enabled)
{
    if (name != popupName) {
        m_fallback.setEnabled(name, enabled);
        return;
    }
    m_enabled = enabled;
    apply();
}

bool GnomeHotkeyService::isEnabled(const QString &name) const
{
    return name == popupName ? m_enabled : m_fallback.isEnabled(name);
}

bool GnomeHotkeyService::isRefused(const QString &name) const
{
    if (name == popupName && m_inShell)
        return m_refused;
    return m_fallback.isRefused(name);
}

void GnomeHotkeyService::apply()
{
    const bool wasInShell = m_inShell;
    m_inShell = m_shell.isAttached();
    if (!m_inShell) {
        // The enabled state goes first, so the fallback already has it when the shortcut arrives.
        m_fallback.setEnabled(popupName, m_enabled);
        m_fallback.setShortcut(popupName, m_shortcut);
        return;
    }
    // Needed only on the move to the Shell: the fallback gives up its shortcut once, and later
    // calls leave it alone.
    if (!wasInShell)
        m_fallback.setShortcut(popupName, std::nullopt);
    // A disabled key is unbound, so that its presses reach the popup (the
    // cycle mode steps with them) instead of the Shell.
    const QString accelerator
        = m_enabled && m_shortcut ? mutterAccelerator(m_shortcut->keyCode, m_shortcut->modifiers) : QString();
    // Answers can arrive late. If requests 1 and 2 are out, the answer to 1 finds m_request at 2
    // and is ignored, so m_refused follows the latest key. The QPointer covers an answer that
    // comes after this object is gone.
    const quint64 request = ++m_request;
    m_shell.setHotkey(accelerator, [self = QPointer(this), request](bool bound) {
        if (self && request == self->m_request)
            self->m_refused = !bound;
    });
}

} // namespace pastiva::gnome
