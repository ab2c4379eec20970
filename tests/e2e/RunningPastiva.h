#pragma once

// Pastiva as users run it: a separate process on a private X server and
// session bus, copies made by other programs, and everything checked through
// its command line, the clipboard and its database file.
#include "core/storage/Storage.h"
#include "support/DatabaseQuery.h"
#include "support/PrivateBus.h"
#include "support/ProgramRun.h"
#include "support/TemporaryHome.h"
#include "support/Wait.h"
#include "support/XvfbServer.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

namespace pastiva::test {

using namespace Qt::StringLiterals;

class RunningPastiva : public testing::Test {
protected:
    explicit RunningPastiva(XvfbServer::WindowManager windowManager = XvfbServer::WindowManager::none)
        : m_x(windowManager)
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
    }
    ~RunningPastiva() override { stop(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString();
        ASSERT_FALSE(m_bus.address().isEmpty());
    }

    QProcessEnvironment environment() const
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QT_QPA_PLATFORM"_s); // the test's own is offscreen
        return environment;
    }

    void start()
    {
        launch();
        ASSERT_TRUE(waitFor([&] { return pastiva({u"list"_s}).status == 0; })) << "Pastiva did not come up";
    }
    // Starts the program without waiting for it to answer.
    void launch()
    {
        m_pastiva.setProcessEnvironment(environment());
        m_pastiva.setProcessChannelMode(QProcess::ForwardedChannels);
        endWithTheTest(m_pastiva);
        m_pastiva.start(QStringLiteral(PASTIVA_EXECUTABLE), {});
        ASSERT_TRUE(m_pastiva.waitForStarted());
    }
    void stop()
    {
        if (m_pastiva.state() == QProcess::NotRunning)
            return;
        m_pastiva.terminate();
        m_pastiva.waitForFinished(15000);
    }

    ProgramRun pastiva(const QStringList &arguments, const QByteArray &input = {}) const
    {
        return run(QStringLiteral(PASTIVA_EXECUTABLE), arguments, input);
    }
    ProgramRun run(const QString &program, const QStringList &arguments, const QByteArray &input = {}) const
    {
        return runProgram(program, arguments, environment(), input);
    }

    // The desktop as a user drives it, through xdotool.
    void xdotool(const QStringList &arguments) const { run(u"xdotool"_s, arguments); }
    QString activeWindowName() const
    {
        return run(u"xdotool"_s, {u"getactivewindow"_s, u"getwindowname"_s}).out.trimmed();
    }
    // The visible window with this exact title, 0 when none is shown.
    quint32 shownWindow(const QString &title) const
    {
        const auto found = run(u"xdotool"_s,
            {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^%1$"_s.arg(QRegularExpression::escape(title))});
        return found.out.section(u'\n', 0, 0).toUInt();
    }

    // Another program copies, and Pastiva has recorded it once it lists it first.
    void copy(const QByteArray &data, const QString &target = u"UTF8_STRING"_s,
        const std::optional<QString> &shownAs = std::nullopt)
    {
        offer(data, target);
        const auto expected = shownAs.value_or(QString::fromUtf8(data));
        ASSERT_TRUE(waitFor([&] { return firstUnpinnedTitle() == expected; }))
            << "not recorded: " << expected.toStdString();
    }
    // Another program copies, not waited for.
    void offer(const QByteArray &data, const QString &target)
    {
        // xclip stays behind to serve the copy; it ends with the X server.
        QProcess::startDetached(
            u"sh"_s, {u"-c"_s, u"exec xclip -selection clipboard -t \"$0\" -i \"$1\""_s, target, writeTemporary(data)});
    }
    QString writeTemporary(const QByteArray &data)
    {
        const auto path = m_home.path() + u"/copy-%1"_s.arg(++m_copies);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(data);
        return path;
    }
    std::optional<QString> firstUnpinnedTitle() const
    {
        // A pin's chord is Ctrl and its letter; the others' a digit, or none.
        static const QRegularExpression pinChord(uR"(^Ctrl\+\p{L}$)"_s);
        for (const auto &line : pastiva({u"list"_s}).out.split(u'\n', Qt::SkipEmptyParts)) {
            if (!pinChord.match(line.section(u'\t', 1, 1)).hasMatch())
                return line.section(u'\t', 2);
        }
        return std::nullopt;
    }
    QStringList titles() const
    {
        QStringList titles;
        for (const auto &line : pastiva({u"list"_s}).out.split(u'\n', Qt::SkipEmptyParts))
            titles << line.section(u'\t', 2);
        return titles;
    }
    QString database() const { return Storage::urlIn(m_home.dataHome()); }
    qint64 query(const char *sql) const { return queryNumber(database(), sql); }

    TemporaryHome m_home;
    XvfbServer m_x;
    PrivateBus m_bus;
    QProcess m_pastiva;
    int m_copies = 0;
};

} // namespace pastiva::test
