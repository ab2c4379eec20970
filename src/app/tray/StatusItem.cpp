#include "app/tray/StatusItem.h"

#include "app/tray/StatusItemClick.h"
#include "app/tray/StatusMenu.h"
#include "app/tray/StatusMenuModel.h"
#include "core/clipboard/RecordingPause.h"
#include "core/logging/Logging.h"
#include "core/popup/AppState.h"
#include "core/popup/KeyTranslation.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "platform/TrayColours.h"
#include "platform/TrayHostPresence.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>

namespace pastiva::tray {

namespace {

// The keys held at the click. An XEmbed tray hands us the button press
// itself, and Qt keeps the press's modifiers while it delivers it: asking the
// keyboard instead could come after the keys were let go when the press waited
// for its turn on a busy machine. A StatusNotifierItem activation comes over
// the bus with no press and no modifiers: then the keyboard is asked.
Qt::KeyboardModifiers modifiersOfTheClick()
{
    return QGuiApplication::mouseButtons() != Qt::NoButton ? QGuiApplication::keyboardModifiers()
                                                           : QGuiApplication::queryKeyboardModifiers();
}

} // namespace

StatusItem::StatusItem(AppState &appState, Defaults &defaults, TrayHostPresence &hosts, TrayColours *colours,
    RecordingPause &pause, Actions actions, QObject *parent)
    : QObject(parent)
    , m_appState(appState)
    , m_defaults(defaults)
    , m_colours(colours)
    , m_pause(pause)
    , m_actions(std::move(actions))
    , m_menuModel(std::make_unique<StatusMenuModel>(pause,
          StatusMenuModel::Actions{
              .openPreferences = [this] { m_appState.openPreferences(); },
              .openAbout = [this] { m_appState.openAbout(); },
              .checkForUpdates = m_actions.checkForUpdates,
              .quit = [this] { m_appState.quit(); },
          }))
{
    // The icon reads every setting when it is made; until then only the
    // title needs following, since it is not a setting.
    m_defaults.observe(Keys::showInStatusBar, this, [this](bool) { updateVisibility(); });
    m_defaults.observe(Keys::menuIcon, this, [this](MenuIcon) { updateImage(); });
    m_defaults.observe(Keys::ignoreEvents, this, [this](bool) { updateImage(); });
    m_defaults.observe(Keys::enabledPasteboardTypes, this, [this](const StringSet &) { updateImage(); });
    connect(&m_pause, &RecordingPause::changed, this, &StatusItem::updateToolTip);
    synchronizeMenuIconText();
    m_defaults.observe(
        Keys::showRecentCopyInMenuBar, this,
        [this](bool shown) { setTitle(shown ? m_appState.menuIconText() : QString()); },
        Defaults::Observe::initialAndChanges);
    qApp->installEventFilter(this); // palette changes pick the image's variant
    followHosts(hosts);
}

StatusItem::~StatusItem()
{
    qApp->removeEventFilter(this);
}

StatusMenu &StatusItem::menu()
{
    // Made with the icon it belongs to: without a tray there is none.
    if (!m_menu)
        m_menu = std::make_unique<StatusMenu>(*m_menuModel);
    return *m_menu;
}

bool StatusItem::isDisabled() const
{
    return m_defaults.value(Keys::ignoreEvents) || m_defaults.value(Keys::enabledPasteboardTypes).isEmpty();
}

void StatusItem::followHosts(TrayHostPresence &hosts)
{
    // One icon for good: when its host goes and another comes, Qt shows the
    // same icon there.
    if (hosts.isPresent())
        createTrayIcon();
    connect(&hosts, &TrayHostPresence::appeared, this, [this] {
        if (!m_trayIcon)
            createTrayIcon();
    });
    const auto sayWhenNone = [this] {
        if (!m_trayIcon)
            qCInfo(pastivaLog) << "No system tray yet: the popup opens with its hotkey or by running pastiva again";
    };
    if (hosts.isSettled())
        sayWhenNone();
    else
        connect(&hosts, &TrayHostPresence::settled, this, sayWhenNone);
}

void StatusItem::createTrayIcon()
{
    m_trayIcon = std::make_unique<QSystemTrayIcon>();
    m_trayIcon->setContextMenu(&menu());
    connect(m_trayIcon.get(), &QSystemTrayIcon::activated, this, &StatusItem::handleActivation);
    updateImage();
    setTitle(m_title);
    updateVisibility();
    followTrayColours();
    qCInfo(pastivaLog) << "Tray icon shown in the system tray";
}

void StatusItem::handleActivation(QSystemTrayIcon::ActivationReason reason)
{
    // A middle click pauses recording until resumed, or resumes it: Alt+click
    // does that too, but many window managers take Alt+click for themselves.
    if (reason == QSystemTrayIcon::MiddleClick) {
        if (m_pause.isPaused())
            m_pause.resume();
        else
            m_pause.pause(std::nullopt);
        return;
    }
    // A double click is two clicks, each toggling, as a single click does;
    // the right button's menu Qt shows itself.
    if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick)
        return;
    click(eventModifierFlags(modifiersOfTheClick()), iconGeometry());
}

