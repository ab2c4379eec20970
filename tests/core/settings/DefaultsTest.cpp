#include "core/settings/Defaults.h"

#include "core/settings/Keys.h"
#include "support/QtPrinting.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

using namespace pastiva;
using namespace Qt::StringLiterals;
using pastiva::test::waitFor;

namespace {

class DefaultsTest : public testing::Test {
protected:
    QString directory() const { return m_root.path() + u"/config/Pastiva"_s; }
    QString file() const { return directory() + u"/defaults.json"_s; }

    // Replaces the file in place, as a plain editor would. A failed assertion here only leaves
    // this helper; the calling test goes on.
    void writeFile(const QByteArray &contents)
    {
        // QFile does not create parent directories, so the path has to exist before the open.
        QDir().mkpath(directory());
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contents);
    }

    // A file that cannot be opened and one that holds no JSON object both give an empty object. A
    // missing key then reads as undefined, which equals none of the expected values.
    QJsonObject fileContents() const
    {
        QFile f(file());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }

    QTemporaryDir m_root;
};

TEST_F(DefaultsTest, WritesThroughToAPrivateFile)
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

TEST_F(DefaultsTest, AValueOfTheWrongTypeReadsAsItsDefaultAlone)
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

// A valid object far larger than settings ever are, which reading and
// parsing at every change would cost the program hundreds of megabytes.
QByteArray oversized()
{
    return R"({"historySize": 60, "padding": ")" + QByteArray(1024 * 1024, 'x') + R"("})";
}

TEST_F(DefaultsTest, ABrokenFileIsMovedAsideAndTheDefaultsApply)
{
    for (const QByteArray &broken : {QByteArray("{\"historySize\": 5,"), QByteArray("[1, 2]"), oversized()}) {
        SCOPED_TRACE(broken.left(40).toStdString());
        QDir(directory()).removeRecursively();
        writeFile(broken);

        static QStringList warnings;
        warnings.clear();
        const auto previous
            = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
                  if (type == QtWarningMsg)
                      warnings << text;
              });
        Defaults defaults(directory());
        qInstallMessageHandler(previous);

        ASSERT_EQ(warnings.size(), 1);
        EXPECT_EQ(defaults.value(Keys::size), 200);
        EXPECT_FALSE(QFile::exists(file()));
        const auto aside = QDir(directory()).entryList({u"defaults.json.broken-*"_s});
        ASSERT_EQ(aside.size(), 1);
        QFile kept(directory() + u'/' + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), broken); // nothing is lost
        EXPECT_TRUE(warnings.first().contains(u"Your settings are now in "_s + kept.fileName()))
            << warnings.first().toStdString();

        ASSERT_TRUE(defaults.setValue(Keys::size, 7).ok());
        EXPECT_EQ(Defaults(directory()).value(Keys::size), 7);
    }
}

TEST_F(DefaultsTest, AWriteOverABrokenFileKeepsTheValuesInUse)
{
    // An editor saving half a file, or a stray comma; or a file grown huge.
    for (const QByteArray &broken :
        {QByteArray(R"({"ignoredApps": ["org.keepassxc.KeePassXC"],, "historySize": 60})"), oversized()}) {
        SCOPED_TRACE(broken.left(40).toStdString());
        QDir(directory()).removeRecursively();
        writeFile(R"({"ignoredApps": ["org.keepassxc.KeePassXC"], "ignoreRegexp": ["secret"], "historySize": 50})");
        Defaults running(directory());
        writeFile(broken);
        EXPECT_FALSE(running.refresh());
        EXPECT_EQ(running.value(Keys::size), 50);

        // The program clearing ignoreOnlyNextEvent, the popup saving its size.
        ASSERT_TRUE(running.setValue(Keys::windowSize, QSizeF(400, 600)).ok());
        const auto values = fileContents();
        EXPECT_EQ(values.value(u"ignoredApps"), QJsonValue(QJsonArray{u"org.keepassxc.KeePassXC"_s}));
        EXPECT_EQ(values.value(u"ignoreRegexp"), QJsonValue(QJsonArray{u"secret"_s}));
        EXPECT_EQ(values.value(u"historySize"), QJsonValue(50));
        EXPECT_EQ(values.value(u"windowSize"), QJsonValue(u"[400,600]"_s));
        const auto aside = QDir(directory()).entryList({u"defaults.json.broken-*"_s});
        ASSERT_EQ(aside.size(), 1);
        QFile kept(directory() + u'/' + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), broken);
    }
}

