#pragma once

#include <QObject>

namespace pastiva {

// Whether something can show a tray icon, and when one turns up. Qt chooses
// the kind of tray for good at the first QSystemTrayIcon, so the icon must
// wait for a host. A backend may learn the answer later than it is made, so
// that start-up never waits on a slow host: until it has settled, a host it
// has not heard of yet counts as absent. Main thread only.
class TrayHostPresence : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // As far as known now.
    virtual bool isPresent() const = 0;
    // Once the first answer is in: isPresent() then tells whether a host was
    // there at start.
    virtual bool isSettled() const = 0;

signals:
    // Once for each time a host turns up while none was there.
    void appeared();
    // Once, when isSettled() turns true (never for one settled when made).
    void settled();
};

} // namespace pastiva
