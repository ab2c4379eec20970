// The program's start, before it has a desktop to work on.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ApplicationTest, SaysWhyItCannotStartWithoutADisplay)
{
    QProcess process;
    auto environment = QProcessEnvironment::systemEnvironment();
    // Only the child's copy is changed. QT_QPA_PLATFORM goes too, since a platform set there, such
    // as offscreen, would let Qt start with no display.
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PASTIVA_EXECUTABLE), {});
    // A timeout ends the test here, before an exit code is read.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 4);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(u"DISPLAY is not set"_s));
}

} // namespace