void StatusItem::setShownInPanel(bool shown)
{
    m_shownInPanel = shown;
    updateVisibility();
}

void StatusItem::updateVisibility()
{
    if (m_trayIcon)
        m_trayIcon->setVisible(m_defaults.value(Keys::showInStatusBar) && !m_shownInPanel);
}

void StatusItem::click(EventModifierFlags modifiers, const QRect &iconGeometry, const std::function<void()> &openMenu)
{
    const auto click = statusItemClick(modifiers);
    switch (click) {
    case StatusItemClick::togglePopup:
        if (m_actions.toggleUnderIcon)
            m_actions.toggleUnderIcon(iconGeometry);
        break;
    case StatusItemClick::openMenu:
        if (openMenu)
            openMenu();
        else
            menu().popup(QCursor::pos());
        break;
    case StatusItemClick::toggleCapture:
    case StatusItemClick::toggleCaptureForNextCopy: {
        const bool ignore = !m_defaults.value(Keys::ignoreEvents);
        m_defaults.setValue(Keys::ignoreEvents, ignore);
        // Alt+Shift switches recording off for the next copy only; a second
        // one switches it on again and clears the next-only flag.
        if (click == StatusItemClick::toggleCaptureForNextCopy)
            m_defaults.setValue(Keys::ignoreOnlyNextEvent, ignore);
        break;
    }
    }
}

QRect StatusItem::iconGeometry() const
{
    // A StatusNotifierItem host tells no geometry: the pointer, which is on
    // the icon at a click, stands in for it, so that a panel at the bottom of
    // the screen still gets the popup above it.
    const QRect geometry = m_trayIcon ? m_trayIcon->geometry() : QRect();
    return geometry.isEmpty() ? QRect(QCursor::pos(), QSize(1, 1)) : geometry;
}

void StatusItem::updateImage()
{
    if (!m_trayIcon)
        return;
    m_shownVariant = variant();
    m_trayIcon->setIcon(menuIconSet(m_defaults.value(Keys::menuIcon), *m_shownVariant, isDisabled()));
}

IconVariant StatusItem::variant() const
{
    // A tray's own word first, then what it shows around the icon; the
    // desktop's palette only where neither can be had (a StatusNotifierItem
    // host, which draws the symbolic image by name instead where it can).
    if (m_colours && m_trayIcon) {
        if (const auto foreground = m_colours->foreground())
            return variantIn(*foreground);
        if (const auto background = m_colours->background(m_trayIcon->geometry()))
            return variantOn(*background);
    }
    return variantFor(QGuiApplication::palette());
}

void StatusItem::followTrayColours()
{
    if (!m_colours)
        return;
    // The icon's place is known only once the tray has taken it, and a panel
    // changes its colours without a word (another theme, a panel started
    // anew): a look every few seconds costs two small reads of the screen.
    m_colourCheck.setInterval(std::chrono::seconds(2));
    connect(&m_colourCheck, &QTimer::timeout, this, [this] {
        if (m_trayIcon && m_trayIcon->isVisible() && variant() != m_shownVariant)
            updateImage();
    });
    m_colourCheck.start();
}

void StatusItem::setTitle(const QString &title)
{
    m_title = title;
    updateToolTip();
}

void StatusItem::updateToolTip()
{
    if (!m_trayIcon)
        return;
    // A tray icon has no title beside it: the tooltip shows it, and below it
    // how long recording is paused.
    const auto title = m_title.isEmpty() ? QApplication::applicationDisplayName() : m_title;
    const auto note = m_menuModel->pauseNote();
    m_trayIcon->setToolTip(note.isEmpty() ? title : title + u'\n' + note);
}

void StatusItem::synchronizeMenuIconText()
{
    connect(&m_appState.history(), &History::itemsChanged, this, [this] {
        // Queued, as the text is read after the list has settled.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_defaults.value(Keys::showRecentCopyInMenuBar))
                    setTitle(m_appState.menuIconText());
            },
            Qt::QueuedConnection);
    });
}

bool StatusItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        updateImage();
    return QObject::eventFilter(watched, event);
}

} // namespace pastiva::tray
