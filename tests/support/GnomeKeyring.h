#pragma once

#include "support/PrivateBus.h"

#include <QProcess>
#include <QTemporaryDir>

namespace pastiva::test {

// A gnome-keyring-daemon of the test's own on a private session bus, its
// login keyring made and unlocked with `password`. The test's own process
// talks to it once DBUS_SESSION_BUS_ADDRESS names the bus (useAsSessionBus).
class GnomeKeyring final {
public:
    explicit GnomeKeyring(const QByteArray &password = "test password");
    ~GnomeKeyring();
    GnomeKeyring(const GnomeKeyring &) = delete;
    GnomeKeyring &operator=(const GnomeKeyring &) = delete;

    bool isRunning() const;
    QString busAddress() const { return m_bus.address(); }
    // Points this process's session bus at the keyring's, before anything
    // connects to a session bus.
    void useAsSessionBus() const;
    // Locks the login keyring, as a screen lock or the user does.
    bool lock();
    // The keyring's files: what it writes to disk.
    QString directory() const { return m_home.path(); }

private:
    PrivateBus m_bus;
    QTemporaryDir m_home;
    QProcess m_daemon;
    bool m_running = false;
};

} // namespace pastiva::test
