#pragma once

#include "platform/HotkeyService.h"

#include <QMap>

#include <memory>

namespace pastiva {

// The hotkeys of one service until another takes them over: the names, their
// shortcuts and whether each is enabled move to the new service, and the
// first lets go of its keys. A service whose availability the desktop tells
// only later (the desktop portal's) takes over then, and the keys work from
// the start meanwhile. Main thread only.
class HandOverHotkeyService final : public HotkeyService {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HandOverHotkeyService)

public:
    explicit HandOverHotkeyService(HotkeyService &first, QObject *parent = nullptr);
    ~HandOverHotkeyService() override;

    // A service to take over may come: until handOverTo() or keepFirst(),
    // what the first makes of the keys is not final (isSettled() is false).
    void awaitHandOver();
    // None comes: the first's keys are final.
    void keepFirst();
    // From now on `next` serves every name; once only.
    void handOverTo(std::unique_ptr<HotkeyService> next);

    void setShortcut(const QString &name, const std::optional<HotkeyShortcut> &shortcut) override;
    void setEnabled(const QString &name, bool enabled) override;
    bool isEnabled(const QString &name) const override;
    bool isRefused(const QString &name) const override;
    MissingKey missingKey(const QString &name) const override;
    bool isSettled() const override;
    QString boundKey(const QString &name) const override;

private:
    struct Entry {
        std::optional<HotkeyShortcut> shortcut;
        bool enabled = true;
    };
    HotkeyService &current() const;

    HotkeyService &m_first;
    std::unique_ptr<HotkeyService> m_next;
    QMap<QString, Entry> m_entries;
    bool m_awaiting = false;
};

} // namespace pastiva
