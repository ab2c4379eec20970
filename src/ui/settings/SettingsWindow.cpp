#include "ui/settings/SettingsWindow.h"

#include "ui/settings/AdvancedSettingsPane.h"
#include "ui/settings/AppearanceSettingsPane.h"
#include "ui/settings/GeneralSettingsPane.h"
#include "ui/settings/IgnoreSettingsPane.h"
#include "ui/settings/PinsSettingsPane.h"
#include "ui/settings/StorageSettingsPane.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace pastiva::settings {

SettingsWindow::SettingsWindow(const SettingsServices &services, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_toolBar(new QToolBar(this))
    , m_actions(new QActionGroup(this))
    , m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(tr("Pastiva Settings"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("com.norvell.Pastiva")));
    setAccessibleName(windowTitle());

    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setAccessibleName(tr("Panes"));
    m_actions->setExclusive(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_stack, 1);

    addPage(new GeneralSettingsPane(services));
    addPage(new StorageSettingsPane(services));
    addPage(new AppearanceSettingsPane(services));
    addPage(new PinsSettingsPane(services));
    addPage(new IgnoreSettingsPane(services));
    addPage(new AdvancedSettingsPane(services));
    // Each button was made after its pane: Tab goes round the buttons first,
    // then into the pane shown, as they are shown.
    QWidget *previous = nullptr;
    for (auto *action : m_actions->actions()) {
        auto *button = m_toolBar->widgetForAction(action);
        if (previous)
            setTabOrder(previous, button);
        previous = button;
    }
    showPage(m_pages.front()->identifier());
}

SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::addPage(SettingsPage *page)
{
    m_stack->addWidget(page);
    m_pages.push_back(page);
    auto *action = m_toolBar->addAction(page->icon(), page->title());
    action->setObjectName(page->identifier());
    action->setCheckable(true);
    // Ctrl+1 to Ctrl+6, the convention of tabbed settings dialogs; Tab
    // reaches the buttons too, and Space shows a button's pane.
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + int(m_pages.size()))));
    action->setToolTip(tr("%1 (%2)", "a pane's name and its shortcut")
                           .arg(page->title(), action->shortcut().toString(QKeySequence::NativeText)));
    m_toolBar->widgetForAction(action)->setFocusPolicy(Qt::TabFocus);
    m_actions->addAction(action);
    connect(action, &QAction::triggered, this, [this, page] { showPage(page->identifier()); });
}

SettingsPage *SettingsWindow::page(const QString &identifier) const
{
    for (auto *page : m_pages) {
        if (page->identifier() == identifier)
            return page;
    }
    return nullptr;
}

SettingsPage *SettingsWindow::currentPage() const
{
    // The cast holds because addPage alone fills the stack, and it takes nothing but a
    // SettingsPage.
    return static_cast<SettingsPage *>(m_stack->currentWidget());
}

void SettingsWindow::showPage(const QString &identifier)
{
    auto *shown = page(identifier);
    if (!shown)
        return;
    m_stack->setCurrentWidget(shown);
    for (auto *action : m_actions->actions()) {
        if (action->objectName() == identifier)
            action->setChecked(true);
    }
    setWindowTitle(tr("%1 — Pastiva Settings", "%1 is the shown pane").arg(shown->title()));
}

void SettingsWindow::open()
{
    if (!std::exchange(m_placed, true))
        placeOnScreen();
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void SettingsWindow::placeOnScreen()
{
    // On the screen with the pointer, centred in what its panels leave free
    // and no larger: a window manager puts a window taller than the room
    // where the room begins, its bottom off the screen. The window
    // manager's frame is not known before the window is shown; room is left
    // for a title bar and borders.
    const QSize decorations(16, 48);
    auto *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    resize(sizeHint().boundedTo(room.size() - decorations).expandedTo(minimumSizeHint()));
    QRect frame(QPoint(), size() + decorations);
    frame.moveCenter(room.center());
    move(frame.topLeft() + QPoint(decorations.width() / 2, decorations.height() - decorations.width() / 2));
}

void SettingsWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace pastiva::settings
