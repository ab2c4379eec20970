#include "core/settings/Defaults.h"

#include "core/settings/Keys.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pastiva;
using namespace Qt::StringLiterals;
using pastiva::test::waitFor;

namespace {

class DefaultsStore : public testing::Test {
protected:
    QString directory() const { return m_root.path() + u"/config/Pastiva"_s; }
    QString file() const { return directory() + u"/defaults.json"_s; }

    void writeFile(const QByteArray &contents)
    {
        QDir().mkpath(directory());
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contents);
    }

    QJsonObject fileContents() const
    {
        QFile f(file());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }

    QTemporaryDir m_root;
};

TEST_F(DefaultsStore, WritesThroughToAPrivateFile)
{
    {
        Defaults defaults(directory());
        EXPECT_EQ(defaults.value(Keys::size), 200);
        EXPECT_FALSE(QFile::exists(file())); // reading never creates the file
        ASSERT_TRUE(defaults.setValue(Keys::size, 50).ok());
        ASSERT_TRUE(defaults.setValue(Keys::popupPosition, PopupPosition::center).ok());
        ASSERT_TRUE(defaults.setValue(Keys::windowSize, QSizeF(500, 700)).ok());
    }
    EXPECT_EQ(fileContents().value(u"historySize"), QJsonValue(50));
    EXPECT_EQ(fileContents().value(u"popupPosition"), QJsonValue(u"center"_s));
    EXPECT_EQ(fileContents().value(u"windowSize"), QJsonValue(u"[500,700]"_s));

    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(file()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(directory()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    Defaults reopened(directory());
    EXPECT_EQ(reopened.value(Keys::size), 50);
    EXPECT_EQ(reopened.value(Keys::popupPosition), PopupPosition::center);
    EXPECT_EQ(reopened.value(Keys::windowSize), QSizeF(500, 700));
}

TEST_F(DefaultsStore, AValueOfTheWrongTypeReadsAsItsDefaultAlone)
{
    writeFile(R"({"historySize": "many", "popupPosition": "nowhere", "highlightMatch": 3,
                  "showFooter": false, "enabledPasteboardTypes": [], "ignoredApps": ["a", "b"]})");
    Defaults defaults(directory());
    EXPECT_EQ(defaults.value(Keys::size), 200);
    EXPECT_EQ(defaults.value(Keys::popupPosition), PopupPosition::cursor);
    EXPECT_EQ(defaults.value(Keys::highlightMatch), HighlightMatch::bold);
    EXPECT_FALSE(defaults.value(Keys::showFooter));
    EXPECT_TRUE(defaults.value(Keys::enabledPasteboardTypes).isEmpty());
    EXPECT_EQ(defaults.value(Keys::ignoredApps), (QStringList{u"a"_s, u"b"_s}));

    // Writing another key keeps every stored value, readable or not.
    ASSERT_TRUE(defaults.setValue(Keys::clearOnQuit, true).ok());
    EXPECT_EQ(fileContents().value(u"historySize"), QJsonValue(u"many"_s));
    EXPECT_EQ(fileContents().value(u"enabledPasteboardTypes"), QJsonValue(QJsonArray()));
}

TEST_F(DefaultsStore, ABrokenFileIsMovedAsideAndTheDefaultsApply)
{
    for (const QByteArray &broken : {QByteArray("{\"historySize\": 5,"), QByteArray("[1, 2]")}) {
        SCOPED_TRACE(broken.toStdString());
        QDir(directory()).removeRecursively();
        writeFile(broken);

        static int warnings = 0;
        warnings = 0;
        const auto previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &) {
            if (type == QtWarningMsg)
                ++warnings;
        });
        Defaults defaults(directory());
        qInstallMessageHandler(previous);

        EXPECT_EQ(warnings, 1);
        EXPECT_EQ(defaults.value(Keys::size), 200);
        EXPECT_FALSE(QFile::exists(file()));
        const auto aside = QDir(directory()).entryList({u"defaults.json.broken-*"_s});
        ASSERT_EQ(aside.size(), 1);
        QFile kept(directory() + u'/' + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), broken); // nothing is lost

        ASSERT_TRUE(defaults.setValue(Keys::size, 7).ok());
        EXPECT_EQ(Defaults(directory()).value(Keys::size), 7);
    }
}

TEST_F(DefaultsStore, ObserversHearTheirKeyOnly)
{
    Defaults defaults(directory());
    QObject context;
    QList<int> sizes;
    int initialCalls = 0;
    defaults.observe(Keys::size, &context, [&](int value) { sizes << value; });
    defaults.observe(
        Keys::showFooter, &context, [&](bool) { ++initialCalls; }, Defaults::Observe::initialAndChanges);
    EXPECT_EQ(initialCalls, 1);

    ASSERT_TRUE(defaults.setValue(Keys::size, 10).ok());
    ASSERT_TRUE(defaults.setValue(Keys::size, 10).ok()); // unchanged: no notification
    ASSERT_TRUE(defaults.setValue(Keys::clearOnQuit, true).ok());
    ASSERT_TRUE(defaults.reset(Keys::size).ok());
    EXPECT_EQ(sizes, (QList<int>{10, 200}));
    EXPECT_EQ(initialCalls, 1);
    EXPECT_FALSE(fileContents().contains(u"historySize"));
}

TEST_F(DefaultsStore, FollowsWritesOfAnotherProcess)
{
    Defaults running(directory());
    ASSERT_TRUE(running.setValue(Keys::showTitle, true).ok());
    QObject context;
    QList<bool> seen;
    running.observe(Keys::ignoreEvents, &context, [&](bool value) { seen << value; });

    // Another store on the same file stands in for `pastiva defaults write`.
    Defaults outside(directory());
    ASSERT_TRUE(outside.setValue(Keys::ignoreEvents, true).ok());
    // The synchronous freshness check sees it before any event is processed...
    EXPECT_TRUE(running.refresh());
    EXPECT_TRUE(running.value(Keys::ignoreEvents));
    EXPECT_FALSE(running.refresh());
    EXPECT_EQ(seen, QList<bool>{true});

    // ...and the directory watch delivers later writes by itself.
    ASSERT_TRUE(outside.setValue(Keys::ignoreEvents, false).ok());
    EXPECT_TRUE(waitFor([&] { return seen.size() == 2; }));
    EXPECT_FALSE(running.value(Keys::ignoreEvents));
    EXPECT_TRUE(running.value(Keys::showTitle));
}

TEST_F(DefaultsStore, TwoProcessesWritingAtOnceKeepEveryChange)
{
    const int count = 60;
    QList<QProcess *> writers;
    for (const auto &prefix : {u"first"_s, u"second"_s}) {
        auto *process = new QProcess;
        process->start(
            QStringLiteral(PASTIVA_TEST_HELPERS "/defaults_writer"), {directory(), prefix, QString::number(count)});
        writers << process;
    }
    for (auto *process : writers) {
        ASSERT_TRUE(process->waitForFinished(60000));
        EXPECT_EQ(process->exitCode(), 0);
        delete process;
    }
    const auto values = fileContents();
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(values.value(u"first"_s + QString::number(i)), QJsonValue(i));
        EXPECT_EQ(values.value(u"second"_s + QString::number(i)), QJsonValue(i));
    }
}

} // namespace
