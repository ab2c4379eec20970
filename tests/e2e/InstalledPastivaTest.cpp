// Pastiva as `make install` leaves it: the install rules of this build run into
// a staging folder, and the installed program runs from there.
#include "support/PrivateBus.h"
#include "support/ProgramRun.h"
#include "support/QtPrinting.h"
#include "support/Wait.h"
#include "support/XvfbServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using pastiva::test::runProgram;
using pastiva::test::waitFor;

namespace {

// Not /usr: a rule that ignores the prefix puts its file outside it.
const auto prefix = u"/usr/local"_s;

// Installs once for the whole suite and lets the tests look at the same staging folder. They read
// or run what is there and must not change it, as a later test would see the change.
class InstalledPastivaTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_stage = new QTemporaryDir;
        auto environment = QProcessEnvironment::systemEnvironment();
        // DESTDIR is put before the install paths without becoming part of the prefix: the program
        // lands in <stage>/usr/local/bin, while installed files that name their own location still
        // say /usr/local.
        environment.insert(u"DESTDIR"_s, s_stage->path());
        // The result is kept rather than checked here, so that SetUp can report it for each test.
        s_install = new pastiva::test::ProgramRun(runProgram(QStringLiteral(PASTIVA_CMAKE_COMMAND),
            {u"--install"_s, QStringLiteral(PASTIVA_BUILD_DIR), u"--prefix"_s, prefix}, environment));
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the staging folder from the disk.
        delete s_install;
        delete s_stage;
    }
    // A fatal failure in SetUp skips the test's body, so a failed install shows the installer's
    // own error rather than a row of missing files.
    void SetUp() override { ASSERT_EQ(s_install->status, 0) << s_install->error.toStdString(); }

    static QString installed(const QString &path) { return s_stage->path() + prefix + u'/' + path; }
    // Installed files, relative to the staging folder.
    static QStringList files()
    {
        QStringList files;
        // Hidden files are listed too, so that a stray dotfile is noticed.
        QDirIterator it(s_stage->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(s_stage->path()).relativeFilePath(it.next());
        // Directory order is not fixed; sorting makes the list comparable with the expected one.
        files.sort();
        return files;
    }
    // The environment of a terminal outside any desktop session.
    static QProcessEnvironment bare()
    {
        // Starts from the real environment to keep PATH and the like, then takes out what would
        // connect the program to the display or session bus of whoever runs the tests, or choose
        // Qt's platform for it.
        auto environment = QProcessEnvironment::systemEnvironment();
        for (const auto &name :
            {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"DBUS_SESSION_BUS_ADDRESS"_s, u"QT_QPA_PLATFORM"_s})
            environment.remove(name);
        return environment;
    }
    // Runs the installed program to its end; tests that need a session pass their own environment.
    static pastiva::test::ProgramRun pastiva(
        const QStringList &arguments, const QProcessEnvironment &environment = bare())
    {
        return runProgram(installed(u"bin/pastiva"_s), arguments, environment);
    }

    // Made in SetUpTestSuite and deleted in TearDownTestSuite; null outside that span.
    static inline QTemporaryDir *s_stage = nullptr;
    static inline pastiva::test::ProgramRun *s_install = nullptr;
};

TEST_F(InstalledPastivaTest, PutsEachFileWhereTheDesktopLooksForIt)
{
    // Paths are relative to the staging folder, as files() returns them: prefix.mid(1) drops the
    // leading slash, giving "usr/local/bin/pastiva".
    QStringList expected;
    for (const auto &path : {u"bin/pastiva"_s, u"share/applications/com.norvell.Pastiva.desktop"_s,
             u"share/bash-completion/completions/pastiva"_s, u"share/doc/pastiva/changelog.gz"_s,
             u"share/doc/pastiva/copyright"_s, u"share/icons/hicolor/scalable/apps/com.norvell.Pastiva.svg"_s,
             u"share/icons/hicolor/symbolic/apps/com.norvell.Pastiva-symbolic.svg"_s, u"share/man/man1/pastiva.1.gz"_s,
             u"share/metainfo/com.norvell.Pastiva.metainfo.xml"_s,
             QStringLiteral(PASTIVA_INSTALL_LIBDIR "/pastiva/pastiva-desktop.so"),
             QStringLiteral(PASTIVA_INSTALL_LIBDIR "/pastiva/pastiva-network.so"),
             QStringLiteral(PASTIVA_INSTALL_LIBDIR "/pastiva/pastiva-ocr")})
        expected << prefix.mid(1) + u'/' + path;
    // The tray icon's images by name, for StatusNotifierItem hosts to recolour.
    for (const auto *icon : {"clipboard", "paperclip", "pastiva", "scissors"}) {
        // Four images in two looks make eight files; the empty look is the normal icon, as in
        // "tray-clipboard-symbolic" beside "tray-clipboard-paused-symbolic".
        for (const auto *look : {"", "-paused"})
            expected << prefix.mid(1)
                    + u"/share/icons/hicolor/symbolic/apps/com.norvell.Pastiva-tray-%1%2-symbolic.svg"_s.arg(
                        QLatin1StringView(icon), QLatin1StringView(look));
    }
    // The GNOME Shell extension, where the Shell looks for system-wide ones.
    const QString extension = u"share/gnome-shell/extensions/pastiva@norvell.com/"_s;
    for (const auto &path : {u"extension.js"_s, u"logic.js"_s, u"metadata.json"_s, u"icons/clipboard.svg"_s,
             u"icons/paperclip.svg"_s, u"icons/pastiva.svg"_s, u"icons/scissors.svg"_s, u"schemas/gschemas.compiled"_s,
             u"schemas/org.gnome.shell.extensions.pastiva.gschema.xml"_s})
        expected << prefix.mid(1) + u'/' + extension + path;
    // Sorted like files(), so that the comparison fails on a missing or an extra file and not on
    // order.
    expected.sort();
    // Exactly these: nothing under /etc, no autostart entry.
    EXPECT_EQ(files(), expected);
    EXPECT_TRUE(QFileInfo(installed(u"bin/pastiva"_s)).isExecutable());
    // The extension serves only the program it names: the installed one.
    QFile metadata(installed(extension + u"metadata.json"_s));
    ASSERT_TRUE(metadata.open(QIODevice::ReadOnly));
    // The path must be the final one, without the staging folder in front.
    EXPECT_EQ(QJsonDocument::fromJson(metadata.readAll())[u"pastiva-program"_s].toString(), prefix + u"/bin/pastiva"_s);

    const auto entry = installed(u"share/applications/com.norvell.Pastiva.desktop"_s);
    const auto validation = runProgram(u"desktop-file-validate"_s, {entry});
    EXPECT_EQ(validation.status, 0) << validation.out.toStdString();
    // A desktop entry is close enough to an INI file for QSettings: the group "Desktop Entry"
    // becomes the first part of the key.
    QSettings desktop(entry, QSettings::IniFormat);
    EXPECT_TRUE(QFileInfo::exists(installed(
        u"share/icons/hicolor/scalable/apps/%1.svg"_s.arg(desktop.value(u"Desktop Entry/Icon"_s).toString()))));
    // A bare name, found through PATH, so the entry holds under any prefix whose bin folder is on
    // it.
    EXPECT_EQ(desktop.value(u"Desktop Entry/Exec"_s).toString(), u"pastiva"_s);
}

