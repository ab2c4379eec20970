<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AppearanceSettings</name>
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
</TS>
