/*
 * Runs the real program's defaults command against a settings folder of the test's own and checks
 * what it prints, its exit status and the bytes of defaults.json. Each step is a new process, so a
 * value passes from a write to a read only through that file. Written values must come back in
 * their key's type, and a refused write, or one onto a file that cannot be parsed, must leave the
 * file as it was.
 */
#include "support/ProgramRun.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DefaultsCommandTest : public testing::Test {
protected:
    static pastiva::test::ProgramRun pastiva(const QStringList &arguments)
    {
        return pastiva::test::runProgram(QStringLiteral(PASTIVA_EXECUTABLE), arguments);
    }
    QByteArray settingsFile() const
    {
        QFile file(m_home.configHome() + u"/Pastiva/defaults.json"_s);
        // A file that is not there reads as empty, so a test that compares before and after writes
        // something first.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // New for each test, so no test sees another's settings.
    pastiva::test::TemporaryHome m_home;
};

TEST_F(DefaultsCommandTest, ReadsWritesAndDeletesInTheKeysType)
{
    struct Case {
        QString key, value, readBack;
    };
    const Case cases[] = {
        {u"ignoreEvents"_s, u"true"_s, u"true"_s},
        {u"historySize"_s, u"5000"_s, u"5000"_s}, // more than the settings window offers
        {u"historySize"_s, u"50"_s, u"50"_s},
        {u"size"_s, u"60"_s, u"60"_s},
        {u"clipboardCheckInterval"_s, u"0.25"_s, u"0.25"_s},
        {u"popupPosition"_s, u"center"_s, u"center"_s},
        {u"windowSize"_s, u"[500, 700]"_s, u"[500,700]"_s},
        {u"ignoredApps"_s, uR"(["org.keepassxc.KeePassXC"])"_s, uR"(["org.keepassxc.KeePassXC"])"_s},
        {u"migrations"_s, uR"({"2024-07-01-version-2": true})"_s, uR"({"2024-07-01-version-2":true})"_s},
        {u"pin"_s, uR"({"keyCode": 32, "modifiers": 524288})"_s, uR"({"keyCode":32,"modifiers":524288})"_s},
    };
    // The order counts for historySize: it is written as 5000, then 50, and last as 60 under its
    // other name, size. JSON values come back compact, [500, 700] as [500,700].
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        const auto write = pastiva({u"defaults"_s, u"write"_s, c.key, c.value});
        EXPECT_EQ(write.status, 0) << write.error.toStdString();
        EXPECT_EQ(pastiva({u"defaults"_s, u"read"_s, c.key}).out, c.readBack + u'\n');
    }
    EXPECT_TRUE(pastiva({u"defaults"_s, u"read"_s}).out.contains(uR"("historySize": 60)"_s));

    // Deleting takes the entry out of the file rather than writing the default into it; the 200
    // read next is the built-in value.
    EXPECT_EQ(pastiva({u"defaults"_s, u"delete"_s, u"historySize"_s}).status, 0);
    EXPECT_EQ(pastiva({u"defaults"_s, u"read"_s, u"historySize"_s}).out, u"200\n"_s);
    EXPECT_FALSE(settingsFile().contains("historySize"));
}

