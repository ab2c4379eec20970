#pragma once

#include <QDBusVirtualObject>

namespace pastiva::gnome {

class ShellExtension;

// Our object on the session bus, for the Shell's calls: it answers only the
// connection that owns org.gnome.Shell and hands each call it accepts to the
// extension's link, on whichever thread the bus delivers it.
class ShellCalls final : public QDBusVirtualObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShellCalls)

public:
    explicit ShellCalls(ShellExtension &link);

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

    static QString accessDeniedError();

private:
    ShellExtension &m_link;
};

} // namespace pastiva::gnome
