/*
 * Screens D-Bus messages before ShellExtension sees them. A message must be a method call, on our
 * interface and from the Shell's own connection, in that order; only then does it reach the link's
 * handle() and get an empty reply.
 */
#include "platform/gnome/ShellCalls.h"

#include "platform/gnome/ShellExtension.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace pastiva::gnome {

ShellCalls::ShellCalls(ShellExtension &link)
    : m_link(link)
{
}

// Used in both directions: we send it to strangers, and ShellExtension::onGreeted() looks for it
// in the extension's answer to tell a refusal from other errors.
QString ShellCalls::accessDeniedError()
{
    return QStringLiteral("com.norvell.Pastiva.Error.AccessDenied");
}

// Written by hand, so it must be kept in step with ShellExtension::handle(), which matches the
// same names and, for example, takes FocusChanged only with six arguments.
QString ShellCalls::introspect(const QString &path) const
{
    Q_UNUSED(path)
    return QStringLiteral(R"(<interface name="com.norvell.Pastiva.GnomeShell">
  <method name="Hello"><arg name="version" type="s" direction="in"/></method>
  <method name="Goodbye"/>
  <method name="FocusChanged">
    <arg name="moment" type="x" direction="in"/>
    <arg name="applicationId" type="s" direction="in"/>
    <arg name="sandboxedId" type="s" direction="in"/>
    <arg name="wmClass" type="s" direction="in"/>
    <arg name="wmClassInstance" type="s" direction="in"/>
    <arg name="pid" type="u" direction="in"/>
  </method>
  <method name="HotkeyPressed"/>
  <method name="PanelIconClicked">
    <arg name="button" type="u" direction="in"/>
    <arg name="modifiers" type="u" direction="in"/>
    <arg name="x" type="i" direction="in"/>
    <arg name="y" type="i" direction="in"/>
    <arg name="width" type="i" direction="in"/>
    <arg name="height" type="i" direction="in"/>
  </method>
  <method name="PanelMenuActivated"><arg name="id" type="i" direction="in"/></method>
</interface>
)");
}

bool ShellCalls::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    // False leaves the message to QtDBus, which answers for other interfaces.
    if (message.interface() != ShellExtension::interfaceName())
        return false;
    // The focus, the hotkey and the panel's clicks come from the Shell alone:
    // anyone else could steer the popup or forge where a copy came from.
    if (!m_link.isShell(message.service())) {
        connection.send(
            message.createErrorReply(accessDeniedError(), QStringLiteral("Only GNOME Shell may call this")));
        // True although refused: the error is already the answer.
        return true;
    }
    m_link.handle(message);
    connection.send(message.createReply());
    return true;
}

} // namespace pastiva::gnome
