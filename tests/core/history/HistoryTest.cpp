#include "core/settings/Keys.h"
#include "platform/PasteboardType.h"
#include "support/DatabaseQuery.h"
#include "support/HistoryFixture.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace pastiva;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The random-operation cases take one order and one place for the pins each.
struct OrderCase {
    SorterBy by;
    PinsPosition pinTo;
};

class HistoryTest : public test::HistoryFixture, public testing::WithParamInterface<OrderCase> { };

using test::item;

TEST_F(HistoryTest, KeepsItsSizeWithoutCountingPins)
{
    ASSERT_TRUE(defaults().setValue(Keys::size, 3).ok());
    for (const char *text : {"a", "b", "c"})
        copy(text);
    copy("d");
    EXPECT_EQ(titles(history().all()), (QStringList{u"d"_s, u"c"_s, u"b"_s}));
    EXPECT_EQ(m_storage->mainContext().count(), 3);

    pin(u"b"_s);
    pin(u"c"_s);
    copy("e");
    copy("f");
    EXPECT_EQ(history().all().size(), 5);
    EXPECT_EQ(history().pinnedItems().size(), 2);
    EXPECT_EQ(titles(history().unpinnedItems()), (QStringList{u"f"_s, u"e"_s, u"d"_s}));

    ASSERT_TRUE(defaults().setValue(Keys::size, 1).ok());
    copy("g");
    EXPECT_EQ(titles(history().unpinnedItems()), QStringList{u"g"_s});
}

TEST_F(HistoryTest, MergesACopyIntoTheEarlierOneThatHoldsIt)
{
    copy({item({{PasteboardType::string(), "same"}, {PasteboardType::rtf(), "{\\rtf1 same}"}})});
    const auto earlier = history().all().first()->item();
    const auto firstCopiedAt = earlier->firstCopiedAt();
    copy("other");
    copy("same"); // text only: held by the earlier text+RTF copy
    ASSERT_EQ(history().all().size(), 2);
    const auto merged = history().all().first()->item();
    EXPECT_NE(merged, earlier);
    EXPECT_TRUE(earlier->isDeleted());
    EXPECT_EQ(merged->numberOfCopies(), 2);
    EXPECT_EQ(merged->firstCopiedAt(), firstCopiedAt);
    EXPECT_EQ(merged->contentData({PasteboardType::rtf()}), QByteArray("{\\rtf1 same}"));

    // The earlier one must hold everything: text+HTML is a new copy.
    copy({item({{PasteboardType::string(), "other"}, {PasteboardType::html(), "<b>other</b>"}})});
    EXPECT_EQ(history().all().size(), 3);

    QCoreApplication::processEvents();
    EXPECT_EQ(m_storage->mainContext().count(), 3);
    EXPECT_FALSE(m_storage->mainContext().hasChanges()); // the merge was saved without a caller saving
}

TEST_F(HistoryTest, APinnedItemCopiedAgainKeepsItsPlaceAndPin)
{
    for (const char *text : {"a", "b", "c"})
        copy(text);
    pin(u"a"_s);
    const auto pinLetter = byTitle(u"a"_s)->item()->pin();
    ASSERT_TRUE(pinLetter);
    EXPECT_EQ(titles(history().items()), (QStringList{u"a"_s, u"c"_s, u"b"_s}));
    QSignalSpy reassigned(&history(), &History::itemsChanged);

    copy("a");
    EXPECT_EQ(titles(history().all()), (QStringList{u"a"_s, u"c"_s, u"b"_s}));
    EXPECT_EQ(history().all().first()->item()->pin(), pinLetter);
    EXPECT_EQ(history().all().first()->item()->numberOfCopies(), 2);
    EXPECT_EQ(history().items().first(), history().all().first());
    EXPECT_EQ(titles(history().items()), (QStringList{u"a"_s, u"c"_s, u"b"_s}));
}

TEST_F(HistoryTest, ChoosingAnItemWritesItBackAndCountsAsACopy)
{
    copy("chosen");
    copy("newer");
    const auto chosen = byTitle(u"chosen"_s);
    history().select(chosen, EventModifierFlags(EventModifier::ctrl) | EventModifier::alt);
    EXPECT_TRUE(m_pasteboard.writes().isEmpty()); // a set that names no action does nothing

    history().setSearchQuery(u"cho"_s);
    history().select(chosen);
    ASSERT_EQ(m_pasteboard.writes().size(), 1);
    QCoreApplication::processEvents();
    m_clock.advance(1s);
    EXPECT_EQ(history().searchQuery(), QString());
    EXPECT_EQ(titles(history().all()), (QStringList{u"chosen"_s, u"newer"_s}));
    EXPECT_EQ(history().all().first()->item()->numberOfCopies(), 2);
}

