// Copies that their owner takes back (a password manager emptying the
// clipboard, or putting back what was there) leave the history and the file;
// other copies stay.
#include "e2e/RunningPastiva.h"
#include "support/Wait.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;
using pastiva::test::waitFor;

namespace {

class TakenBackCopiesTest : public test::RunningPastiva {
protected:
    // The copy's text anywhere in the history file: titles or contents.
    qint64 storedCopiesOf(const QString &text) const
    {
        const auto quoted = QString(text).replace(u"'"_s, u"''"_s);
        return test::queryNumber(database(),
                   u"SELECT count(*) FROM HistoryItemContent WHERE instr(CAST(value AS TEXT), '%1') > 0"_s.arg(quoted)
                       .toUtf8()
                       .constData())
            + test::queryNumber(database(),
                u"SELECT count(*) FROM HistoryItem WHERE instr(title, '%1') > 0"_s.arg(quoted).toUtf8().constData());
    }
    QString clipboardText() const { return run(u"xclip"_s, {u"-o"_s, u"-selection"_s, u"clipboard"_s}).out; }
};

// Debian's pass, as its users run it: `pass -c` copies the password with
// xclip and, PASSWORD_STORE_CLIP_TIME seconds later, puts back what was on
// the clipboard before, with another xclip.
TEST_F(TakenBackCopiesTest, APasswordFromPassIsForgottenWhenPassPutsBackTheCopyBefore)
{
    const QString gnupg = m_home.path() + u"/gnupg"_s;
    ASSERT_TRUE(QDir().mkpath(gnupg));
    ASSERT_TRUE(QFile::setPermissions(gnupg, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    auto environment = this->environment();
    environment.insert(u"GNUPGHOME"_s, gnupg);
    environment.insert(u"PASSWORD_STORE_DIR"_s, m_home.path() + u"/password-store"_s);
    environment.insert(u"PASSWORD_STORE_CLIP_TIME"_s, u"6"_s);
    const auto tool = [&](const QString &program, const QStringList &arguments, const QByteArray &input = {}) {
        const auto result = test::runProgram(program, arguments, environment, input);
        EXPECT_EQ(result.status, 0) << program.toStdString() << ": " << result.error.toStdString();
        return result;
    };
    // A throwaway key without a passphrase, in the test's own home.
    tool(u"gpg"_s,
        {u"--batch"_s, u"--pinentry-mode"_s, u"loopback"_s, u"--passphrase"_s, u""_s, u"--quick-gen-key"_s,
            u"Pastiva Test <pastiva-test@example.invalid>"_s, u"default"_s, u"default"_s, u"never"_s});
    tool(u"pass"_s, {u"init"_s, u"pastiva-test@example.invalid"_s});
    const QString password = u"correct horse battery staple"_s;
    tool(u"pass"_s, {u"insert"_s, u"--multiline"_s, u"web/example"_s}, password.toUtf8() + '\n');

    start();
    copy("the copy before the password");
    tool(u"pass"_s, {u"-c"_s, u"web/example"_s});
    ASSERT_TRUE(waitFor([&] { return titles().contains(password); })) << "the password was not recorded";
    ASSERT_TRUE(waitFor([&] { return !titles().contains(password); }, 20000)) << "still kept after pass took it back";
    EXPECT_EQ(firstUnpinnedTitle(), u"the copy before the password"_s);
    EXPECT_EQ(titles().size(), 1); // the copy put back merged into the one it had been
    EXPECT_EQ(storedCopiesOf(password), 0);
    EXPECT_EQ(clipboardText(), u"the copy before the password"_s);

    // Copies of a person, one after another, all stay.
    copy("an ordinary copy");
    copy("a new copy after it");
    EXPECT_EQ(
        titles(), (QStringList{u"a new copy after it"_s, u"an ordinary copy"_s, u"the copy before the password"_s}));

    test::runProgram(u"gpgconf"_s, {u"--kill"_s, u"gpg-agent"_s}, environment);
}

// An owner that empties the clipboard it had taken: its copy goes, and it is
// not offered again once the owner has quit.
TEST_F(TakenBackCopiesTest, ACopyWhoseOwnerEmptiesTheClipboardIsForgottenAndNotOfferedAgain)
{
    start();
    copy("kept before");
    QProcess owner;
    owner.setProcessEnvironment(environment());
    test::endWithTheTest(owner);
    const QString secret = u"the pin is 2718 for the door"_s;
    owner.start(QStringLiteral(PASTIVA_TEST_HELPERS "/clipboard_owner"),
        {u"--clear-after"_s, u"2000"_s, u"UTF8_STRING="_s + secret});
    ASSERT_TRUE(owner.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return titles().contains(secret); })) << "the copy was not recorded";
    ASSERT_TRUE(owner.waitForFinished(10000));
    EXPECT_TRUE(owner.readAllStandardOutput().contains("emptied"));
    ASSERT_TRUE(waitFor([&] { return !titles().contains(secret); }));
    EXPECT_EQ(titles(), QStringList{u"kept before"_s});
    EXPECT_EQ(storedCopiesOf(secret), 0);
    EXPECT_EQ(clipboardText(), QString()); // nothing of it offered again
}

} // namespace
