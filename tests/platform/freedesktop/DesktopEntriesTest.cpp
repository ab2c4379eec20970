/*
 * Writes small .desktop files into a home and a system data directory and checks how
 * DesktopEntries finds and reads them. Lookups go by entry id, by path or by window class, and the
 * tests cover which file wins when several match. The search path comes from the environment,
 * which the fixture changes for each test and puts back afterwards. The last test keeps one object
 * while files change, to see which changes it notices by itself.
 */
#include "platform/freedesktop/DesktopEntries.h"

#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace pastiva::freedesktop;
using namespace Qt::StringLiterals;

namespace {

// A home data directory and one system data directory, both with
// "applications/" below them, and nothing else on the search path.
class DesktopEntriesTest : public testing::Test {
protected:
    DesktopEntriesTest()
        : m_savedDataDirs(qgetenv("XDG_DATA_DIRS"))
    {
        // Members are initialised before this body runs, so m_home exists when systemData() asks
        // for its path.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(systemData()));
    }
    ~DesktopEntriesTest() override { qputenv("XDG_DATA_DIRS", m_savedDataDirs); }

    QString homeData() const { return m_home.dataHome(); }
    QString systemData() const { return m_home.path() + "/system"_L1; }

    static QString write(const QString &dataDirectory, const QString &relativePath, const QString &keys)
    {
        // Relative paths may contain subdirectories, which become part of the entry's id; the
        // missing ones are created below.
        const QString path = dataDirectory + "/applications/"_L1 + relativePath;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(keys.toUtf8());
        return path;
    }
    static QString application(const QString &name, const QString &more = {})
    {
        // The extra text lands in the main group after Name, so it must consist of whole lines,
        // each with its own newline.
        return "[Desktop Entry]\nType=Application\nName="_L1 + name + u'\n' + more;
    }

    test::TemporaryHome m_home;
    QByteArray m_savedDataDirs;
};

TEST_F(DesktopEntriesTest, FindsEntriesByIdInPrecedenceOrder)
{
    write(systemData(), u"org.example.Editor.desktop"_s, application(u"System Editor"_s));
    // The same id in both directories: the home one must win, and its path is kept to prove which
    // file was read.
    const QString home = write(homeData(), u"org.example.Editor.desktop"_s, application(u"Home Editor"_s));
    write(systemData(), u"removed.desktop"_s, application(u"Removed"_s));
    write(homeData(), u"removed.desktop"_s, application(u"Removed"_s, u"Hidden=true\n"_s));
    // A subdirectory turns into a prefix with a hyphen, so kde4/konsole.desktop has the id
    // kde4-konsole.
    write(systemData(), u"kde4/konsole.desktop"_s, application(u"Konsole"_s));
    // A valid entry, but of type Link, so it does not count as an application.
    write(systemData(), u"link.desktop"_s, u"[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.org\n"_s);

    DesktopEntries entries;
    const auto editor = entries.entry(u"org.example.Editor"_s);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->name, u"Home Editor");
    EXPECT_EQ(editor->path, home);
    // The id is accepted with or without its suffix.
    EXPECT_EQ(entries.entry(u"org.example.Editor.desktop"_s), editor);
    EXPECT_FALSE(entries.entry(u"removed"_s)) << "a hidden entry in the home directory removes the system one";
    ASSERT_TRUE(entries.entry(u"kde4-konsole"_s));
    EXPECT_EQ(entries.entry(u"kde4-konsole"_s)->name, u"Konsole");
    EXPECT_FALSE(entries.entry(u"link"_s));
    EXPECT_FALSE(entries.entry(u"missing"_s));
}

TEST_F(DesktopEntriesTest, ReadsTheMainGroupWithEscapesAndLists)
{
    // One file for many rules: a comment, spaces around "=", escapes, a repeated key and a second
    // group whose Name and Icon must not replace those of the main one.
    write(systemData(), u"term.desktop"_s,
        u"# comment\n[Desktop Entry]\nType = Application\nName=Two\\sWords\\\\\nIcon=utilities-terminal\n"
        "Categories=System;TerminalEmulator;Semi\\;colon;\nStartupWMClass=Term\nName=Second Name\n"
        "[Desktop Action new]\nName=New Window\nIcon=other\n"_s);
    write(systemData(), u"unnamed.desktop"_s, u"[Desktop Entry]\nType=Application\n"_s);
    write(systemData(), u"wrong-group.desktop"_s, u"[Other]\nType=Application\nName=X\n"_s);

    DesktopEntries entries;
    const auto term = entries.entry(u"term"_s);
    ASSERT_TRUE(term);
    // The file holds Two\sWords\\, where \s stands for a space and the doubled backslash for a
    // single one. The later "Second Name" is ignored.
    EXPECT_EQ(term->name, u"Two Words\\");
    EXPECT_EQ(term->icon, u"utilities-terminal");
    // An escaped semicolon belongs to the value, and the closing semicolon does not add an empty
    // fourth element.
    EXPECT_EQ(term->categories, QStringList({u"System"_s, u"TerminalEmulator"_s, u"Semi;colon"_s}));
    EXPECT_EQ(term->startupWMClass, u"Term");
    ASSERT_TRUE(entries.entry(u"unnamed"_s));
    // With no name at all, the id is shown instead.
    EXPECT_EQ(entries.entry(u"unnamed"_s)->localizedName(u"de_DE.UTF-8"_s), u"unnamed");
    EXPECT_FALSE(entries.entry(u"wrong-group"_s));
}

