/*
 * Switches a login entry on and off in a temporary home and checks the desktop file this leaves on
 * disk: its place, contents, permissions and whether it is a link. The tests go through the
 * fixture's read and write helpers to plant files and look at results. The later ones cover what
 * may already be there: a symbolic link, a hidden entry, or an entry in a system-wide folder that
 * the user's own file has to override.
 */
#include "platform/freedesktop/AutostartEntry.h"

#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// The home is declared before the entry, so it is set up before the entry is built and goes away
// after it.
class AutostartEntryTest : public testing::Test {
protected:
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, the same as an empty one; tests that must
        // tell these apart also check that the file exists.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void write(const QString &path, const QByteArray &contents)
    {
        // The folder may not exist yet in a fresh home, and opening a file for writing does not
        // create it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }

    test::TemporaryHome m_home;
    freedesktop::AutostartEntry m_entry{u"com.norvell.Pastiva"_s, u"/opt/my apps/pastiva"_s};
};

TEST_F(AutostartEntryTest, SwitchingOnWritesAPrivateEntryAndOffRemovesIt)
{
    EXPECT_EQ(m_entry.path(), m_home.configHome() + u"/autostart/com.norvell.Pastiva.desktop"_s);
    EXPECT_FALSE(m_entry.isEnabled());

    QString error;
    ASSERT_TRUE(m_entry.setEnabled(true, &error)) << error.toStdString();
    EXPECT_TRUE(m_entry.isEnabled());
    const auto contents = read(m_entry.path());
    EXPECT_TRUE(contents.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(contents.contains("\nType=Application\n"));
    // The path has a space in it. Without the quotes the Exec line would be split into the program
    // "/opt/my" and the argument "apps/pastiva".
    EXPECT_TRUE(contents.contains("\nExec=\"/opt/my apps/pastiva\"\n")) << contents.toStdString();
    EXPECT_FALSE(contents.contains("Hidden"));
    struct stat info { };
    ASSERT_EQ(stat(QFile::encodeName(m_entry.path()).constData(), &info), 0);
    // The mask drops the file type bits that st_mode also holds, leaving the permissions: 0600
    // lets only the owner read and write, and 0700 below lets only the owner into the folder.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(QFile::encodeName(freedesktop::AutostartEntry::userDirectory()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ASSERT_TRUE(m_entry.setEnabled(false, &error));
    EXPECT_FALSE(QFile::exists(m_entry.path()));
    EXPECT_FALSE(m_entry.isEnabled());
}

TEST_F(AutostartEntryTest, ALinkPlantedAtTheEntryIsReplacedNotWrittenThrough)
{
    // Whoever can plant a link in the autostart folder must not get our write
    // into a file of their choosing, existing or not.
    const auto outside = m_home.path() + u"/outside"_s;
    for (const bool targetExists : {true, false}) {
        SCOPED_TRACE(targetExists ? "link to a file" : "dangling link");
        // symlink() fails if its path is taken, and the second round finds the entry file the
        // first one wrote. Removing `outside` as well makes the second link a dangling one.
        QFile::remove(m_entry.path());
        QFile::remove(outside);
        if (targetExists)
            write(outside, "theirs\n");
        QDir().mkpath(freedesktop::AutostartEntry::userDirectory());
        ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(m_entry.path()).constData()), 0);

        QString error;
        ASSERT_TRUE(m_entry.setEnabled(true, &error)) << error.toStdString();
        // A write through the link would show in either round: it would change "theirs" in the
        // first and create the missing file in the second.
        EXPECT_EQ(QFile::exists(outside), targetExists);
        EXPECT_EQ(read(outside), targetExists ? "theirs\n" : "");
        EXPECT_FALSE(QFileInfo(m_entry.path()).isSymLink());
        EXPECT_TRUE(read(m_entry.path()).startsWith("[Desktop Entry]\n"));
        struct stat info { };
        ASSERT_EQ(::stat(QFile::encodeName(m_entry.path()).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
}

TEST_F(AutostartEntryTest, AHiddenEntryCountsAsOff)
{
    write(m_entry.path(), "[Desktop Entry]\nType=Application\nExec=pastiva\nHidden=true\n");
    EXPECT_FALSE(m_entry.isEnabled());
    // Hidden in another group is not the entry's own key.
    write(m_entry.path(), "[Desktop Entry]\nType=Application\nExec=pastiva\n[Desktop Action x]\nHidden=true\n");
    EXPECT_TRUE(m_entry.isEnabled());
}

TEST_F(AutostartEntryTest, AnEntryOfTheSystemIsHiddenNotRemoved)
{
    const auto system = m_home.path() + u"/etc"_s;
    // The fixture has already built the entry by now, so the next expectation also needs the
    // system folders to be looked up on the call, not at construction.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(system));
    write(system + u"/autostart/com.norvell.Pastiva.desktop"_s, "[Desktop Entry]\nType=Application\nExec=pastiva\n");
    EXPECT_TRUE(m_entry.isEnabled());

    QString error;
    ASSERT_TRUE(m_entry.setEnabled(false, &error));
    EXPECT_FALSE(m_entry.isEnabled());
    // With no file of the user's own, the system's entry would count again, so switching off has
    // to leave a file here that says Hidden.
    EXPECT_TRUE(read(m_entry.path()).contains("\nHidden=true\n"));

    // Now the user's own file exists and is hidden; switching on has to undo that, not merely find
    // the system's entry.
    ASSERT_TRUE(m_entry.setEnabled(true, &error));
    EXPECT_TRUE(m_entry.isEnabled());
    qunsetenv("XDG_CONFIG_DIRS");
}

} // namespace