TEST_F(HistoryTest, AnnouncesNewCopiesAndWriteBacksButNotMerges)
{
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    copy("new");
    settle();
    EXPECT_EQ(m_notifications.authorizationRequests(), 1);
    ASSERT_EQ(m_notifications.delivered().size(), 1);
    EXPECT_EQ(m_notifications.delivered()[0].body, u"new"_s);
    EXPECT_EQ(m_notifications.delivered()[0].sound, Sound::write);

    copy("new"); // merged into the earlier copy
    settle();
    EXPECT_EQ(m_notifications.delivered().size(), 1);

    history().select(history().all().first());
    settle();
    ASSERT_EQ(m_notifications.delivered().size(), 2);
    EXPECT_EQ(m_notifications.delivered()[1].sound, Sound::knock);
}

TEST_F(HistoryTest, SearchesOnceForABurstOfTyping)
{
    copy("abc");
    copy("abx");
    QSignalSpy shown(&history(), &History::itemsChanged);
    history().setSearchQuery(u"a"_s);
    m_clock.advance(100ms);
    history().setSearchQuery(u"ab"_s);
    m_clock.advance(100ms);
    history().setSearchQuery(u"abc"_s);
    m_clock.advance(199ms);
    EXPECT_EQ(shown.count(), 0);
    m_clock.advance(1ms);
    EXPECT_EQ(shown.count(), 1); // one search, for the last query
    EXPECT_EQ(titles(history().items()), QStringList{u"abc"_s});
    EXPECT_EQ(m_appState->selection(), history().items().first()->id());

    history().setSearchQuery(QString());
    m_clock.advance(200ms);
    EXPECT_EQ(titles(history().items()), (QStringList{u"abx"_s, u"abc"_s}));
    EXPECT_EQ(m_appState->selection(), history().items().first()->id());
}

TEST_F(HistoryTest, ClearsUnpinnedItemsAndTheClipboardWhenAsked)
{
    for (const char *text : {"a", "b", "c"})
        copy(text);
    pin(u"b"_s);
    history().clear();
    EXPECT_EQ(titles(history().all()), QStringList{u"b"_s});
    EXPECT_EQ(m_storage->mainContext().count(), 1);
    EXPECT_EQ(m_pasteboard.clearCount(), 0);

    ASSERT_TRUE(defaults().setValue(Keys::clearSystemClipboard, true).ok());
    copy("d");
    history().clearAll();
    EXPECT_TRUE(history().all().isEmpty());
    EXPECT_EQ(m_storage->mainContext().count(), 0);
    EXPECT_EQ(m_pasteboard.clearCount(), 1);
}

TEST_F(HistoryTest, NumbersTheShownUnpinnedItemsAndFindsPressedShortcuts)
{
    for (int i = 12; i >= 1; --i)
        copy(QByteArray::number(i));
    EXPECT_EQ(shortcutTexts(history().items()),
        (QStringList{u"Alt+1"_s, u"Alt+2"_s, u"Alt+3"_s, u"Alt+4"_s, u"Alt+5"_s, u"Alt+6"_s, u"Alt+7"_s, u"Alt+8"_s,
            u"Alt+9"_s, u"Alt+0"_s, u"-"_s, u"-"_s}));

    const auto alt = EventModifierFlags(EventModifier::alt);
    const unsigned keyCodeOf2 = 11, keyCodeOfK = 45;
    EXPECT_EQ(history().pressedShortcutItem(keyCodeOf2, alt), history().items()[1]);
    EXPECT_EQ(history().pressedShortcutItem(keyCodeOf2, {}), nullptr); // typing

    // A pin answers to its letter with any action modifier.
    const auto pinned = byTitle(u"5"_s);
    pinned->item()->setPin(u"k"_s);
    history().updateShortcuts();
    QCoreApplication::processEvents();
    EXPECT_EQ(history().pressedShortcutItem(keyCodeOfK, EventModifier::ctrl), pinned);

    // On a Cyrillic layout the pin shows as the key at K's QWERTY position
    // (which types "л") and answers to it with Ctrl or Alt; typing stays typing.
    m_mapper.setLayout(FakeKeyCodeMapper::russian());
    const auto onRussian = [&](EventModifierFlags flags) { return history().pressedShortcutItem(keyCodeOfK, flags); };
    EXPECT_EQ(pinned->shortcuts()[1].description(m_mapper), u"Alt+K"_s);
    EXPECT_EQ(onRussian(EventModifier::ctrl), pinned);
    EXPECT_EQ(onRussian(EventModifier::alt), pinned);
    EXPECT_EQ(onRussian({}), nullptr);
    EXPECT_EQ(history().pressedShortcutItem(keyCodeOf2, alt), history().unpinnedItems()[1]);
    m_mapper.setLayout(FakeKeyCodeMapper::us());

    // A search renumbers what it shows.
    history().setSearchQuery(u"1"_s);
    m_clock.advance(1s);
    EXPECT_EQ(titles(history().items()), (QStringList{u"1"_s, u"10"_s, u"11"_s, u"12"_s}));
    EXPECT_EQ(shortcutTexts(history().items()), (QStringList{u"Alt+1"_s, u"Alt+2"_s, u"Alt+3"_s, u"Alt+4"_s}));
}

