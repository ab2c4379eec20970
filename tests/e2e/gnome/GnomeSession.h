#pragma once

// Programs of a GNOME session under the private headless Shell: the Shell
// itself (GnomeShell), and the other programs tests copy with: wl-copy and
// wl-paste (Wayland), a GTK 4 and a Qt program on Wayland, and an X11 owner
// under Xwayland.
#include "support/GnomeShell.h"
#include "support/PrivateBus.h"
#include "support/ProgramRun.h"
#include "support/TemporaryHome.h"
#include "support/Wait.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pastiva::test {

using namespace Qt::StringLiterals;

// One MIME type of a copy and its bytes.
struct Offered {
    QString mime;
    QByteArray bytes;
};
using Offer = std::vector<Offered>;

class GnomeSession : public testing::Test {
protected:
    explicit GnomeSession(const QStringList &extensions = {})
        : m_shell(extensions)
    {
    }
    ~GnomeSession() override
    {
        for (auto &program : m_programs) {
            program->closeWriteChannel();
            if (!program->waitForFinished(3000))
                program->kill();
            program->waitForFinished(3000);
        }
    }

    void SetUp() override
    {
        if (!m_shell.isInstalled())
            GTEST_SKIP() << m_shell.error().toStdString();
        ASSERT_TRUE(m_shell.isRunning()) << m_shell.error().toStdString();
    }

    // The session's environment, for a program of it (X11 programs take
    // DISPLAY, Wayland ones WAYLAND_DISPLAY; Qt picks by XDG_SESSION_TYPE).
    QProcessEnvironment environment() const
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QT_QPA_PLATFORM"_s); // the test's own is offscreen
        return environment;
    }
    ProgramRun run(const QString &program, const QStringList &arguments, const QByteArray &input = {}) const
    {
        return runProgram(program, arguments, environment(), input);
    }

    QString writeTemporary(const QByteArray &data)
    {
        const auto path = m_home.path() + u"/offered-%1"_s.arg(++m_files);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(data);
        return path;
    }

    // A Wayland program copies `bytes` as `mime` (wl-copy stays behind
    // serving it until the next copy).
    void wlCopy(const QString &mime, const QByteArray &bytes)
    {
        const auto copied = run(u"wl-copy"_s, {u"--type"_s, mime}, bytes);
        ASSERT_EQ(copied.status, 0) << copied.error.toStdString();
    }
    ProgramRun wlPaste(const QStringList &arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(u"wl-paste"_s, arguments);
        process.waitForFinished(15000);
        return {process.exitCode(), QString::fromLatin1(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
    }
    QByteArray wlPasteBytes(const QString &mime) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(u"wl-paste"_s, {u"--no-newline"_s, u"--type"_s, mime});
        process.waitForFinished(15000);
        return process.readAllStandardOutput();
    }

    // A GTK 4 or Qt program on Wayland copies the offer at Ctrl+C in its
    // focused window; with `quit` it quits right after, otherwise it serves
    // the copy until the test ends. Answers once it said it copied.
    enum class Toolkit { gtk, qt };
    QProcess *copyFrom(Toolkit toolkit, const Offer &offer, bool quit = false, const QStringList &options = {})
    {
        QStringList arguments = options;
        if (quit)
            arguments << u"--quit"_s;
        for (const auto &type : offer)
            arguments << type.mime << u'@' + writeTemporary(type.bytes);
        auto &program = *m_programs.emplace_back(std::make_unique<QProcess>());
        auto environment = this->environment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
        environment.insert(u"GDK_BACKEND"_s, u"wayland"_s);
        program.setProcessEnvironment(environment);
        endWithTheTest(program);
        program.setProcessChannelMode(QProcess::SeparateChannels);
        if (toolkit == Toolkit::gtk)
            program.start(QStringLiteral(PASTIVA_TEST_SOURCES "/helpers/gtk_copy.py"), arguments);
        else
            program.start(QStringLiteral(PASTIVA_TEST_HELPERS "/qt_copy"), arguments);
        // Copied as a user does: Ctrl+C in the program's focused window.
        const bool focused = waitFor([&] { return program.state() == QProcess::NotRunning || program.canReadLine(); });
        EXPECT_TRUE(focused && program.readLine().startsWith("focused"))
            << "the program got no focus: " << program.readAllStandardError().toStdString();
        EXPECT_TRUE(m_shell.pressChord({u"Control_L"_s, u"c"_s})) << m_shell.error().toStdString();
        const bool copied = waitFor([&] { return program.state() == QProcess::NotRunning || program.canReadLine(); });
        EXPECT_TRUE(copied && program.readLine().startsWith("copied"))
            << "the program did not copy: " << program.readAllStandardError().toStdString();
        return &program;
    }

    // An X11 program under Xwayland owns the clipboard with these targets
    // (tests/helpers/clipboard_owner's NAME=TEXT arguments) until the test ends.
    QProcess *copyFromX11(const QStringList &targets)
    {
        auto &program = *m_programs.emplace_back(std::make_unique<QProcess>());
        program.setProcessEnvironment(environment());
        endWithTheTest(program);
        program.start(QStringLiteral(PASTIVA_TEST_HELPERS "/clipboard_owner"), targets);
        EXPECT_TRUE(waitFor([&] { return program.canReadLine() || program.state() == QProcess::NotRunning; }));
        EXPECT_TRUE(program.readLine().startsWith("ready")) << program.readAllStandardError().toStdString();
        return &program;
    }

    TemporaryHome m_home;
    GnomeShell m_shell;
    std::vector<std::unique_ptr<QProcess>> m_programs;
    int m_files = 0;
};

} // namespace pastiva::test
