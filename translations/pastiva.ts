<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>Website</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GitHub</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thanks to everyone who reported a bug, suggested a change or sent a patch.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>And to our families, for their patience while it was built.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pastiva is free software under the GNU General Public License, version 3 or later. It comes with absolutely no warranty.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Cannot load database: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pastiva: the session bus name %1 is held by %2, which does not answer as Pastiva. End that program, then start Pastiva again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Automation</name>
    <message>
        <source>Clipboard item not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clearing the clipboard history was not confirmed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BusNameOwner</name>
    <message>
        <source>process %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>process %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bus connection %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an unknown program</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BusTransport</name>
    <message>
        <source>This item is too large to send over the session bus</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClipboardManager</name>
    <message>
        <source>The disk is full: the last copy could not be saved, and is not in the history.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history could not be encrypted: the desktop&apos;s keyring did not take its key. It stays as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history could not be decrypted, and stays encrypted.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>pastiva: not clearing the history without confirmation (use --yes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear the clipboard history? Pinned items are kept. [y/N]</source>
        <extracomment>The answer is read as y (yes) or not, whatever the language.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: pastiva clear [--yes]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pastiva: unknown setting &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pastiva: &quot;%1&quot; is not a valid value for %2 (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: pastiva defaults read [KEY] | write KEY VALUE | delete KEY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: pastiva get [--selected | NUMBER]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: pastiva list [--json]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pastiva: Pastiva is not running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pastiva: &quot;%1&quot; is not a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: pastiva select NUMBER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: pastiva delete NUMBER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pastiva: unknown command &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no answer within %1 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pastiva: %1 holds the session bus name %2 but does not answer as Pastiva: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: pastiva pause [MINUTES]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pastiva: MINUTES is at least 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording paused until %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording paused until you resume it (pastiva resume)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: pastiva resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording resumed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: pastiva [COMMAND]

Without a command, starts the clipboard manager on the current X display.

Commands:
  defaults read [KEY]        print a setting, or every setting as JSON
  defaults write KEY VALUE   change a setting (VALUE in the setting&apos;s type)
  defaults delete KEY        return a setting to its default

  list [--json]              the items as the popup shows them, numbered from 1
                             (pins too), each with its shortcut in the popup
  get [--selected | NUMBER]  an item&apos;s contents as JSON (the selected one by default);
                             &quot;file&quot; is its first file, &quot;files&quot; all of them in order
  select NUMBER              copy (or paste, as set) an item; prints its title
  delete NUMBER              delete an item
  clear [--yes]              delete every unpinned item, after asking
  pause [MINUTES]            stop recording copies for MINUTES, or until resumed
  resume                     record copies again

NUMBER is the number `list` shows first on the item&apos;s line, which counts the
pins: it is not the digit of the popup&apos;s Ctrl+1 to Ctrl+0, which count the
unpinned items only.

Options:
  -h, --help                 show this help
  --version                  show the version
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Footer</name>
    <message>
        <source>Clear the clipboard history?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every item that is not pinned is removed. This cannot be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear the history, keeping pinned items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear the history, pinned items too</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Pastiva</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the version and the authors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Pastiva</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear the whole clipboard history?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every item is removed, pinned items too. This cannot be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear all</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GlobalShortcuts</name>
    <message>
        <source>Open the Pastiva popup</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GnomeShell</name>
    <message>
        <source>Enable Pastiva&apos;s GNOME Shell extension</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Without it Pastiva cannot tell which application copied, paste into Wayland windows, open with its hotkey over them or show its icon in the top bar. Run “gnome-extensions enable pastiva@norvell.com”; a newly installed extension is found at the next login.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HighlightMatch</name>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Underline</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HotkeyNotice</name>
    <message>
        <source>Another program holds %1. Choose another hotkey in Pastiva&apos;s settings, or run “pastiva” to open the popup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desktop gave Pastiva&apos;s hotkey no key: another shortcut may hold %1. Choose a key for “Open the Pastiva popup” in the desktop&apos;s shortcut settings, or run “pastiva” to open the popup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This desktop lets Pastiva bind no global key. Give the command “pastiva” a key in the desktop&apos;s shortcut settings: it opens the popup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No key opens the Pastiva popup</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InstanceLock</name>
    <message>
        <source>Another Pastiva is already recording into %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot lock %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot lock %1: it keeps being replaced</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KeyStore</name>
    <message>
        <source>Pastiva clipboard history key</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MenuIcon</name>
    <message>
        <source>Pastiva</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scissors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paperclip</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PinsPosition</name>
    <message>
        <source>Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PopupPosition</name>
    <message>
        <source>Cursor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tray icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Window center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last position</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QShortcut</name>
    <message>
        <source>Ctrl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Super</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RowAccessibleText</name>
    <message>
        <source>Image</source>
        <comment>a row showing a picture, as a screen reader says it</comment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <comment>a row standing for several files</comment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Colour %1</source>
        <comment>a row whose text is a colour code such as #ff8800</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>a row&apos;s place in the list, as in &quot;3 of 25&quot;</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pinned</source>
        <comment>said of a pinned row</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchMode</name>
    <message>
        <source>Exact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fuzzy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mixed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchVisibility</name>
    <message>
        <source>Always</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>During search</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Secrets</name>
    <message>
        <source>a private key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>private keys (PEM, OpenSSH, PuTTY)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an AWS access key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AWS access key ids and secret keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a GitHub token</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GitHub tokens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a GitLab token</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GitLab tokens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a Slack token</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slack tokens and webhooks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a Stripe key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stripe secret keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a Google API key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Google API keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an npm token</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>npm tokens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a PyPI token</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PyPI tokens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a JSON Web Token</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JSON Web Tokens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an authorization header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;Authorization: Bearer&quot; lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a card number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>payment card numbers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an IBAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bank account numbers (IBAN)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a password or key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>passwords and keys copied alone</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SorterBy</name>
    <message>
        <source>Last copy time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First copy time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of copies</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateFeed</name>
    <message>
        <source>the update feed&apos;s address is not an HTTPS address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the update feed is too large.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::AboutDialog</name>
    <message>
        <source>About Pastiva</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::AutomationService</name>
    <message>
        <source>pastiva: Pastiva is still starting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pastiva: a pause lasts from 1 to %1 minutes, or 0 for until resumed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::Clipboard</name>
    <message>
        <source>Not kept: looks like %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep it this once</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::Confirmations</name>
    <message>
        <source>Do not ask again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::FloatingPanel</name>
    <message>
        <source>Pastiva</source>
        <comment>the popup window&apos;s title</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::FooterView</name>
    <message>
        <source>Tip</source>
        <comment>the mark before the hint</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press Enter to copy, Alt+Enter to paste, hold Alt for shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type to search</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::HeaderView</name>
    <message>
        <source>Type to search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pastiva</source>
        <comment>the popup&apos;s title</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::HistoryListView</name>
    <message>
        <source>Pinned items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actions</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::PreviewItemView</name>
    <message>
        <source>Application:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First copy:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last copy:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copies:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press %1 to pin or unpin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press %1 to delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::PreviewPopover</name>
    <message>
        <source>Pastiva preview</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::SearchFieldView</name>
    <message>
        <source>Search history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::SoftwareUpdater</name>
    <message>
        <source>Cannot check for updates: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the update feed is not understood.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pastiva %1 is available (you have %2): %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pastiva %1 is up to date.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::settings::AdvancedSettingsPane</name>
    <message>
        <source>&amp;Turn off recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>While recording is off, nothing you copy is added to the history. Scripts can switch it too:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+click the tray icon to switch recording off or on; Alt+Shift+click to skip only the next copy. From a script:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear history on &amp;quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removes every unpinned item when Pastiva quits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear the system &amp;clipboard too</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clearing the history also empties the clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::settings::AppearanceSettingsPane</name>
    <message>
        <source>Where the popup opens when you press the shortcut or click the tray icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forget the remembered position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Popup at</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whether pinned items are listed above or below the others</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pin t&amp;o</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image &amp;height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> ms</source>
        <comment>milliseconds, after a number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre&amp;view delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How the text that matches the search is marked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highli&amp;ght matches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show special s&amp;ymbols</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show spaces, tabs and line breaks at the start and end of items as visible symbols</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tray icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show tray &amp;icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the &amp;recent copy beside the tray icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When the search field shows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show s&amp;earch field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;title before the search field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;application icons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;footer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Without the footer, open the settings from the tray menu or with Ctrl+, in the popup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>where the popup opens, and on which screen</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The largest height of an image in the list, in pixels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How long an item stays selected before its preview opens, in milliseconds</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::settings::ApplicationChooser</name>
    <message>
        <source>Choose an Application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Applications</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::settings::EditableListTab</name>
    <message>
        <source>Edit entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not stored: %1</source>
        <extracomment>%1 says why, such as that a pattern is not a valid regular expression</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::settings::GeneralSettingsPane</name>
    <message>
        <source>Start at &amp;login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot change the autostart entry: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for &amp;updates automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check &amp;now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The global shortcut that opens the popup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pins or unpins the selected item while the popup is open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deletes the selected item while the popup is open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste &amp;automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste &amp;without formatting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Behavior</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notifica&amp;tions and sounds…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose an item with %1 held to copy it only, with %2 to paste it, with %3 to paste it without formatting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updates come with your system&apos;s packages.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::settings::IgnoreApplicationsTab</name>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I&amp;gnore all applications except those listed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copies made in these applications are not recorded. Password managers usually mark their copies, which are never recorded either way.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::settings::IgnorePasteboardTypesTab</name>
    <message>
        <source>Clipboard t&amp;ypes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copies that carry any of these types are not recorded. Double-click a row to edit it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::settings::IgnoreRegexpsTab</name>
    <message>
        <source>Regular e&amp;xpressions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Texts matching any of these regular expressions (ICU syntax) are not recorded. An invalid expression is refused and shown in red.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::settings::IgnoreSecretsTab</name>
    <message>
        <source>&amp;Secrets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not keep copies that look like passwords, keys or card numbers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A notification says what such a copy looked like, and can keep it this once. Recognised anywhere in a copied text:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>And a copy that is one long random-looking word, as generated passwords and keys are.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::settings::IgnoreSettingsPane</name>
    <message>
        <source>Ignore</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::settings::NotificationSettingsDialog</name>
    <message>
        <source>Notifications and Sounds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show a &amp;notification for each new copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play a &amp;sound for each new copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The notifications go to your desktop&apos;s notification server; its own settings may silence them too.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::settings::NumberField</name>
    <message>
        <source>Nothing was stored: the field is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not stored: it is not a whole number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not stored: it is out of range.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not stored: it %2.</source>
        <extracomment>%1 is the number typed, %2 why the setting cannot take it (&quot;must be at least 1&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not stored: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::settings::PinsSettingsPane</name>
    <message>
        <source>Pins</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double-click a cell to change a pin&apos;s key, give it an alias or edit its text. Delete removes the selected item.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::settings::PinsTableModel</name>
    <message>
        <source>Not text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editing keeps the text only: the formatting of this item is lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key</source>
        <comment>the key that chooses a pinned item in the popup</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alias</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Content</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::settings::SettingsWindow</name>
    <message>
        <source>Pastiva Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a pane&apos;s name and its shortcut</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — Pastiva Settings</source>
        <comment>%1 is the shown pane</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::settings::ShortcutRecorder</name>
    <message>
        <source>%1 shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the %1 shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <comment>no shortcut</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key %1</source>
        <comment>a key without a name, by its code</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <comment>the shortcut that opens the popup</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Pin</source>
        <comment>the shortcut that pins an item</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <comment>the shortcut that deletes an item</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type a shortcut…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is taken by another program on this desktop.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2.</source>
        <extracomment>a refused shortcut, then why: &quot;Shift+A needs Ctrl, Alt or Super held with it&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::settings::StorageSettingsPane</name>
    <message>
        <source>&amp;Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only copies of the kinds switched on are recorded. A kind shown partly on keeps some of its types: click it to keep them all.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <comment>the kinds of copies recorded</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Si&amp;ze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The size of the history database on disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The order of the items in the popup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;ort by</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How many unpinned items the history keeps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Never</source>
        <comment>forget items after</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unpinned items not copied for this many days are removed; pins are kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forget &amp;after</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Encrypt the history on disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copies and titles are sealed with a key kept in the desktop&apos;s keyring. Switching rewrites the whole history.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pastiva::tray::StatusMenuModel</name>
    <message>
        <source>Preferences…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Pastiva</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Pastiva</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For 5 minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For 1 hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Until I resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording paused until you resume it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording paused until %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
