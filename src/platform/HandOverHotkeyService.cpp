/*
 * Forwards hotkey calls to the service in charge: the first one until handOverTo() installs
 * another. The setters also record each name in m_entries, which handOverTo() replays into the new
 * service. Key presses are passed on from the service in charge alone, and m_awaiting holds back
 * settled() until it is known whether a successor comes.
 */
#include "platform/HandOverHotkeyService.h"

namespace pastiva {

HandOverHotkeyService::HandOverHotkeyService(HotkeyService &first, QObject *parent)
    : HotkeyService(parent)
    , m_first(first)
{
    // Once m_next is set, late signals of the first are dropped.
    connect(&m_first, &HotkeyService::keyDown, this, [this](const QString &name) {
        if (!m_next)
            emit keyDown(name);
    });
    connect(&m_first, &HotkeyService::settled, this, [this] {
        if (!m_next && !m_awaiting)
            emit settled();
    });
}

void HandOverHotkeyService::awaitHandOver()
{
    // Stays false after a hand-over, since no second one may follow.
    m_awaiting = !m_next;
}

void HandOverHotkeyService::keepFirst()
{
    if (!m_awaiting)
        return;
    m_awaiting = false;
    // A settled() of the first may have been held back during the wait, so it is sent here.
    emit settled();
}

HandOverHotkeyService::~HandOverHotkeyService() = default;

void HandOverHotkeyService::handOverTo(std::unique_ptr<HotkeyService> next)
{
    Q_ASSERT(!m_next);
    m_next = std::move(next);
    m_awaiting = false;
    connect(m_next.get(), &HotkeyService::keyDown, this, &HotkeyService::keyDown);
    connect(m_next.get(), &HotkeyService::settled, this, &HotkeyService::settled);
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        // The first lets go before the next one asks, or the key could be refused as held.
        if (it->shortcut)
            m_first.setShortcut(it.key(), std::nullopt);
        // Enabled first: a service registers a name as soon as it has both.
        m_next->setEnabled(it.key(), it->enabled);
        m_next->setShortcut(it.key(), it->shortcut);
    }
    // If it is not settled yet, its own settled() arrives through the connection above.
    if (m_next->isSettled())
        emit settled();
}

HotkeyService &HandOverHotkeyService::current() const
{
    return m_next ? *m_next : m_first;
}

void HandOverHotkeyService::setShortcut(const QString &name, const std::optional<HotkeyShortcut> &shortcut)
{
    // A name first seen here counts as enabled, the default of Entry.
    m_entries[name].shortcut = shortcut;
    current().setShortcut(name, shortcut);
}

void HandOverHotkeyService::setEnabled(const QString &name, bool enabled)
{
    m_entries[name].enabled = enabled;
    current().setEnabled(name, enabled);
}

bool HandOverHotkeyService::isEnabled(const QString &name) const
{
    return current().isEnabled(name);
}

bool HandOverHotkeyService::isRefused(const QString &name) const
{
    return current().isRefused(name);
}

HotkeyService::MissingKey HandOverHotkeyService::missingKey(const QString &name) const
{
    return current().missingKey(name);
}

QString HandOverHotkeyService::boundKey(const QString &name) const
{
    return current().boundKey(name);
}

bool HandOverHotkeyService::isSettled() const
{
    // While a hand-over is awaited this is false even if the first service has settled.
    return !m_awaiting && current().isSettled();
}

} // namespace pastiva
