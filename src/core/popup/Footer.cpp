#include "core/popup/Footer.h"

#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace pastiva {

namespace {

constexpr EventModifierFlags shift{EventModifier::shift};
constexpr EventModifierFlags alt{EventModifier::alt};
constexpr EventModifierFlags ctrl{EventModifier::ctrl};

KeyShortcuts shortcut(Qt::Key key, EventModifierFlags modifiers)
{
    return {KeyShortcut{QUuid::createUuid(), key, modifiers}};
}

// A text marked for translation in the "Footer" context, where the popup
// translates it.
QString english(const char *text)
{
    return QString::fromUtf8(text);
}

// Clearing and opening the settings wait until the key press that asked for
// them has been handled.
FooterItem::Action deferred(Scheduler &scheduler, std::function<void()> action)
{
    return [&scheduler, action = std::move(action)] { scheduler.schedule(0ms, action); };
}

} // namespace

FooterItem::Confirmation Footer::clearQuestion()
{
    return {english(QT_TRANSLATE_NOOP("Footer", "Clear the clipboard history?")),
        english(QT_TRANSLATE_NOOP("Footer", "Every item that is not pinned is removed. This cannot be undone.")),
        english(QT_TRANSLATE_NOOP("Footer", "&Clear")), english(QT_TRANSLATE_NOOP("Footer", "Cancel"))};
}

FooterItem::Confirmation Footer::clearAllQuestion()
{
    return {english(QT_TRANSLATE_NOOP("Footer", "Clear the whole clipboard history?")),
        english(QT_TRANSLATE_NOOP("Footer", "Every item is removed, pinned items too. This cannot be undone.")),
        english(QT_TRANSLATE_NOOP("Footer", "&Clear all")), english(QT_TRANSLATE_NOOP("Footer", "Cancel"))};
}

Footer::Footer(Defaults &defaults, Actions actions, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_suppressClearAlert{[&defaults] { return defaults.value(Keys::suppressClearAlert); },
          [&defaults](bool suppress) { defaults.setValue(Keys::suppressClearAlert, suppress); }}
{
    m_items = {
        new FooterItem(u"clear"_s, english(QT_TRANSLATE_NOOP("Footer", "Clear")),
            deferred(scheduler, std::move(actions.clear)),
            {.shortcuts = shortcut(Qt::Key_Backspace, ctrl | alt),
                .help = english(QT_TRANSLATE_NOOP("Footer", "Clear the history, keeping pinned items")),
                .confirmation = clearQuestion(),
                .suppressConfirmation = m_suppressClearAlert,
                .destroysData = true},
            this),
        new FooterItem(u"clear_all"_s, english(QT_TRANSLATE_NOOP("Footer", "Clear all")),
            deferred(scheduler, std::move(actions.clearAll)),
            {.shortcuts = shortcut(Qt::Key_Backspace, ctrl | alt | shift),
                .help = english(QT_TRANSLATE_NOOP("Footer", "Clear the history, pinned items too")),
                .confirmation = clearAllQuestion(),
                .suppressConfirmation = m_suppressClearAlert,
                .destroysData = true},
            this),
        new FooterItem(u"preferences"_s, english(QT_TRANSLATE_NOOP("Footer", "Preferences…")),
            deferred(scheduler, std::move(actions.openPreferences)), {.shortcuts = shortcut(Qt::Key_Comma, ctrl)},
            this),
        new FooterItem(u"about"_s, english(QT_TRANSLATE_NOOP("Footer", "About Pastiva")), std::move(actions.openAbout),
            {.help = english(QT_TRANSLATE_NOOP("Footer", "Show the version and the authors"))}, this),
        new FooterItem(u"quit"_s, english(QT_TRANSLATE_NOOP("Footer", "Quit")), std::move(actions.quit),
            // No shortcut shown: the popup has no chord for it.
            {.help = english(QT_TRANSLATE_NOOP("Footer", "Quit Pastiva"))}, this),
    };
    // Without the footer shown, navigation never stops on an action the user
    // cannot see; the clear chords still work.
    defaults.observe(
        Keys::showFooter, this,
        [this](bool shown) {
            for (auto *item : std::as_const(m_items))
                item->setVisible(shown);
        },
        Defaults::Observe::initialAndChanges);
}

FooterItem *Footer::item(QStringView title) const
{
    for (auto *item : m_items) {
        if (item->title() == title)
            return item;
    }
    return nullptr;
}

void Footer::setSelectedItem(FooterItem *item)
{
    if (m_selectedItem)
        m_selectedItem->setSelected(false);
    if (item)
        item->setSelected(true);
    if (m_selectedItem == item)
        return;
    m_selectedItem = item;
    emit selectedItemChanged();
}

void Footer::runFromSelection(FooterItem &item) const
{
    if (item.confirmation() && !m_defaults.value(Keys::suppressClearAlert))
        item.setShowConfirmation(true);
    else
        item.runAction();
}

bool Footer::runFromChord(QStringView title) const
{
    auto *found = item(title);
    if (!found || !found->confirmation() || !found->suppressConfirmation())
        return false;
    if (found->suppressConfirmation()->get())
        found->runAction();
    else
        found->setShowConfirmation(true);
    return true;
}

} // namespace pastiva
