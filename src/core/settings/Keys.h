#pragma once

#include "core/settings/HighlightMatch.h"
#include "core/settings/Key.h"
#include "core/settings/MenuIcon.h"
#include "core/settings/PinsPosition.h"
#include "core/settings/PopupPosition.h"
#include "core/settings/SearchMode.h"
#include "core/settings/SearchVisibility.h"
#include "core/settings/SorterBy.h"
#include "core/settings/ValueRules.h"
#include "platform/HotkeyShortcut.h"

#include <QMap>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QStringList>

#include <optional>
#include <vector>

namespace pastiva {

using StringSet = QSet<QString>;
using MigrationMap = QMap<QString, bool>;
using OptionalShortcut = std::optional<HotkeyShortcut>;

// Every setting of the program: code name, name in the settings file, type
// and default. Read through Defaults at the moment of use, never cached.
namespace Keys {

// Runs during static initialisation, when the constants below are constructed, so it must not
// depend on namespace-scope objects of other source files that may not exist yet.
StringSet defaultEnabledPasteboardTypes();
StringSet defaultIgnoredPasteboardTypes();

// clang-format off
inline const Key<bool>           clearOnQuit{"clearOnQuit", "clearOnQuit", false};
inline const Key<bool>           clearSystemClipboard{"clearSystemClipboard", "clearSystemClipboard", false};
inline const Key<double>         clipboardCheckInterval{"clipboardCheckInterval", "clipboardCheckInterval", 0.5, ValueRules::positive()};
// Titles, application ids and contents sealed in the history's file, with a
// key kept in the desktop's keyring.
inline const Key<bool>           encryptHistory{"encryptHistory", "encryptHistory", false};
inline const Key<StringSet>      enabledPasteboardTypes{"enabledPasteboardTypes", "enabledPasteboardTypes", defaultEnabledPasteboardTypes()};
// Unpinned items not copied for this many days are forgotten; 0: never.
inline const Key<int>            forgetAfterDays{"forgetAfterDays", "forgetAfterDays", 0, ValueRules::between(0, 36500)};
inline const Key<HighlightMatch> highlightMatch{"highlightMatch", "highlightMatch", HighlightMatch::bold};
inline const Key<bool>           ignoreAllAppsExceptListed{"ignoreAllAppsExceptListed", "ignoreAllAppsExceptListed", false};
inline const Key<bool>           ignoreEvents{"ignoreEvents", "ignoreEvents", false};
inline const Key<bool>           ignoreOnlyNextEvent{"ignoreOnlyNextEvent", "ignoreOnlyNextEvent", false};
// When a timed pause of recording ends, in seconds since 1970 (UTC); 0 while
// recording, or paused until resumed.
inline const Key<double>         ignoreEventsUntil{"ignoreEventsUntil", "ignoreEventsUntil", 0};
inline const Key<QStringList>    ignoreRegexp{"ignoreRegexp", "ignoreRegexp", {}, ValueRules::regularExpressions()};
// Copies that look like keys, tokens, card numbers or IBANs are not kept.
inline const Key<bool>           ignoreSecrets{"ignoreSecrets", "ignoreSecrets", true};
inline const Key<QStringList>    ignoredApps{"ignoredApps", "ignoredApps", {}};
inline const Key<StringSet>      ignoredPasteboardTypes{"ignoredPasteboardTypes", "ignoredPasteboardTypes", defaultIgnoredPasteboardTypes()};
inline const Key<int>            imageMaxHeight{"imageMaxHeight", "imageMaxHeight", 40, ValueRules::between(1, ValueRules::maximumExtent)};
inline const Key<MenuIcon>       menuIcon{"menuIcon", "menuIcon", MenuIcon::pastiva};
inline const Key<MigrationMap>   migrations{"migrations", "migrations", {}};
inline const Key<bool>           pasteByDefault{"pasteByDefault", "pasteByDefault", false};
inline const Key<PinsPosition>   pinTo{"pinTo", "pinTo", PinsPosition::top};
inline const Key<PopupPosition>  popupPosition{"popupPosition", "popupPosition", PopupPosition::cursor};
inline const Key<int>            popupScreen{"popupScreen", "popupScreen", 0};
inline const Key<int>            previewDelay{"previewDelay", "previewDelay", 1500, ValueRules::atLeast(1)};
inline const Key<bool>           removeFormattingByDefault{"removeFormattingByDefault", "removeFormattingByDefault", false};
inline const Key<SearchMode>     searchMode{"searchMode", "searchMode", SearchMode::exact};
inline const Key<SearchVisibility> searchVisibility{"searchVisibility", "searchVisibility", SearchVisibility::always};
inline const Key<bool>           showApplicationIcons{"showApplicationIcons", "showApplicationIcons", false};
inline const Key<bool>           showFooter{"showFooter", "showFooter", true};
inline const Key<bool>           showInStatusBar{"showInStatusBar", "showInStatusBar", true};
inline const Key<bool>           showRecentCopyInMenuBar{"showRecentCopyInMenuBar", "showRecentCopyInMenuBar", false};
inline const Key<bool>           showSearch{"showSearch", "showSearch", true};
inline const Key<bool>           showSpecialSymbols{"showSpecialSymbols", "showSpecialSymbols", true};
inline const Key<bool>           showTitle{"showTitle", "showTitle", true};
inline const Key<int>            size{"size", "historySize", 200, ValueRules::atLeast(1)};
inline const Key<SorterBy>       sortBy{"sortBy", "sortBy", SorterBy::lastCopiedAt};
inline const Key<bool>           suppressClearAlert{"suppressClearAlert", "suppressClearAlert", false};
inline const Key<QPointF>        windowPosition{"windowPosition", "windowPosition", QPointF(0.5, 0.8)};
inline const Key<QSizeF>         windowSize{"windowSize", "windowSize", QSizeF(450, 800), ValueRules::extent()};

// The notification service's alert and sound switches.
inline const Key<bool>           notificationAlerts{"notificationAlerts", "notificationAlerts", true};
inline const Key<bool>           notificationSounds{"notificationSounds", "notificationSounds", true};

// The hotkey service's named shortcuts. "popup" is Super+Shift+C: a global
// Ctrl+Shift+C would take copying away from every terminal.
inline const Key<OptionalShortcut> popupShortcut{"popup", "popup",
    HotkeyShortcut{X11KeyCode::c, EventModifierFlags(EventModifier::super) | EventModifier::shift},
    ValueRules::shortcut("popup")};
inline const Key<OptionalShortcut> pinShortcut{"pin", "pin",
    HotkeyShortcut{X11KeyCode::p, EventModifierFlags(EventModifier::alt)}, ValueRules::shortcut("pin")};
inline const Key<OptionalShortcut> deleteShortcut{"delete", "delete",
    HotkeyShortcut{X11KeyCode::backSpace, EventModifierFlags(EventModifier::alt)}, ValueRules::shortcut("delete")};
// clang-format on

// The 36 settings, the end of a timed pause and the two notification
// switches, in table order.
const std::vector<const KeyBase *> &settings();
// The three named shortcuts.
const std::vector<const KeyBase *> &shortcuts();
// A key of either list by its code name or its stored name.
const KeyBase *find(const QString &name);
// A key of either list by its stored name only.
const KeyBase *findStored(const QString &storedName);

} // namespace Keys

} // namespace pastiva
