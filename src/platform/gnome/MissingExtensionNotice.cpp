/*
 * Waits out a grace period after the Shell's extension is reported missing, then logs the
 * consequences and, unless a marker file exists, posts a notification. The stateChanged signal
 * starts the timer, the timeout looks at the state again, and tell() does the rest. m_told limits
 * the log message to once per object, while the marker limits the notification across starts.
 */
#include "platform/gnome/MissingExtensionNotice.h"

#include "files/PrivateFiles.h"
#include "platform/NotificationService.h"
#include "platform/gnome/GnomeLog.h"
#include "platform/gnome/ShellExtension.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pastiva::gnome {

namespace {

const QString noticeFile = QStringLiteral("gnome-shell-extension-notice");

} // namespace

MissingExtensionNotice::MissingExtensionNotice(ShellExtension &shell, NotificationService &notifications,
    QString stateFolder, std::chrono::milliseconds grace, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_notifications(notifications)
    , m_stateFolder(std::move(stateFolder))
{
    m_grace.setSingleShot(true);
    m_grace.setInterval(grace);
    // The state may have changed while the timer ran. If the extension has attached by then,
    // nothing is said and m_told stays false, so a later report of a missing extension starts the
    // timer again.
    connect(&m_grace, &QTimer::timeout, this, [this] {
        if (m_shell.state() == ShellExtension::State::missing)
            tell();
    });
    connect(&m_shell, &ShellExtension::stateChanged, this, [this](ShellExtension::State state) {
        // Another such report before the timeout restarts the timer, so the grace period counts
        // from the latest one.
        if (state == ShellExtension::State::missing && !m_told)
            m_grace.start();
    });
}

QString MissingExtensionNotice::defaultStateFolder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset, empty or relative XDG_STATE_HOME gives the default below the home directory.
    const QString base = QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/Pastiva");
}

void MissingExtensionNotice::tell()
{
    m_told = true;
    qCInfo(gnomeLog).noquote()
        << "GNOME Shell runs without Pastiva's extension: copies made in Wayland programs are kept without their "
           "application (so ignoredApps cannot skip them), choosing an item does not paste into Wayland windows, the "
           "hotkey works only over X11 windows, and there is no panel icon. Enable it with `gnome-extensions enable "
           "pastiva@norvell.com`; after its first install GNOME Shell finds it only at the next login.";
    const QString marker = m_stateFolder + u'/' + noticeFile;
    // Only the marker's existence counts, which is why it is written without content.
    if (QFileInfo::exists(marker))
        return;
    QString error;
    // The folder must exist before the marker can be written; if making it fails, the file is not
    // tried. Either failure is only logged: the notification still goes out and, with no marker
    // left behind, appears again at a later start.
    if (!PrivateFiles::makeDirectory(m_stateFolder, &error) || !PrivateFiles::replaceFile(marker, {}, &error))
        qCWarning(gnomeLog).noquote() << "Cannot remember that the GNOME Shell notice was shown:" << error;
    m_notifications.post(
        {
            .summary = QCoreApplication::translate("GnomeShell", "Enable Pastiva's GNOME Shell extension"),
            .body = QCoreApplication::translate("GnomeShell",
                "Without it Pastiva cannot tell which application copied, paste into Wayland windows, open with its "
                "hotkey over them or show its icon in the top bar. Run “gnome-extensions enable pastiva@norvell.com”; "
                "a newly installed extension is found at the next login."),
            .iconName = QStringLiteral("com.norvell.Pastiva"),
            .sound = std::nullopt,
        },
        [](const std::optional<QString> &) {});
}

} // namespace pastiva::gnome