TEST_F(InstalledPastivaTest, TheManualPageCoversEveryCommandAndOptionOfTheHelp)
{
    // Outside a desktop session: no display, no session bus.
    const auto help = pastiva({u"--help"_s});
    ASSERT_EQ(help.status, 0) << help.error.toStdString();
    const auto version = pastiva({u"--version"_s});
    ASSERT_EQ(version.status, 0) << version.error.toStdString();

    // The page's source writes hyphens as \-; turning them back lets "--help" be found as the help
    // prints it.
    auto page = runProgram(u"gzip"_s, {u"-dc"_s, installed(u"share/man/man1/pastiva.1.gz"_s)}).out;
    page.replace(u"\\-"_s, u"-"_s);
    // What follows the first space of the --version output, without its line break, is the version
    // the page's header must carry.
    EXPECT_TRUE(page.contains(u"\"Pastiva "_s + version.out.section(u' ', 1).trimmed() + u'"'))
        << "the page's header names another version than " << version.out.toStdString();
    for (const auto &section : {u".SH COMMANDS"_s, u".SH OPTIONS"_s, u".SH EXIT STATUS"_s, u".SH FILES"_s})
        EXPECT_TRUE(page.contains(section)) << section.toStdString();

    // Each command (the first word of an indented help line) and each option.
    QStringList words;
    // Exactly two spaces, then a letter: lines indented further do not count as commands. Without
    // the multiline option ^ would match just at the start of the whole text.
    static const QRegularExpression command(u"^  ([a-z]+)\\b"_s, QRegularExpression::MultilineOption);
    for (auto it = command.globalMatch(help.out); it.hasNext();)
        words << it.next().captured(1);
    // The lookbehind skips hyphens inside words; otherwise "a-b" would give an option "-b".
    static const QRegularExpression option(u"(?<![\\w-])(-[a-z]|--[a-z-]+)\\b"_s);
    for (auto it = option.globalMatch(help.out); it.hasNext();)
        words << it.next().captured(1);
    words.removeDuplicates();
    // Guards the loop below: if the help's layout changed and the patterns found next to nothing,
    // it would pass without checking much.
    EXPECT_GE(words.size(), 10) << help.out.toStdString();
    // The bounds keep "get" from being found inside "target" or "gets".
    for (const auto &word : words)
        EXPECT_TRUE(page.contains(QRegularExpression(u"(?<![\\w-])"_s + QRegularExpression::escape(word) + u"\\b"_s)))
            << "the manual page does not mention " << word.toStdString();
}

TEST_F(InstalledPastivaTest, StartsOnAnXServerAnswersAndStopsOnSigterm)
{
    pastiva::test::XvfbServer x;
    ASSERT_TRUE(x.isRunning()) << x.error().toStdString();
    pastiva::test::PrivateBus bus;
    // A private display and bus keep the program away from a copy already running in the user's
    // session. The same environment is used below for the client, which has to reach this
    // instance.
    auto environment = bare();
    environment.insert(u"DISPLAY"_s, x.display());
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());

    QProcess program;
    program.setProcessEnvironment(environment);
    // The program's own messages go to the test's output, where they help to explain a failure.
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    pastiva::test::endWithTheTest(program);
    program.start(installed(u"bin/pastiva"_s), {});
    ASSERT_TRUE(program.waitForStarted());
    // A started process is not yet a listening one, so the client is run again until it gets an
    // answer.
    EXPECT_TRUE(waitFor([&] { return pastiva({u"list"_s}, environment).status == 0; }))
        << "the installed program did not answer";

    // Sends SIGTERM on Unix.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(15000));
    // Death by the signal itself would be reported as CrashExit; a normal exit with code 0 shows
    // that the program caught it and shut down.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
