<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AppearanceSettings</name>
    <message>
        <source>Title</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>PopupAt</source>
        <translation>&amp;Popup at</translation>
    </message>
    <message>
        <source>PopupAtTooltip</source>
        <translation>Where the popup opens when you press the shortcut or click the tray icon</translation>
    </message>
    <message>
        <source>PopupAtOnScreen</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>ActiveScreen</source>
        <translation>Active screen</translation>
    </message>
    <message>
        <source>PopupAtLastLocationReset</source>
        <translation>Forget the remembered position</translation>
    </message>
    <message>
        <source>PinTo</source>
        <translation>Pin t&amp;o</translation>
    </message>
    <message>
        <source>PinToTooltip</source>
        <translation>Whether pinned items are listed above or below the others</translation>
    </message>
    <message>
        <source>ImageHeight</source>
        <translation>Image &amp;height</translation>
    </message>
    <message>
        <source>ImageHeightTooltip</source>
        <translation>The largest height of an image in the list, in pixels (1 to 200)</translation>
    </message>
    <message>
        <source>PreviewDelay</source>
        <translation>Pre&amp;view delay</translation>
    </message>
    <message>
        <source>PreviewDelayTooltip</source>
        <translation>How long an item stays selected before its preview opens, in milliseconds (200 to 100000)</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>HighlightMatches</source>
        <translation>Highli&amp;ght matches</translation>
    </message>
    <message>
        <source>HighlightMatchesTooltip</source>
        <translation>How the text that matches the search is marked</translation>
    </message>
    <message>
        <source>ShowSpecialSymbols</source>
        <translation>Show special s&amp;ymbols</translation>
    </message>
    <message>
        <source>ShowSpecialSymbolsTooltip</source>
        <translation>Show spaces, tabs and line breaks at the start and end of items as visible symbols</translation>
    </message>
    <message>
        <source>ShowMenuIcon</source>
        <translation>Show tray &amp;icon</translation>
    </message>
    <message>
        <source>MenuIcon</source>
        <translation>Tray icon</translation>
    </message>
    <message>
        <source>MenuIconPastiva</source>
        <translation>Pastiva</translation>
    </message>
    <message>
        <source>MenuIconClipboard</source>
        <translation>Clipboard</translation>
    </message>
    <message>
        <source>MenuIconScissors</source>
        <translation>Scissors</translation>
    </message>
    <message>
        <source>MenuIconPaperclip</source>
        <translation>Paperclip</translation>
    </message>
    <message>
        <source>ShowRecentCopyInMenuBar</source>
        <translation>Show the &amp;recent copy beside the tray icon</translation>
    </message>
    <message>
        <source>ShowSearchField</source>
        <translation>Show s&amp;earch field</translation>
    </message>
    <message>
        <source>SearchVisibility</source>
        <translation>When the search field shows</translation>
    </message>
    <message>
        <source>ShowTitleBeforeSearchField</source>
        <translation>Show &amp;title before the search field</translation>
    </message>
    <message>
        <source>ShowApplicationIcons</source>
        <translation>Show &amp;application icons</translation>
    </message>
    <message>
        <source>ShowFooter</source>
        <translation>Show &amp;footer</translation>
    </message>
    <message>
        <source>OpenPreferencesWarning</source>
        <translation>Without the footer, open the settings from the tray menu or with Ctrl+, in the popup.</translation>
    </message>
    <message>
        <source>PopupAtCursor</source>
        <translation>Cursor</translation>
    </message>
    <message>
        <source>PopupAtMenuBarIcon</source>
        <translation>Tray icon</translation>
    </message>
    <message>
        <source>PopupAtWindowCenter</source>
        <translation>Window center</translation>
    </message>
    <message>
        <source>PopupAtScreenCenter</source>
        <translation>Screen center</translation>
    </message>
    <message>
        <source>PopupAtLastPosition</source>
        <translation>Last position</translation>
    </message>
    <message>
        <source>PinToTop</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>PinToBottom</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>SearchVisibilityAlways</source>
        <translation>Always</translation>
    </message>
    <message>
        <source>SearchVisibilityDuringSearch</source>
        <translation>During search</translation>
    </message>
    <message>
        <source>HighlightMatchColor</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>HighlightMatchBold</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>HighlightMatchItalic</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>HighlightMatchUnderline</source>
        <translation>Underline</translation>
    </message>
