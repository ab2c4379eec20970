/*
 * Puts the popup's header, history list and footer in one column and routes keyboard and mouse
 * input for them. Key events of the search field pass through eventFilter(), which sends modifier
 * keys to the shared modifier flags and the popup controller, and other keys to the controller
 * first and the key handler second. A filter on the application watches mouse movement to end
 * keyboard navigation. Changes to the settings or the search query update the bars' visibility,
 * and the resulting heights are reported to the popup so that it can resize.
 */
#include "ui/popup/ContentView.h"

#include "core/popup/AppState.h"
#include "core/popup/KeyTranslation.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "ui/popup/FooterView.h"
#include "ui/popup/HeaderView.h"
#include "ui/popup/SearchFieldView.h"
#include "ui/popup/list/HistoryListView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace pastiva {

namespace {

// The modifier a modifier key stands for; none for other keys.
std::optional<Qt::KeyboardModifier> modifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
    // AltGr counts as Alt and either Super key as Meta, so the rest of the class deals with four
    // modifiers only.
    case Qt::Key_AltGr:
        return Qt::AltModifier;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return Qt::MetaModifier;
    default:
        return std::nullopt;
    }
}

} // namespace

ContentView::ContentView(AppState &appState, Defaults &defaults, const KeyCodeMapper &mapper, QWidget *parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_defaults(defaults)
    , m_mapper(mapper)
    , m_keyHandler(appState, defaults, mapper)
    , m_header(new HeaderView(appState, this))
    , m_list(new HistoryListView(appState, m_modifierFlags, this))
    , m_footer(new FooterView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(
        horizontalPadding, int(Popup::verticalPadding), horizontalPadding, int(Popup::verticalPadding));
    layout->addWidget(m_header);
    // The only stretch factor in the column: the list takes the height the two bars leave over.
    layout->addWidget(m_list, 1);
    layout->addWidget(m_footer);

    auto *field = m_header->searchField()->field();
    // Focus given to this view lands in the search field, which is where eventFilter() expects key
    // events to come from.
    setFocusProxy(field);
    field->installEventFilter(this);
    m_keyHandler.setFocusSearchField([this] { focusSearchField(); });
    m_list->setFocusSearchField([this] { focusSearchField(); });
    // Any mouse movement over the popup reaches some widget of it; only the
    // widgets that track the mouse get it, so the whole tree tracks.
    setMouseTracking(true);
    // The application's filter sees the events of every widget, other windows' included, so
    // eventFilter() has to check where each one belongs.
    qApp->installEventFilter(this);

    m_defaults.observe(
        Keys::showFooter, this,
        [this](bool shown) {
            m_footer->setVisible(shown);
            reportBarHeights();
        },
        Defaults::Observe::initialAndChanges);
    m_defaults.observe(Keys::showSearch, this, [this](bool) { followSearchVisible(true); });
    m_defaults.observe(Keys::searchVisibility, this, [this](SearchVisibility) { followSearchVisible(true); });
    connect(&m_appState.history(), &History::searchQueryChanged, this, [this] { followSearchVisible(true); });
    // The first pass sets the starting state without animation; the later ones come from the
    // observers above.
    followSearchVisible(false);
}

ContentView::~ContentView()
{
    // Done before the members and child widgets go, because eventFilter() uses them and events can
    // still arrive during their destruction. The application may already be gone when the view is
    // destroyed, hence the check.
    if (auto *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void ContentView::focusSearchField()
{
    m_header->searchField()->field()->setFocus(Qt::OtherFocusReason);
}

void ContentView::setSceneActive(bool active)
{
    if (active) {
        const auto heldModifiers = m_appState.popup().heldModifiers();
        // Forgets where the pointer was the last time the popup was active, so the first move
        // after showing only records a position.
        m_lastPointer.reset();
        // Modifiers released before the keyboard reached us (a quick tap of
        // the hotkey) sent us no event: the controller learns of it now.
        m_modifierFlags.modifiersChanged(heldModifiers);
        // Comes after the flags are updated, and with the same value, so that whatever the
        // controller sets off finds m_modifierFlags already current.
        m_appState.popup().handleFlagsChanged(heldModifiers);
    }
    m_list->setSceneActive(active);
}

void ContentView::followSearchVisible(bool animated)
{
    const bool visible = m_appState.searchVisible();
    // A hidden view switches at once, as nobody would see the animation.
    m_header->setSearchVisible(visible, animated && isVisible());
    m_footer->setSearchVisible(visible);
    reportBarHeights();
}

int ContentView::footerBarHeight() const
{
    // Asks the setting and not the widget, since isVisible() is also false for a shown footer
    // whose window is hidden. A footer switched off counts as 0.
    return m_defaults.value(Keys::showFooter) ? m_footer->sizeHint().height() : 0;
}

void ContentView::reportBarHeights()
{
    auto &popup = m_appState.popup();
    const double header = m_header->targetHeight();
    const double footer = footerBarHeight();
    popup.setHeaderHeight(header);
    popup.setFooterHeight(footer);
    // Requested last, so that the resize works with both new heights and not with one old and one
    // new.
    popup.requestResize();
}

bool ContentView::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on both the field and the application, so key events of other widgets come
    // through here too and are left alone.
    const bool fromField = watched == m_header->searchField()->field();
    switch (event->type()) {
    case QEvent::KeyPress:
        if (fromField) {
            const auto &key = static_cast<const QKeyEvent &>(*event);
            if (modifierOfKey(key.key())) {
                modifierKeyChanged(key);
                // Modifier presses are only noted: returning false lets the field receive them as
                // well.
                return false;
            }
            // True stops the event here, so a key used as a command is not typed into the search
            // field as well.
            return keyPressed(key);
        }
        break;
    case QEvent::KeyRelease:
        if (fromField && modifierOfKey(static_cast<const QKeyEvent &>(*event).key()))
            modifierKeyChanged(static_cast<const QKeyEvent &>(*event));
        break;
    case QEvent::MouseMove:
        // The cast fails for watched objects that are not widgets, such as the native window's
        // QWindow, and the window comparison leaves out moves over dialogs and other windows.
        if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->window() == window())
            mouseMoved(static_cast<const QMouseEvent &>(*event).globalPosition());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool ContentView::keyPressed(const QKeyEvent &event)
{
    const auto key = keyEvent(event, m_mapper);
    // The controller has first say; a key it takes never reaches the key handler. Whatever neither
    // of them handles goes on to the field as text or editing.
    if (m_appState.popup().handleKeyDown(key))
        return true;
    return m_keyHandler.handle(key) == KeyHandlingView::Result::handled;
}

void ContentView::modifierKeyChanged(const QKeyEvent &event)
{
    // Qt reports the modifiers as they were before the key; the flags are
    // those after it.
    auto modifiers = event.modifiers();
    // The key must be a modifier, as both callers check, or the empty optional would be
    // dereferenced. Pressing Shift with Control held arrives as Control and becomes Control+Shift;
    // releasing Shift arrives as Control+Shift and becomes Control.
    modifiers.setFlag(*modifierOfKey(event.key()), event.type() == QEvent::KeyPress);
    const auto flags = eventModifierFlags(modifiers);
    m_modifierFlags.modifiersChanged(flags);
    m_appState.popup().handleFlagsChanged(flags);
}

void ContentView::mouseMoved(const QPointF &globalPosition)
{
    // Qt also sends moves when a window appears under a pointer at rest, or
    // the rows move under it: only a pointer that moved counts.
    const bool moved = m_lastPointer && *m_lastPointer != globalPosition;
    // Stored on every event, moved or not. After a reset, (100, 200) is only recorded, a second
    // (100, 200) is no movement, and (101, 200) ends keyboard navigation.
    m_lastPointer = globalPosition;
    if (moved && m_appState.isKeyboardNavigating())
        m_appState.setKeyboardNavigating(false);
}

} // namespace pastiva
