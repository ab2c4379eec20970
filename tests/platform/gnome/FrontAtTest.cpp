/*
 * Checks which focus change counts as being in front at a given moment, from a short history
 * ordered oldest first. A table of moments runs against one shared history, and a last check
 * covers a history that holds nothing but our own window.
 */
#include "platform/gnome/FocusChange.h"

#include <gtest/gtest.h>

using namespace pastiva;
using namespace pastiva::gnome;
using namespace Qt::StringLiterals;

namespace {

constexpr quint32 ownPid = 500;

// Sets just the fields these cases depend on; the application ids and the class instance stay
// empty.
FocusChange change(qint64 moment, const QString &wmClass, quint32 pid)
{
    return {moment, {}, {}, wmClass, {}, pid};
}

} // namespace

TEST(FrontAtTest, TakesTheChangeInForceAtTheMomentWithOurOwnWindowsStandingForTheOneBefore)
{
    const QList<FocusChange> changes{
        change(100, u"editor"_s, 10),
        change(200, u"keepass"_s, 20),
        change(300, u"Pastiva"_s, ownPid),
        change(400, u"terminal"_s, 30),
    };
    struct Case {
        const char *what;
        qint64 moment;
        std::optional<QString> expected;
    };
    // At 350 the latest change is the one at 300, but its pid is 500, our own, so the answer steps
    // back to "keepass" at 200. At 50 nothing has happened yet, so there is no answer.
    const Case cases[]{
        {"before every known change", 50, std::nullopt},
        {"at a change's own moment", 200, u"keepass"_s},
        // The copy reached us before the report of a later change: the
        // change made after it does not count.
        {"between two changes", 250, u"keepass"_s},
        {"while our popup has the keyboard", 350, u"keepass"_s},
        {"after the last", 900, u"terminal"_s},
    };
    for (const auto &c : cases) {
        const auto front = frontAt(changes, c.moment, ownPid);
        EXPECT_EQ(front ? std::optional(front->wmClass) : std::nullopt, c.expected) << c.what;
    }
    EXPECT_FALSE(frontAt({change(100, u"Pastiva"_s, ownPid)}, 200, ownPid)) << "only our own window was in front";
}