</context>
<context>
    <name>StorageSettings</name>
    <message>
        <source>Title</source>
        <translation>Storage</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>&amp;Files</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>&amp;Images</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>&amp;Text</translation>
    </message>
    <message>
        <source>SaveDescription</source>
        <translation>Only copies of the kinds switched on are recorded. A kind shown partly on keeps some of its types: click it to keep them all.</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Si&amp;ze</translation>
    </message>
    <message>
        <source>SizeTooltip</source>
        <translation>How many unpinned items the history keeps (1 to 999)</translation>
    </message>
    <message>
        <source>CurrentSizeTooltip</source>
        <translation>The size of the history database on disk</translation>
    </message>
    <message>
        <source>SortBy</source>
        <translation>S&amp;ort by</translation>
    </message>
    <message>
        <source>SortByTooltip</source>
        <translation>The order of the items in the popup</translation>
    </message>
    <message>
        <source>LastCopiedAt</source>
        <translation>Last copy time</translation>
    </message>
    <message>
        <source>FirstCopiedAt</source>
        <translation>First copy time</translation>
    </message>
    <message>
        <source>NumberOfCopies</source>
        <translation>Number of copies</translation>
    </message>
</context>
<context>
    <name>GeneralSettings</name>
    <message>
        <source>Title</source>
        <translation>General</translation>
    </message>
    <message>
        <source>LaunchAtLogin</source>
        <translation>Start at &amp;login</translation>
    </message>
    <message>
        <source>CheckForUpdates</source>
        <translation>Check for &amp;updates automatically</translation>
    </message>
    <message>
        <source>CheckNow</source>
        <translation>Check &amp;now</translation>
    </message>
    <message>
        <source>Cannot change the autostart entry: %1</source>
        <translation>Cannot change the autostart entry: %1</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>OpenTooltip</source>
        <translation>The global shortcut that opens the popup</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>&amp;Pin</translation>
    </message>
    <message>
        <source>PinTooltip</source>
        <translation>Pins or unpins the selected item while the popup is open</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>DeleteTooltip</source>
        <translation>Deletes the selected item while the popup is open</translation>
    </message>
    <message>
        <source>%1 shortcut</source>
        <translation>%1 shortcut</translation>
    </message>
    <message>
        <source>Remove the shortcut</source>
        <translation>Remove the shortcut</translation>
    </message>
    <message>
        <source>Remove the %1 shortcut</source>
        <translation>Remove the %1 shortcut</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Key %1</source>
        <translation>Key %1</translation>
    </message>
    <message>
        <source>Type a shortcut…</source>
        <translation>Type a shortcut…</translation>
    </message>
    <message>
        <source>%1 is already the %2 shortcut.</source>
        <translation>%1 is already the %2 shortcut.</translation>
    </message>
    <message>
        <source>%1 is taken by another program on this desktop.</source>
        <translation>%1 is taken by another program on this desktop.</translation>
    </message>
    <message>
        <source>Hold Ctrl, Alt, Shift or Super with the key.</source>
        <translation>Hold Ctrl, Alt, Shift or Super with the key.</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>Behavior</source>
        <translation>Behavior</translation>
    </message>
    <message>
        <source>PasteAutomatically</source>
        <translation>Paste &amp;automatically</translation>
    </message>
    <message>
        <source>PasteWithoutFormatting</source>
        <translation>Paste &amp;without formatting</translation>
    </message>
    <message>
        <source>Modifiers</source>
        <translation>Choose an item with %1 held to copy it only, with %2 to paste it, with %3 to paste it without formatting.</translation>
    </message>
    <message>
        <source>NotificationsAndSounds</source>
        <translation>Notifica&amp;tions and sounds…</translation>
    </message>
    <message>
        <source>NotificationsAndSoundsTitle</source>
        <translation>Notifications and Sounds</translation>
    </message>
    <message>
        <source>NotificationAlerts</source>
        <translation>Show a &amp;notification for each new copy</translation>
    </message>
    <message>
        <source>NotificationSounds</source>
        <translation>Play a &amp;sound for each new copy</translation>
    </message>
    <message>
        <source>NotificationsDescription</source>
        <translation>The notifications go to your desktop's notification server; its own settings may silence them too.</translation>
    </message>
    <message>
        <source>Exact</source>
        <translation>Exact</translation>
    </message>
    <message>
        <source>Fuzzy</source>
        <translation>Fuzzy</translation>
    </message>
    <message>
        <source>Regex</source>
        <translation>Regex</translation>
    </message>
    <message>
        <source>Mixed</source>
        <translation>Mixed</translation>
    </message>
