#pragma once

#include "platform/HotkeyService.h"

#include <QHash>
#include <QSet>

namespace pastiva {

// Hotkeys for tests: records what was registered and lets the test press them.
class FakeHotkeyService final : public HotkeyService {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakeHotkeyService)

public:
    using HotkeyService::HotkeyService;

    void setShortcut(const QString &name, const std::optional<HotkeyShortcut> &shortcut) override
    {
        if (shortcut && m_taken.contains(shortcut->keyCode, shortcut->modifiers.toInt()))
            m_refused.insert(name);
        else
            m_refused.remove(name);
        if (shortcut)
            m_shortcuts.insert(name, *shortcut);
        else
            m_shortcuts.remove(name);
    }
    void setEnabled(const QString &name, bool enabled) override
    {
        if (enabled)
            m_disabled.remove(name);
        else
            m_disabled.insert(name);
    }
    bool isEnabled(const QString &name) const override { return !m_disabled.contains(name); }
    bool isRefused(const QString &name) const override { return m_refused.contains(name); }
    MissingKey missingKey(const QString &name) const override
    {
        return m_missing == MissingKey::none ? HotkeyService::missingKey(name) : m_missing;
    }
    bool isSettled() const override { return m_settled; }
    QString boundKey(const QString &name) const override { return m_boundKeys.value(name); }
    // The desktop names the key it gave `name`.
    void setBoundKey(const QString &name, const QString &key) { m_boundKeys.insert(name, key); }

    // The desktop has yet to answer (false), or answers now that every key is
    // `missing` (none: as the shortcuts were set).
    void settle(bool settled, MissingKey missing = MissingKey::none)
    {
        m_settled = settled;
        m_missing = missing;
        if (settled)
            emit this->settled();
    }

    // Another program holds `shortcut`: setting it from now on is refused.
    void takeElsewhere(const HotkeyShortcut &shortcut) { m_taken.insert(shortcut.keyCode, shortcut.modifiers.toInt()); }

    std::optional<HotkeyShortcut> shortcut(const QString &name) const
    {
        const auto it = m_shortcuts.find(name);
        return it == m_shortcuts.end() ? std::nullopt : std::optional(*it);
    }
    // The user presses the shortcut of `name`; only a grabbed one arrives.
    void press(const QString &name)
    {
        if (m_shortcuts.contains(name) && isEnabled(name))
            emit keyDown(name);
    }

private:
    QHash<QString, HotkeyShortcut> m_shortcuts;
    QSet<QString> m_disabled;
    QSet<QString> m_refused;
    QMultiHash<unsigned int, unsigned int> m_taken; // keycode to modifiers
    bool m_settled = true;
    QHash<QString, QString> m_boundKeys;
    MissingKey m_missing = MissingKey::none;
};

} // namespace pastiva
