/*
 * Supplies two of the settings' default sets and the tables through which keys are reached without
 * knowing their type. settings() and shortcuts() list the addresses of keys defined in the header,
 * and the two find functions walk both lists in that order and answer the first match or null.
 */
#include "core/settings/Keys.h"

#include "core/settings/StorageType.h"

namespace pastiva::Keys {

StringSet defaultEnabledPasteboardTypes()
{
    // Bound once, so that begin() and end() come from the same container.
    const auto &all = StorageType::all();
    return StringSet(all.begin(), all.end());
}

StringSet defaultIgnoredPasteboardTypes()
{
    return {
        QStringLiteral("Pasteboard generator type"),
        QStringLiteral("com.agilebits.onepassword"),
        QStringLiteral("com.typeit4me.clipping"),
        QStringLiteral("de.petermaurer.TransientPasteboardType"),
        QStringLiteral("net.antelle.keeweb"),
    };
}

const std::vector<const KeyBase *> &settings()
{
    // Built at the first call and kept for the life of the program. It holds pointers to the
    // inline keys, so a setting has to be entered here for find() and findStored() to reach it.
    static const std::vector<const KeyBase *> keys{
        &clearOnQuit,
        &clearSystemClipboard,
        &clipboardCheckInterval,
        &enabledPasteboardTypes,
        &forgetAfterDays,
        &highlightMatch,
        &ignoreAllAppsExceptListed,
        &ignoreEvents,
        &ignoreOnlyNextEvent,
        &ignoreEventsUntil,
        &ignoreRegexp,
        &ignoreSecrets,
        &ignoredApps,
        &ignoredPasteboardTypes,
        &imageMaxHeight,
        &menuIcon,
        &migrations,
        &pasteByDefault,
        &pinTo,
        &popupPosition,
        &popupScreen,
        &previewDelay,
        &removeFormattingByDefault,
        &searchMode,
        &searchVisibility,
        &showApplicationIcons,
        &showFooter,
        &showInStatusBar,
        &showRecentCopyInMenuBar,
        &showSearch,
        &showSpecialSymbols,
        &showTitle,
        &size,
        &sortBy,
        &suppressClearAlert,
        &windowPosition,
        &windowSize,
        &notificationAlerts,
        &notificationSounds,
    };
    return keys;
}

const std::vector<const KeyBase *> &shortcuts()
{
    static const std::vector<const KeyBase *> keys{&popupShortcut, &pinShortcut, &deleteShortcut};
    return keys;
}

const KeyBase *find(const QString &name)
{
    for (const auto *list : {&settings(), &shortcuts()}) {
        for (const auto *key : *list) {
            // Either name will do: "size" and "historySize" lead to the same key.
            if (key->name() == name || key->storedName() == name)
                return key;
        }
    }
    return nullptr;
}

const KeyBase *findStored(const QString &storedName)
{
    for (const auto *list : {&settings(), &shortcuts()}) {
        for (const auto *key : *list) {
            // Code names do not count here: "historySize" is found, "size" is not.
            if (key->storedName() == storedName)
                return key;
        }
    }
    return nullptr;
}

} // namespace pastiva::Keys