</context>
<context>
    <name>PinsSettings</name>
    <message>
        <source>Title</source>
        <translation>Pins</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Alias</source>
        <translation>Alias</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>ContentIsNotText</source>
        <translation>Not text</translation>
    </message>
    <message>
        <source>RichTextEditWarning</source>
        <translation>Editing keeps the text only: the formatting of this item is lost.</translation>
    </message>
    <message>
        <source>PinCustomizationDescription</source>
        <translation>Double-click a cell to change a pin's key, give it an alias or edit its text. Delete removes the selected item.</translation>
    </message>
</context>
<context>
    <name>IgnoreSettings</name>
    <message>
        <source>Title</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source>ApplicationsTab</source>
        <translation>&amp;Applications</translation>
    </message>
    <message>
        <source>PasteboardTypesTab</source>
        <translation>Clipboard t&amp;ypes</translation>
    </message>
    <message>
        <source>RegexpTab</source>
        <translation>Regular e&amp;xpressions</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Edit entry</source>
        <translation>Edit entry</translation>
    </message>
    <message>
        <source>IgnoredAllAppsExceptListed</source>
        <translation>I&amp;gnore all applications except those listed</translation>
    </message>
    <message>
        <source>IgnoredAppsDescription</source>
        <translation>Copies made in these applications are not recorded. Password managers usually mark their copies, which are never recorded either way.</translation>
    </message>
    <message>
        <source>IgnoredPasteboardTypesReset</source>
        <translation>&amp;Reset</translation>
    </message>
    <message>
        <source>IgnoredPasteboardTypesDescription</source>
        <translation>Copies that carry any of these types are not recorded. Double-click a row to edit it.</translation>
    </message>
    <message>
        <source>IgnoredRegexpsDescription</source>
        <translation>Texts matching any of these regular expressions (ICU syntax) are not recorded. An invalid expression is refused and shown in red.</translation>
    </message>
    <message>
        <source>Choose an application</source>
        <translation>Choose an Application</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Applications</translation>
    </message>
</context>
<context>
    <name>AdvancedSettings</name>
    <message>
        <source>Title</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>TurnOff</source>
        <translation>&amp;Turn off recording</translation>
    </message>
    <message>
        <source>TurnOffDescription</source>
        <translation>While recording is off, nothing you copy is added to the history. Scripts can switch it too:</translation>
    </message>
    <message>
        <source>TurnOffShellScript</source>
        <translation>pastiva defaults write ignoreEvents true</translation>
    </message>
    <message>
        <source>TurnOffViaMenuIconDescription</source>
        <translation>Alt+click the tray icon to switch recording off or on; Alt+Shift+click to skip only the next copy. From a script:</translation>
    </message>
    <message>
        <source>TurnOffNextShellScript</source>
        <translation>pastiva defaults write ignoreOnlyNextEvent true &amp;&amp; pastiva defaults write ignoreEvents true</translation>
    </message>
    <message>
        <source>ClearHistoryOnQuit</source>
        <translation>Clear history on &amp;quit</translation>
    </message>
    <message>
        <source>ClearHistoryOnQuitTooltip</source>
        <translation>Removes every unpinned item when Pastiva quits</translation>
    </message>
    <message>
        <source>ClearSystemClipboard</source>
        <translation>Clear the system &amp;clipboard too</translation>
    </message>
    <message>
        <source>ClearSystemClipboardTooltip</source>
        <translation>Clearing the history also empties the clipboard</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Title</source>
        <translation>Pastiva Settings</translation>
    </message>
    <message>
        <source>Panes</source>
        <translation>Panes</translation>
    </message>
    <message>
        <source>%1 — Pastiva Settings</source>
        <translation>%1 — Pastiva Settings</translation>
    </message>
