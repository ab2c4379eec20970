// What the program's first threads read while Qt starts.
#include "e2e/RunningPastiva.h"
#include "support/QtPrinting.h"
#include "support/ScopedVariable.h"
#include "support/Wait.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using pastiva::test::waitFor;

namespace {

class EnvironmentAtStartTest : public pastiva::test::RunningPastiva { };

// The database and the keyboard's layout are read on threads started before
// Qt, and Qt's start changes the environment (it takes its start-up
// notification's variable out): those threads must have been handed what
// they need from it before, as an unlocked read races with the change.
TEST_F(EnvironmentAtStartTest, ThreadsStartedBeforeQtReadNoEnvironmentWhileItStarts)
{
    const QString reads = m_home.path() + u"/environment-reads"_s;
    {
        const pastiva::test::ScopedVariable preload("LD_PRELOAD", PASTIVA_TEST_HELPERS "/environment_reads.so");
        // The sanitizers' runtime is then not the first library loaded.
        const QByteArray sanitizer = qgetenv("ASAN_OPTIONS");
        const pastiva::test::ScopedVariable order(
            "ASAN_OPTIONS", (sanitizer.isEmpty() ? ""_ba : sanitizer + ':') + "verify_asan_link_order=0");
        const pastiva::test::ScopedVariable report("PASTIVA_TEST_ENVIRONMENT_READS", QFile::encodeName(reads));
        const pastiva::test::ScopedVariable startup("DESKTOP_STARTUP_ID", "test-start");
        launch();
    }
    ASSERT_TRUE(waitFor([&] { return pastiva({u"list"_s}).status == 0; })) << "Pastiva did not come up";

    QFile file(reads);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the program did not load the reads' recorder";
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Qt changed the environment as the test expects, or the window checked
    // was never closed.
    EXPECT_TRUE(lines.removeOne(u"closed"_s)) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines, QStringList());
}

} // namespace