TEST_F(HistoryTest, CopiesOfTheSameMillisecondKeepTheirOrderWhenTheListIsLoadedAgain)
{
    // A burst of copies: the clock may not move between them.
    for (const char *text : {"a", "b", "c"})
        copy(text);
    const auto moment = history().all().first()->item()->lastCopiedAt();
    for (const auto &decorator : history().all()) {
        decorator->item()->setFirstCopiedAt(moment);
        decorator->item()->setLastCopiedAt(moment);
    }
    QCoreApplication::processEvents(); // saved
    const QStringList newestFirst{u"c"_s, u"b"_s, u"a"_s};
    ASSERT_EQ(titles(history().all()), newestFirst);

    history().load();
    EXPECT_EQ(titles(history().all()), newestFirst);
    for (const auto by : {SorterBy::firstCopiedAt, SorterBy::numberOfCopies, SorterBy::lastCopiedAt}) {
        ASSERT_TRUE(defaults().setValue(Keys::sortBy, by).ok());
        EXPECT_EQ(titles(history().all()), newestFirst) << static_cast<int>(by);
    }
}

// The size limit trims the oldest copies: after the clock steps back a day,
// each new copy would look the oldest and be trimmed by the next one.
TEST_F(HistoryTest, ACopyMadeAfterTheClockSteppedBackIsStillTheNewest)
{
    ASSERT_TRUE(defaults().setValue(Keys::size, 5).ok());
    for (const char *text : {"a", "b", "c", "d", "e"})
        copy(text);
    for (const auto &decorator : history().all()) {
        auto &item = *decorator->item();
        item.setFirstCopiedAt(item.firstCopiedAt().addDays(1));
        item.setLastCopiedAt(item.lastCopiedAt().addDays(1));
    }
    for (const char *text : {"f", "g", "h"})
        copy(text);
    const QStringList newestFirst{u"h"_s, u"g"_s, u"f"_s, u"e"_s, u"d"_s};
    EXPECT_EQ(titles(history().all()), newestFirst);
    history().load(); // as stored
    EXPECT_EQ(titles(history().all()), newestFirst);
    for (const auto by : {SorterBy::firstCopiedAt, SorterBy::lastCopiedAt}) {
        ASSERT_TRUE(defaults().setValue(Keys::sortBy, by).ok());
        EXPECT_EQ(titles(history().all()), newestFirst) << static_cast<int>(by);
    }
}

TEST_F(HistoryTest, PinningMovesAnItemIntoThePinnedBlockAndBack)
{
    for (const char *text : {"a", "b", "c"})
        copy(text);
    pin(u"a"_s);
    EXPECT_EQ(titles(history().items()), (QStringList{u"a"_s, u"c"_s, u"b"_s}));
    EXPECT_EQ(shortcutTexts(history().items()),
        (QStringList{u"Alt+"_s + byTitle(u"a"_s)->item()->pin()->toUpper(), u"Alt+1"_s, u"Alt+2"_s}));
    ASSERT_TRUE(defaults().setValue(Keys::pinTo, PinsPosition::bottom).ok());
    EXPECT_EQ(titles(history().items()), (QStringList{u"c"_s, u"b"_s, u"a"_s}));

    const auto a = byTitle(u"a"_s);
    history().togglePin(a);
    EXPECT_EQ(titles(history().items()), (QStringList{u"c"_s, u"b"_s, u"a"_s}));
    EXPECT_EQ(m_appState->scrollTarget(), a->id());
    EXPECT_FALSE(a->item()->pin());
}