</context>
<context>
    <name>Footer</name>
    <message>
        <source>clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>clear_all</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>preferences</source>
        <translation>Preferences…</translation>
    </message>
    <message>
        <source>about</source>
        <translation>About Pastiva</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>clear_tooltip</source>
        <translation>Clear the history, keeping pinned items</translation>
    </message>
    <message>
        <source>clear_all_tooltip</source>
        <translation>Clear the history, pinned items too</translation>
    </message>
    <message>
        <source>about_tooltip</source>
        <translation>Show the version and the authors</translation>
    </message>
    <message>
        <source>quit_tooltip</source>
        <translation>Quit Pastiva</translation>
    </message>
</context>
<context>
    <name>PreviewItemView</name>
    <message>
        <source>Application</source>
        <translation>Application:</translation>
    </message>
    <message>
        <source>FirstCopyTime</source>
        <translation>First copy:</translation>
    </message>
    <message>
        <source>LastCopyTime</source>
        <translation>Last copy:</translation>
    </message>
    <message>
        <source>NumberOfCopies</source>
        <translation>Copies:</translation>
    </message>
    <message>
        <source>PinKey</source>
        <translation>Press {pinKey} to pin or unpin</translation>
    </message>
    <message>
        <source>DeleteKey</source>
        <translation>Press {deleteKey} to delete</translation>
    </message>
</context>
<context>
    <name>Localizable</name>
    <message>
        <source>Preferences…</source>
        <comment>preferences_menu</comment>
        <translation>Preferences…</translation>
    </message>
    <message>
        <source>About Pastiva</source>
        <comment>about_menu</comment>
        <translation>About Pastiva</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <comment>updates_menu</comment>
        <translation>Check for Updates…</translation>
    </message>
    <message>
        <source>Quit Pastiva</source>
        <comment>quit_menu</comment>
        <translation>Quit Pastiva</translation>
    </message>
</context>
<context>
    <name>About</name>
    <message>
        <source>Title</source>
        <translation>About Pastiva</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>GitHub</source>
        <translation>GitHub</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>ContributorsThanks</source>
        <translation>Thanks to everyone who reported a bug, suggested a change or sent a patch.</translation>
    </message>
    <message>
        <source>FamilyThanks</source>
        <translation>And to our families, for their patience while it was built.</translation>
    </message>
    <message>
        <source>Licence</source>
        <translation>No licence to copy, change or distribute Pastiva has been granted yet: all rights reserved.</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdater</name>
    <message>
        <source>UpdateAvailable</source>
        <translation>Pastiva %1 is available (you have %2): %3</translation>
    </message>
    <message>
        <source>UpToDate</source>
        <translation>Pastiva %1 is up to date.</translation>
    </message>
    <message>
        <source>CheckFailed</source>
        <translation>Cannot check for updates: %1</translation>
    </message>
    <message>
        <source>FeedNotUnderstood</source>
        <translation>the update feed is not understood.</translation>
    </message>
    <message>
        <source>NotHttps</source>
        <translation>the update feed's address is not an HTTPS address.</translation>
    </message>
    <message>
        <source>FeedTooLarge</source>
        <translation>the update feed is too large.</translation>
    </message>
</context>
<context>
    <name>GlobalShortcuts</name>
    <message>
        <source>popup</source>
        <translation>Open the Pastiva popup</translation>
    </message>
</context>
<context>
    <name>Popup</name>
    <message>
        <source>[[.Pastiva]]</source>
        <translation>Pastiva</translation>
    </message>
    <message>
        <source>search_placeholder</source>
        <translation>Type to search</translation>
    </message>
    <message>
        <source>[[.]]</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>Press ↩︎ to copy ↩︎↩︎ to paste ⌥ to show menu</source>
        <translation>Press Enter to copy, Alt+Enter to paste, hold Alt for shortcuts</translation>
    </message>
    <message>
        <source>Press ⌘K to search</source>
        <translation>Press Ctrl+K to search</translation>
    </message>
    <message>
        <source>clear_alert_message</source>
        <translation>Clear the clipboard history?</translation>
    </message>
    <message>
        <source>clear_alert_comment</source>
        <translation>Every item that is not pinned is removed. This cannot be undone.</translation>
    </message>
    <message>
        <source>clear_alert_confirm</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <source>clear_alert_cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>clear_alert_suppress</source>
        <translation>Do not ask again</translation>
    </message>
</context>
</TS>
