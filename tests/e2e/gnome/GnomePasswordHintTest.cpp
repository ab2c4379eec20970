// A password manager's copy under GNOME on Wayland: marked with
// x-kde-passwordManagerHint by a GTK 4 program (which lists the hint but
// cannot serve its value) or a Qt program (which serves it), it is never kept:
// neither while the program runs nor when, after the program quit, GNOME's
// clipboard keeper offers the same text again without the hint.
#include "PastivaOnGnome.h"

namespace pastiva::test {
namespace {

using GnomePasswordHintTest = PastivaOnGnome;

TEST_F(GnomePasswordHintTest, AHintedCopyIsNotKeptWhileItsProgramRunsNorAfterItQuit)
{
    const Offer secret{{u"text/plain;charset=utf-8"_s, "hunter2"}, {u"x-kde-passwordManagerHint"_s, "secret"}};
    const std::vector<std::pair<const char *, Toolkit>> programs{{"GTK 4", Toolkit::gtk}, {"Qt", Toolkit::qt}};
    start();
    int copies = 0;
    for (const auto &[name, toolkit] : programs) {
        for (const bool quit : {false, true}) {
            SCOPED_TRACE(std::string(name) + (quit ? ", quitting" : ", running"));
            auto *program = copyFrom(toolkit, secret, quit);
            if (quit) {
                // Gone, and the keeper's copy of its text on the clipboard.
                ASSERT_TRUE(program->waitForFinished(10000));
                ASSERT_TRUE(waitFor([&] { return wlPasteBytes(u"text/plain;charset=utf-8"_s) == "hunter2"; }));
            }
            // Something else copied after it, recorded: the hinted copy had its
            // chance to be recorded before it.
            const QByteArray after = "after " + QByteArray::number(++copies);
            wlCopy(u"text/plain;charset=utf-8"_s, after);
            ASSERT_TRUE(waitFor([&] { return titles().value(0) == QString::fromUtf8(after); }))
                << titles().join(u", "_s).toStdString();
            EXPECT_FALSE(titles().contains(u"hunter2"_s)) << titles().join(u", "_s).toStdString();
        }
    }
}

} // namespace
} // namespace pastiva::test