TEST_F(HistoryTest, MergesIntoTheOldestHolderAndFollowsChangedContents)
{
    copy("x");
    copy({item({{PasteboardType::string(), "x"}, {PasteboardType::html(), "<i>x</i>"}})}); // not held by "x"
    ASSERT_EQ(history().all().size(), 2);
    copy("x"); // held by both: the older record takes it
    ASSERT_EQ(history().all().size(), 2);
    const auto merged = history().all().first()->item();
    EXPECT_EQ(merged->numberOfCopies(), 2);
    EXPECT_FALSE(merged->contentData({PasteboardType::html()}));
    EXPECT_EQ(history().all().last()->item()->numberOfCopies(), 1);

    // A record whose contents are edited is found by its new contents only.
    merged->setContents({HistoryItemContent(PasteboardType::string(), "edited")});
    copy("edited");
    EXPECT_EQ(history().all().size(), 2);
    EXPECT_EQ(history().all().first()->item()->numberOfCopies(), 3);
    copy("x"); // now held only by the text+HTML record
    EXPECT_EQ(history().all().size(), 2);
    EXPECT_EQ(history().all().first()->item()->numberOfCopies(), 2);
    EXPECT_TRUE(history().all().first()->item()->contentData({PasteboardType::html()}));
}

// What a copy changes (the oldest copy trimmed at the limit, an earlier
// equal copy merged) is in the file as soon as the copy is: written with it,
// not left for a later save.
TEST_F(HistoryTest, ACopyIsStoredWithWhatItChanges)
{
    struct Case {
        const char *name;
        int limit;
        const char *copied; // after "a", "b" and "c"
        qint64 rows; // in the file right after the copy
        bool keepsA;
        qint64 copiesOfCopied;
    };
    const Case cases[] = {
        {"trims the oldest at the limit", 3, "d", 3, false, 1},
        {"merges into the earlier copy", 10, "b", 3, true, 2},
        {"trims and merges", 3, "b", 2, false, 2},
    };
    const auto database = Storage::urlIn(m_home.dataHome());
    for (const auto &[name, limit, copied, rows, keepsA, copiesOfCopied] : cases) {
        SCOPED_TRACE(name);
        history().clearAll();
        ASSERT_TRUE(defaults().setValue(Keys::size, limit).ok());
        for (const char *text : {"a", "b", "c"})
            copy(text);
        copy(copied); // no turn of the event loop: nothing is saved later
        EXPECT_FALSE(m_storage->mainContext().hasChanges());
        EXPECT_EQ(test::queryNumber(database, "SELECT count(*) FROM HistoryItem"), rows);
        EXPECT_EQ(test::queryNumber(database, "SELECT count(*) FROM HistoryItem WHERE title = 'a'"), keepsA ? 1 : 0);
        const auto sql = "SELECT numberOfCopies FROM HistoryItem WHERE title = '"_ba + copied + "'";
        EXPECT_EQ(test::queryNumber(database, sql.constData()), copiesOfCopied);
        EXPECT_EQ(test::queryNumber(database, "SELECT count(*) FROM HistoryItemContent"), rows);
    }
}

// Copies read while the history was busy are taken in by one check and saved
// together: all of them in the file afterwards, in the order they were made,
// with their merges and trims.
TEST_F(HistoryTest, CopiesThatWaitedTogetherAreStoredTogetherInOrder)
{
    ASSERT_TRUE(defaults().setValue(Keys::size, 4).ok());
    for (const char *text : {"a", "b", "c", "b", "d", "e"})
        m_pasteboard.simulateCopy({item({{PasteboardType::string(), text}})});
    m_clipboard->checkForChangesInPasteboard();
    EXPECT_EQ(titles(history().all()), (QStringList{u"e"_s, u"d"_s, u"b"_s, u"c"_s}));
    EXPECT_FALSE(m_storage->mainContext().hasChanges());
    const auto database = Storage::urlIn(m_home.dataHome());
    EXPECT_EQ(test::queryNumber(database, "SELECT count(*) FROM HistoryItem"), 4);
    EXPECT_EQ(test::queryNumber(database, "SELECT numberOfCopies FROM HistoryItem WHERE title = 'b'"), 2);
    const char *inOrder = "SELECT group_concat(title, '') = 'cbde' FROM (SELECT title FROM HistoryItem ORDER BY id)";
    EXPECT_EQ(test::queryNumber(database, inOrder), 1);
}