TEST_F(DefaultsCommandTest, RefusesUnknownKeysAndWrongTypesWithoutWriting)
{
    ASSERT_EQ(pastiva({u"defaults"_s, u"write"_s, u"showFooter"_s, u"false"_s}).status, 0);
    const auto before = settingsFile();

    const QStringList refused[] = {
        {u"write"_s, u"noSuchKey"_s, u"1"_s},
        {u"write"_s, u"ignoreEvents"_s, u"yes"_s},
        {u"write"_s, u"historySize"_s, u"2.5"_s},
        {u"write"_s, u"popupPosition"_s, u"nowhere"_s},
        {u"write"_s, u"windowSize"_s, u"[1]"_s},
        {u"write"_s, u"ignoredApps"_s, u"[1, 2]"_s},
        // Out of range: a history of -5 would delete every item at the next copy.
        {u"write"_s, u"historySize"_s, u"-5"_s},
        {u"write"_s, u"historySize"_s, u"0"_s},
        {u"write"_s, u"windowSize"_s, u"[1e9,-1e9]"_s},
        {u"write"_s, u"clipboardCheckInterval"_s, u"0"_s},
        // A plain key or Shift and a letter would be taken from typing; a
        // press of pin's chord would also delete.
        {u"write"_s, u"popup"_s, uR"({"keyCode": 38, "modifiers": 0})"_s},
        {u"write"_s, u"popup"_s, uR"({"keyCode": 38, "modifiers": 131072})"_s},
        {u"write"_s, u"delete"_s, uR"({"keyCode": 33, "modifiers": 524288})"_s},
        // One invalid pattern would leave the others without effect.
        {u"write"_s, u"ignoreRegexp"_s, uR"(["(unclosed","secret"])"_s},
        {u"delete"_s, u"noSuchKey"_s},
        {u"read"_s, u"noSuchKey"_s},
    };
    // The entries lack the command's first word, which is added here. Only a status other than 0
    // and some message are asked for; the exact words are checked below for a few.
    for (const auto &arguments : refused) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const auto run = pastiva(QStringList{u"defaults"_s} + arguments);
        EXPECT_NE(run.status, 0);
        EXPECT_FALSE(run.error.isEmpty());
    }
    EXPECT_TRUE(pastiva({u"defaults"_s, u"write"_s, u"ignoreEvents"_s, u"yes"_s})
                    .error.contains(u"expected boolean (true or false)"_s));
    // Named as in the file, whichever name was typed.
    EXPECT_EQ(pastiva({u"defaults"_s, u"write"_s, u"size"_s, u"-5"_s}).error,
        uR"(pastiva: "-5" is not a valid value for historySize (must be at least 1))"_s + u'\n');
    // No Delete shortcut has been written in this test, so the clash is with the built-in one.
    EXPECT_TRUE(pastiva({u"defaults"_s, u"write"_s, u"pin"_s, uR"({"keyCode": 22, "modifiers": 524288})"_s})
                    .error.contains(u"(is already the Delete shortcut)"_s));
    // The reason is given by ICU's own name for the error, here a parenthesis that is never
    // closed.
    EXPECT_TRUE(pastiva({u"defaults"_s, u"write"_s, u"ignoreRegexp"_s, uR"(["(unclosed"])"_s})
                    .error.contains(u"U_REGEX_MISMATCHED_PAREN"_s));
    EXPECT_EQ(settingsFile(), before);
    EXPECT_EQ(pastiva({u"defaults"_s, u"frobnicate"_s}).status, 2);
}

TEST_F(DefaultsCommandTest, LeavesABrokenSettingsFileForTheUserToMend)
{
    // The doubled comma makes this invalid JSON, though a person can still see both settings in
    // it.
    const QByteArray broken = R"({"ignoredApps": ["org.keepassxc.KeePassXC"],, "ignoreRegexp": ["secret"]})";
    QDir().mkpath(m_home.configHome() + u"/Pastiva"_s);
    QFile file(m_home.configHome() + u"/Pastiva/defaults.json"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(broken);
    file.close();

    // The value itself is valid, so the refusal is due to the file.
    const auto write = pastiva({u"defaults"_s, u"write"_s, u"windowSize"_s, u"[400,600]"_s});
    EXPECT_EQ(write.status, 1);
    EXPECT_TRUE(write.error.contains(u"is broken"_s)) << write.error.toStdString();
    EXPECT_EQ(settingsFile(), broken);
    // Nor was the file set aside under another name.
    EXPECT_EQ(QDir(m_home.configHome() + u"/Pastiva"_s).entryList({u"defaults.json.broken-*"_s}), QStringList());
}

} // namespace