TEST_F(DesktopEntriesTest, LocalisesNamesAsTheStandardMatchesLocales)
{
    // sr@latin and sr are both present to check the order: for sr_RS with @latin the modifier is
    // tried before the plain language, and without it the modified name must not be used.
    const QString path = write(systemData(), u"names.desktop"_s,
        application(u"Plain"_s,
            u"Name[de]=Deutsch\nName[de_AT]=Österreichisch\nName[sr@latin]=Latinica\n"
            "Name[sr]=Ћирилица\nName[pt_BR@x]=Brasil x\nName[fr]=\n"_s));
    const auto entry = DesktopEntries().entryAt(path);
    ASSERT_TRUE(entry);
    // The encoding after the dot plays no part in the match. pt_PT finds nothing, since pt_BR@x is
    // for another country, and falls back to the plain name.
    const struct {
        const char *locale;
        const char *expected;
    } cases[] = {
        {"de_DE.UTF-8", "Deutsch"},
        {"de_AT.UTF-8", "Österreichisch"},
        {"de", "Deutsch"},
        {"sr_RS.UTF-8@latin", "Latinica"},
        {"sr_RS", "Ћирилица"},
        {"pt_BR.UTF-8@x", "Brasil x"},
        {"pt_PT", "Plain"},
        {"fr_FR.UTF-8", "Plain"}, // an empty translation is none
        {"C.UTF-8", "Plain"},
        {"", "Plain"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(entry->localizedName(QString::fromUtf8(c.locale)), QString::fromUtf8(c.expected)) << c.locale;
}

TEST_F(DesktopEntriesTest, MatchesWindowClassesAsDesktopsDo)
{
    // The id and the class differ here, so only StartupWMClass can lead from the window to this
    // entry.
    write(systemData(), u"org.example.Scribble.desktop"_s, application(u"Scribble"_s, u"StartupWMClass=scribble\n"_s));
    write(systemData(), u"notes.desktop"_s, application(u"Notes"_s));
    write(systemData(), u"crx_abc.desktop"_s, application(u"Web App"_s, u"StartupWMClass=crx_abc\n"_s));
    write(systemData(), u"browser.desktop"_s, application(u"Browser"_s, u"StartupWMClass=Browser\n"_s));
    write(systemData(), u"shadow.desktop"_s, application(u"Id only"_s));
    write(systemData(), u"shadowing.desktop"_s, application(u"By class"_s, u"StartupWMClass=Shadow\n"_s));

    const DesktopEntries entries;
    // Both names of a window are tried, and case is ignored: "x" matches nothing, but "NOTES"
    // still finds notes.desktop.
    const struct {
        const char *instance;
        const char *className;
        const char *expected; // entry id, or "" for none
    } cases[] = {
        {"scribble", "Scribble", "org.example.Scribble"},
        {"SCRIBBLE", "", "org.example.Scribble"},
        {"notes", "Notes", "notes"},
        {"x", "NOTES", "notes"},
        {"crx_abc", "Browser", "crx_abc"}, // the instance first: a web application of the browser
        {"browser", "Browser", "browser"},
        {"shadow", "Shadow", "shadowing"}, // StartupWMClass before file names
        {"nothing", "Nothing", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        const auto entry = entries.entryForWindowClass(QString::fromUtf8(c.instance), QString::fromUtf8(c.className));
        // No entry becomes an empty string, so the cases can write "" for a window that must not
        // match.
        EXPECT_EQ(entry ? entry->id : QString(), QString::fromUtf8(c.expected)) << c.instance << " " << c.className;
    }
}

TEST_F(DesktopEntriesTest, SeesInstalledEntriesAtOnceAndEditsAfterInvalidate)
{
    DesktopEntries entries;
    // This lookup comes first on purpose: the object has already searched and found nothing when
    // the file appears.
    EXPECT_FALSE(entries.entry(u"later"_s));
    write(homeData(), u"later.desktop"_s, application(u"Later"_s)); // creates applications/ in the home too
    ASSERT_TRUE(entries.entry(u"later"_s));
    // A new subdirectory must be noticed as well, not just a file placed directly in
    // applications/.
    write(systemData(), u"sub/deeper.desktop"_s, application(u"Deeper"_s));
    EXPECT_TRUE(entries.entry(u"sub-deeper"_s));

    write(homeData(), u"later.desktop"_s, application(u"Edited"_s));
    // Rewriting a file in place leaves its directory unchanged, so the object has to be told to
    // read it again.
    entries.invalidate();
    EXPECT_EQ(entries.entry(u"later"_s)->name, u"Edited");

    QFile::remove(homeData() + "/applications/later.desktop"_L1);
    // A removal needs no invalidate, just like an addition.
    EXPECT_FALSE(entries.entry(u"later"_s));

    qputenv("XDG_DATA_DIRS", "relative/ignored");
    // The file is still on disk below the old system directory, so finding it would mean the old
    // scan was used.
    EXPECT_FALSE(entries.entry(u"sub-deeper"_s)) << "a changed search path is a new scan";
}

} // namespace