// A long run of random operations, as a user makes them over weeks, against
// the rules stated plainly: one record per content holding every copy of it
// since it was last removed, the unpinned items newest first (by the chosen
// order) with the pins in one block at their end, at most the limit of
// unpinned ones after a copy (the oldest removed first), the first ten
// unpinned numbered, each copy before its equals,
// and the same items in that order when the list is read again.
TEST_P(HistoryTest, KeepTheOrderMergesAndNumbersOfThePlainRules)
{
    const auto [by, pinTo] = GetParam();
    constexpr int limit = 12;
    ASSERT_TRUE(defaults().setValue(Keys::sortBy, by).ok());
    ASSERT_TRUE(defaults().setValue(Keys::pinTo, pinTo).ok());
    ASSERT_TRUE(defaults().setValue(Keys::size, limit).ok());
    std::mt19937 random(17);
    auto pick = [&](qsizetype size) { return std::uniform_int_distribution<qsizetype>(0, size - 1)(random); };
    std::map<QString, int> copies; // by text: the copies its record holds

    auto goesBefore = [by](const HistoryItem &a, const HistoryItem &b) {
        switch (by) {
        case SorterBy::lastCopiedAt:
            return a.lastCopiedAt() > b.lastCopiedAt();
        case SorterBy::firstCopiedAt:
            return a.firstCopiedAt() > b.firstCopiedAt();
        case SorterBy::numberOfCopies:
            return a.numberOfCopies() > b.numberOfCopies();
        }
        return false;
    };
    auto allUnpinned = [&] {
        Decorators unpinned;
        for (const auto &decorator : history().all()) {
            if (!decorator->isPinned())
                unpinned << decorator;
        }
        return unpinned;
    };
    auto check = [&](int step) {
        SCOPED_TRACE(step);
        const auto &all = history().all();
        ASSERT_EQ(all.size(), qsizetype(copies.size()));
        ASSERT_EQ(m_storage->mainContext().count(), all.size());
        const auto pinned = all.size() - allUnpinned().size();
        const auto unpinned = allUnpinned();
        for (qsizetype i = 0; i < all.size(); ++i) {
            const auto &item = *all[i]->item();
            ASSERT_EQ(item.numberOfCopies(), copies[item.title()]) << item.title().toStdString();
            const bool inPinnedBlock = pinTo == PinsPosition::top ? i < pinned : i >= all.size() - pinned;
            ASSERT_EQ(item.pin().has_value(), inPinnedBlock) << i;
        }
        for (qsizetype i = 1; i < unpinned.size(); ++i)
            ASSERT_FALSE(goesBefore(*unpinned[i]->item(), *unpinned[i - 1]->item())) << i;
        const auto shown = history().unpinnedItems();
        for (qsizetype i = 0; i < shown.size(); ++i)
            ASSERT_EQ(shown[i]->shortcuts().isEmpty(), i >= 10) << i;
    };

    const int texts = 20;
    for (int step = 0; step < 600; ++step) {
        const int operation = int(pick(21));
        if (operation < 13) {
            const auto text = QByteArray("text ") + QByteArray::number(pick(texts));
            // A full history first makes room: the oldest unpinned items go
            // (more than one after an unpinning).
            auto unpinned = allUnpinned();
            while (unpinned.size() >= limit)
                copies.erase(unpinned.takeLast()->title());
            ++copies[QString::fromUtf8(text)];
            copy(text);
            unpinned = allUnpinned();
            ASSERT_LE(unpinned.size(), limit);
            // An unpinned copy goes before its equals.
            const auto copied = byTitle(QString::fromUtf8(text));
            const auto at = unpinned.indexOf(copied);
            if (at > 0) {
                ASSERT_TRUE(goesBefore(*unpinned[at - 1]->item(), *copied->item())) << step;
            }
        } else if (operation < 16 && !history().all().isEmpty()) {
            pin(history().all()[pick(history().all().size())]->title());
        } else if (operation < 18 && !history().all().isEmpty()) {
            const auto decorator = history().all()[pick(history().all().size())];
            copies.erase(decorator->title());
            history().deleteItem(decorator);
        } else if (operation == 18 || operation == 19) {
            // Read again, ties may fall otherwise (an unpinned item went
            // before its equals), but the order is the same.
            auto before = titles(history().all());
            history().load();
            auto after = titles(history().all());
            before.sort();
            after.sort();
            ASSERT_EQ(after, before) << step;
        } else {
            // A search shows some items and numbers those; the next copy
            // shows all again.
            history().setSearchQuery(pick(2) == 0 ? u"1"_s : QString());
            m_clock.advance(1s);
            QCoreApplication::processEvents();
        }
        check(step);
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(RandomOperations, HistoryTest,
    testing::Values(OrderCase{SorterBy::lastCopiedAt, PinsPosition::top},
        OrderCase{SorterBy::firstCopiedAt, PinsPosition::bottom},
        OrderCase{SorterBy::numberOfCopies, PinsPosition::top}));

} // namespace