TEST_F(DefaultsTest, AWriterThatKeptABrokenFileRefusesToReplaceIt)
{
    const QByteArray broken = R"({"ignoredApps": ["org.keepassxc.KeePassXC"],})";
    writeFile(broken);
    Defaults oneOff(directory(), Defaults::BrokenFile::keep);
    EXPECT_EQ(oneOff.value(Keys::size), 200);
    const auto result = oneOff.setValue(Keys::windowSize, QSizeF(400, 600));
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.error.contains(file())) << result.error.toStdString();
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), broken);
    EXPECT_TRUE(QDir(directory()).entryList({u"defaults.json.broken-*"_s}).isEmpty());
}

TEST_F(DefaultsTest, SaysOnceWhichStoredValueIsIgnoredAndWhy)
{
    writeFile(R"({"ignoredApps": "org.keepassxc.KeePassXC", "historySize": -5, "windowSize": "[1e9,-1e9]",
                  "clipboardCheckInterval": 0, "showFooter": false})");
    static QStringList warnings;
    warnings.clear();
    const auto previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtWarningMsg)
            warnings << text;
    });
    Defaults defaults(directory());
    EXPECT_EQ(defaults.value(Keys::ignoredApps), QStringList());
    EXPECT_EQ(defaults.value(Keys::size), 200);
    EXPECT_EQ(defaults.value(Keys::windowSize), QSizeF(450, 800));
    EXPECT_EQ(defaults.value(Keys::clipboardCheckInterval), 0.5);
    EXPECT_FALSE(defaults.value(Keys::showFooter));
    const auto atStart = warnings;
    // Another writer changes an unrelated key: nothing is said again.
    writeFile(R"({"ignoredApps": "org.keepassxc.KeePassXC", "historySize": -5, "windowSize": "[1e9,-1e9]",
                  "clipboardCheckInterval": 0, "showFooter": false, "showTitle": false})");
    EXPECT_TRUE(defaults.refresh());
    qInstallMessageHandler(previous);

    EXPECT_EQ(warnings, atStart);
    ASSERT_EQ(atStart.size(), 4) << atStart.join(u'\n').toStdString();
    for (const auto &[name, why] : {std::pair{u"ignoredApps"_s, u"expected JSON list of strings"_s},
             std::pair{u"historySize"_s, u"must be at least 1"_s}, std::pair{u"windowSize"_s, u"greater than 0"_s},
             std::pair{u"clipboardCheckInterval"_s, u"greater than 0"_s}}) {
        EXPECT_TRUE(std::any_of(atStart.begin(), atStart.end(), [&](const QString &line) {
            return line.contains(u' ' + name + u' ') && line.contains(why);
        })) << name.toStdString();
    }
    // The log names the setting, never its value.
    EXPECT_FALSE(atStart.join(u' ').contains(u"keepassxc"_s));
}

TEST_F(DefaultsTest, NoTwoNamedShortcutsShareAChord)
{
    Defaults defaults(directory());
    const auto pin = Keys::pinShortcut.defaultValue(); // Alt+P
    const auto remove = Keys::deleteShortcut.defaultValue(); // Alt+Backspace
    const HotkeyShortcut ctrlK{45, EventModifier::ctrl};
    const struct {
        const Key<OptionalShortcut> &key;
        OptionalShortcut value;
        QString refusal;
    } writes[] = {
        {Keys::pinShortcut, remove, u"is already the Delete shortcut"_s},
        {Keys::popupShortcut, pin, u"is already the Pin shortcut"_s},
        // The same chord with a lock on is the same chord.
        {Keys::popupShortcut, HotkeyShortcut{pin->keyCode, pin->modifiers | EventModifier::capsLock},
            u"is already the Pin shortcut"_s},
        {Keys::pinShortcut, ctrlK, {}},
        // Pin gave Alt+P up: it is free for the popup now.
        {Keys::popupShortcut, pin, {}}, {Keys::deleteShortcut, ctrlK, u"is already the Pin shortcut"_s},
        {Keys::deleteShortcut, OptionalShortcut(), {}}, {Keys::pinShortcut, remove, {}}, // delete has none now
        {Keys::pinShortcut, remove, {}}, // its own chord again
    };
    for (const auto &w : writes) {
        SCOPED_TRACE(w.key.storedName().toStdString() + ' ' + std::to_string(w.value ? w.value->keyCode : 0));
        const auto before = defaults.value(w.key);
        EXPECT_EQ(defaults.setValue(w.key, w.value).error, w.refusal);
        EXPECT_EQ(defaults.value(w.key), w.refusal.isEmpty() ? w.value : before);
    }
}

TEST_F(DefaultsTest, ObserversHearTheirKeyOnly)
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

TEST_F(DefaultsTest, FollowsWritesOfAnotherProcess)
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

TEST_F(DefaultsTest, TwoProcessesWritingAtOnceKeepEveryChange)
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
