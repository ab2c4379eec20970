/*
 * Checks the order in which pinned items are listed and the letters an item can be moved to. The
 * tests copy texts, pin some of them by title and then ask a PinnedItems that is built anew for
 * each question, so an answer reflects the history and settings as they are at that moment.
 */
#include "core/history/PinnedItems.h"

#include "support/HistoryFixture.h"

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

class PinnedItemsTest : public test::HistoryFixture {
protected:
    PinnedItems pins() { return PinnedItems(history(), defaults(), m_mapper); }
    // Dereferences the lookup unchecked, so the title must belong to an item that was copied
    // before.
    HistoryItem &itemOf(const QString &title) { return *byTitle(title)->item(); }
};

TEST_F(PinnedItemsTest, AreInTheOrderOfTheirFirstCopy)
{
    for (const auto *text : {"a", "b", "c", "unpinned"})
        copy(text);
    for (const auto &title : {u"a"_s, u"b"_s, u"c"_s})
        pin(title);
    // Neither the history's order (newest first) nor the last copy's.
    const auto base = QDateTime::currentDateTimeUtc();
    // Here a has the earliest first copy but the latest last copy, so sorting by last copy would
    // give b, c, a and fail.
    const struct {
        QString title;
        int first, last;
    } times[] = {{u"a"_s, 1, 9}, {u"b"_s, 2, 3}, {u"c"_s, 3, 4}};
    for (const auto &t : times) {
        itemOf(t.title).setFirstCopiedAt(base.addSecs(t.first));
        itemOf(t.title).setLastCopiedAt(base.addSecs(t.last));
    }

    QStringList titles;
    for (const auto &item : pins().inOrder())
        titles << item->title();
    EXPECT_EQ(titles, QStringList({u"a"_s, u"b"_s, u"c"_s}));
}

TEST_F(PinnedItemsTest, OfferTheirOwnLetterAndTheFreeOnesAndTakeOnlyThose)
{
    copy("alpha");
    copy("beta");
    copy("unpinned");
    pin(u"alpha"_s);
    pin(u"beta"_s);
    auto &alpha = itemOf(u"alpha"_s);
    const auto own = *alpha.pin();
    const auto taken = *itemOf(u"beta"_s).pin();

    // Every letter but a, q, v, w, z and the pin shortcut's p, sorted.
    QStringList expected;
    // The item's own letter stays on offer and beta's is dropped, which leaves 19 of these 20.
    for (const auto letter : u"bcdefghijklmnorstuxy"_s) {
        if (QString(letter) != taken)
            expected << QString(letter);
    }
    EXPECT_EQ(pins().choices(alpha), expected);
    EXPECT_TRUE(pins().choices(itemOf(u"unpinned"_s)).isEmpty());

    const auto free = expected.first() == own ? expected.last() : expected.first();
    // The accepted change comes last because the refused rows compare with the letter alpha began
    // with.
    const struct {
        QString letter;
        bool changes;
    } cases[] = {{own, false}, {taken, false}, {u"a"_s, false}, {u"p"_s, false}, {QString(), false}, {free, true}};
    for (const auto &c : cases) {
        EXPECT_EQ(pins().changePin(alpha, c.letter), c.changes) << c.letter.toStdString();
        EXPECT_EQ(alpha.pin(), c.changes ? free : own) << c.letter.toStdString();
    }
    // The letter let go is free for the others.
    EXPECT_TRUE(pins().choices(itemOf(u"beta"_s)).contains(own));
    EXPECT_FALSE(pins().choices(itemOf(u"beta"_s)).contains(free));
}

} // namespace
