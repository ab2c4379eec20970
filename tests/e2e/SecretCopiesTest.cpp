// A copy that looks like a secret, made by another program on a real X
// server: not in the history, not in the file, and gone with its owner.
#include "e2e/RunningPastiva.h"
#include "support/Wait.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;
using pastiva::test::waitFor;

namespace {

class SecretCopiesTest : public test::RunningPastiva { };

TEST_F(SecretCopiesTest, ATokenIsNotKeptAndDiesWithItsOwner)
{
    start();
    copy("before the token");
    const QByteArray token = "ghp_Z1y2X3w4V5u6T7s8R9q0P1o2N3m4L5k6J7i8";
    QProcess owner;
    owner.setProcessEnvironment(environment());
    test::endWithTheTest(owner);
    // Quits once the token was read, as xclip -loops 1 does.
    owner.start(QStringLiteral(PASTIVA_TEST_HELPERS "/clipboard_owner"),
        {u"--exit-after"_s, u"UTF8_STRING"_s, u"UTF8_STRING="_s + QString::fromLatin1(token)});
    ASSERT_TRUE(owner.waitForFinished(10000)) << "the token was never read";
    copy("after the token");
    EXPECT_EQ(titles(), (QStringList{u"after the token"_s, u"before the token"_s}));
    EXPECT_EQ(query("SELECT count(*) FROM HistoryItemContent WHERE instr(value, 'ghp_') > 0"), 0);

    // Its owner gone, nothing offers it again: the clipboard holds the next copy
    // or nothing, never the token.
    owner.start(QStringLiteral(PASTIVA_TEST_HELPERS "/clipboard_owner"),
        {u"--exit-after"_s, u"UTF8_STRING"_s, u"UTF8_STRING="_s + QString::fromLatin1(token)});
    ASSERT_TRUE(owner.waitForFinished(10000));
    const auto offered = [&] {
        return run(u"xclip"_s, {u"-o"_s, u"-selection"_s, u"clipboard"_s}).out.contains(u"ghp_"_s);
    };
    EXPECT_FALSE(waitFor(offered, 1500));
}

} // namespace
