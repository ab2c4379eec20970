/*
 * Checks that unpinned items last copied longer ago than the set number of days leave both the
 * list and the database, and that a jump of the wall clock alone removes nothing. Two clocks are
 * moved separately: `m_calendar` gives the date that ages are measured against, `m_clock` fires
 * the repeated check. The calendar therefore has to move first, since advancing `m_clock` by the
 * interval runs the check at once.
 */
#include "core/history/HistoryExpiry.h"

#include "support/DatabaseQuery.h"
#include "support/FakeClock.h"
#include "support/HistoryFixture.h"

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class HistoryExpiryTest : public test::HistoryFixture {
protected:
    // The items as if copied `age` ago.
    void age(const QString &title, std::chrono::hours age)
    {
        for (const auto &decorator : history().all()) {
            if (decorator->item()->title() == title)
                decorator->item()->setLastCopiedAt(m_calendar.now().addSecs(-std::chrono::seconds(age).count()));
        }
    }

    test::FakeClock m_calendar;
    // Must stay declared after `m_calendar`, which its constructor takes: members are initialised
    // in the order of declaration.
    HistoryExpiry m_expiry{history(), defaults(), m_clock, m_calendar};
};

TEST_F(HistoryExpiryTest, ForgetsUnpinnedItemsNotCopiedForTheDaysSetAndNeverPins)
{
    for (const char *text : {"old", "old pinned", "recent", "new"})
        copy(text);
    pin(u"old pinned"_s);
    age(u"old"_s, 24h * 8);
    age(u"old pinned"_s, 24h * 400);
    age(u"recent"_s, 24h * 6);
    EXPECT_EQ(m_expiry.apply(), 0) << "off by default";

    ASSERT_TRUE(defaults().setValue(Keys::forgetAfterDays, 7).ok());
    m_expiry.start(); // at start
    EXPECT_EQ(titles(history().all()), (QStringList{u"old pinned"_s, u"new"_s, u"recent"_s}));
    EXPECT_EQ(test::queryNumber(Storage::urlIn(m_home.dataHome()), "SELECT count(*) FROM HistoryItem"), 3);

    // Every hour after.
    m_calendar.advance(25h);
    // "recent" was 6 days old, 144 hours; 25 more make 169, just past the limit of 7 days, or 168
    // hours.
    m_clock.advance(HistoryExpiry::interval);
    EXPECT_EQ(titles(history().all()), (QStringList{u"old pinned"_s, u"new"_s}));
}

TEST_F(HistoryExpiryTest, AClockSteppedForwardDeletesNothing)
{
    ASSERT_TRUE(defaults().setValue(Keys::forgetAfterDays, 7).ok());
    copy("a");
    copy("b");
    m_expiry.start();
    m_calendar.advance(1h);
    m_calendar.step(24h * 365); // a wrong time from the network
    m_clock.advance(HistoryExpiry::interval);
    EXPECT_EQ(history().all().size(), 2);
    // Put right again, and a week passes for real: then they go.
    m_calendar.step(-24h * 365);
    m_clock.advance(HistoryExpiry::interval);
    EXPECT_EQ(history().all().size(), 2);
    // Unlike `step`, `advance` stands for time that really passes: 8 days put both items over the
    // limit of 7.
    m_calendar.advance(24h * 8);
    m_clock.advance(HistoryExpiry::interval);
    EXPECT_EQ(history().all().size(), 0);
}

} // namespace
