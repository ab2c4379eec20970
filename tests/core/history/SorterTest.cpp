/*
 * Checks that items are sorted by the chosen criterion, largest or newest first, and that the
 * pinned ones then move as a block to the end named by the setting. One list is sorted several
 * times by the same sorter, which follows a setting changed in between.
 */
#include "core/history/Sorter.h"

#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "platform/PasteboardType.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

class SorterTest : public testing::Test {
protected:
    // name, hour of last copy, copies, pin
    HistoryItemPtr item(const QString &name, int hour, int copies = 1, std::optional<QString> pin = {})
    {
        auto item = HistoryItem::create({HistoryItemContent(PasteboardType::string(), name.toUtf8())});
        item->setTitle(name);
        const QDateTime time(QDate(2026, 1, 1), QTime(hour, 0), Qt::UTC);
        item->setLastCopiedAt(time);
        // A later hour means an earlier first copy: hour 8 gives 24 December and hour 13 gives 19
        // December. Sorting by first copy thus reverses the order by last copy.
        item->setFirstCopiedAt(time.addDays(-hour));
        item->setNumberOfCopies(copies);
        item->setPin(std::move(pin));
        return item;
    }
    QStringList titles(const QList<HistoryItemPtr> &items)
    {
        QStringList titles;
        for (const auto &item : items)
            titles << item->title();
        return titles;
    }

    QTemporaryDir m_directory;
    // Declaration order matters: the directory must exist before the settings take its path, and
    // the sorter is built on the settings.
    Defaults m_defaults{m_directory.path()};
    Sorter m_sorter{m_defaults};
};

TEST_F(SorterTest, OrdersByCriterionThenMovesThePinnedBlock)
{
    // b and c tie at five copies, the pinned three at one, so the sort by copies also shows how
    // ties are kept.
    const QList<HistoryItemPtr> items{item(u"a"_s, 9), item(u"p10"_s, 10, 1, u"x"_s), item(u"b"_s, 13, 5),
        item(u"p12"_s, 12, 1, u"b"_s), item(u"p11"_s, 11, 1, u"c"_s), item(u"c"_s, 8, 5)};
    EXPECT_EQ(titles(m_sorter.sort(items, Sorter::By::lastCopiedAt)),
        (QStringList{u"p12"_s, u"p11"_s, u"p10"_s, u"b"_s, u"a"_s, u"c"_s}));
    ASSERT_TRUE(m_defaults.setValue(Keys::pinTo, PinsPosition::bottom).ok());
    EXPECT_EQ(titles(m_sorter.sort(items, Sorter::By::lastCopiedAt)),
        (QStringList{u"b"_s, u"a"_s, u"c"_s, u"p12"_s, u"p11"_s, u"p10"_s}));
    // Equal criteria keep the caller's order: the new item passed first lands first.
    EXPECT_EQ(titles(m_sorter.sort(items, Sorter::By::numberOfCopies)),
        (QStringList{u"b"_s, u"c"_s, u"a"_s, u"p10"_s, u"p12"_s, u"p11"_s}));
    EXPECT_EQ(titles(m_sorter.sort(items, Sorter::By::firstCopiedAt)),
        (QStringList{u"c"_s, u"a"_s, u"b"_s, u"p10"_s, u"p11"_s, u"p12"_s}));
    EXPECT_TRUE(m_sorter.sort({}, Sorter::By::lastCopiedAt).isEmpty());
}

} // namespace
