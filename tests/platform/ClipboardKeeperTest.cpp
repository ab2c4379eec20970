/*
 * Feeds a ClipboardKeeper made-up clipboard events and compares what it asks for, written down as
 * strings. A copy is offered again only once the history has recorded it and its owner is gone or
 * has asked for it to be saved; the two may come in either order. The number given to copied() is
 * the one that recorded() and notRecorded() refer to. Comparing whole lists checks the order of
 * the actions and that none is repeated.
 */
#include "platform/ClipboardKeeper.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

constexpr ClipboardKeeper::Window editor = 0x400001;
constexpr ClipboardKeeper::Window browser = 0x600001;

QList<PasteboardItem> copy(const QByteArray &text)
{
    return {PasteboardItem{{PasteboardEntry{u"public.utf8-plain-text"_s, text}}}};
}

// Records what the keeper asks of the clipboard's owner, in order.
class ClipboardKeeperTest : public testing::Test {
protected:
    ClipboardKeeperTest()
        : keeper(ClipboardKeeper::Actions{
            [this](const QList<PasteboardItem> &items, ClipboardKeeper::Window replacing,
                ClipboardKeeper::Timestamp since) {
                // Reads the first entry's data unchecked, so copies in these tests need an item
                // with data, as copy() builds. The window is printed in base 16: editor appears as
                // 400001.
                actions << u"offer %1 replacing %2 since %3"_s.arg(QString::fromUtf8(*items[0].entries[0].data))
                               .arg(replacing, 0, 16)
                               .arg(since);
            },
            [this](std::uint64_t request, bool saved) {
                actions << u"answer %1 %2"_s.arg(request).arg(saved ? u"saved"_s : u"refused"_s);
            },
        })
    {
    }

    // Declared before the keeper, whose callbacks append to it, so it exists for as long as the
    // keeper does.
    QStringList actions;
    ClipboardKeeper keeper;
};

} // namespace

TEST_F(ClipboardKeeperTest, ARecordedCopyIsOfferedAgainOnceItsOwnerIsGone)
{
    keeper.copied(1, editor, copy("kept"));
    keeper.recorded(1);
    keeper.notRecorded(1); // the end of the turn does not undo the mark
    EXPECT_TRUE(actions.isEmpty());
    // The browser does not own this copy, so its end changes nothing; the editor's end brings the
    // offer, and telling it twice brings no second one.
    keeper.ownerGone(browser, 77);
    keeper.ownerGone(editor, 77);
    keeper.ownerGone(editor, 77);
    EXPECT_EQ(actions, QStringList{u"offer kept replacing 0 since 77"_s});
}

TEST_F(ClipboardKeeperTest, AnOwnerGoneBeforeTheDecisionWaitsForIt)
{
    keeper.copied(1, editor, copy("late"));
    keeper.ownerGone(editor, 77);
    EXPECT_TRUE(actions.isEmpty());
    keeper.recorded(1);
    EXPECT_EQ(actions, QStringList{u"offer late replacing 0 since 77"_s});

    actions.clear();
    keeper.copied(2, browser, copy("password"));
    keeper.ownerGone(browser, 77);
    keeper.notRecorded(2);
    keeper.recorded(2); // too late: the copy is forgotten
    EXPECT_TRUE(actions.isEmpty());
}

TEST_F(ClipboardKeeperTest, OnlyTheCurrentCopyIsKept)
{
    keeper.copied(1, editor, copy("old"));
    keeper.recorded(1);
    keeper.copied(2, browser, copy("new"));
    keeper.ownerGone(editor, 77);
    // A late decision on copy 1 must not revive it, nor count as the decision on copy 2.
    keeper.recorded(1);
    EXPECT_TRUE(actions.isEmpty());

    // Our own write or clear replaces it too: no copy comes back after it.
    keeper.recorded(2);
    keeper.replaced();
    keeper.ownerGone(browser, 77);
    EXPECT_TRUE(actions.isEmpty());
}

TEST_F(ClipboardKeeperTest, ASaveRequestIsAnsweredWhenTheHistoryHasDecided)
{
    // The request may come before the reader has even reported the copy.
    keeper.saveRequested(7, editor);
    keeper.copied(1, editor, copy("saved"));
    EXPECT_TRUE(actions.isEmpty());
    keeper.recorded(1);
    // The offer comes before the answer, so the copy is already taken over when the owner hears
    // that it is saved. The owner still exists, so its window is named as the one being replaced,
    // and the time is 0.
    EXPECT_EQ(actions, (QStringList{u"offer saved replacing 400001 since 0"_s, u"answer 7 saved"_s}));

    actions.clear();
    keeper.copied(2, browser, copy("secret"));
    keeper.saveRequested(8, browser);
    keeper.notRecorded(2);
    // After a refusal the copy is forgotten, and the owner's end does not bring it back.
    keeper.ownerGone(browser, 77);
    EXPECT_EQ(actions, QStringList{u"answer 8 refused"_s});
}

TEST_F(ClipboardKeeperTest, ASaveRequestWithoutADecisionIsRefused)
{
    struct Case {
        const char *name;
        std::function<void(ClipboardKeeper &)> then;
    };
    const QList<Case> cases{
        {"expired", [](ClipboardKeeper &k) { k.expire(9); }},
        {"copy unreadable", [](ClipboardKeeper &k) { k.unreadable(editor); }},
        {"another program copied", [](ClipboardKeeper &k) { k.copied(2, browser, copy("other")); }},
        {"we wrote", [](ClipboardKeeper &k) { k.replaced(); }},
    };
    for (const auto &c : cases) {
        actions.clear();
        keeper.copied(1, editor, copy("undecided"));
        keeper.saveRequested(9, editor);
        c.then(keeper);
        keeper.expire(9); // an answer is given once
        EXPECT_EQ(actions, QStringList{u"answer 9 refused"_s}) << c.name;
        // The cases share one keeper and reuse copy number 1; this drops what the last one left,
        // such as the browser's copy 2.
        keeper.replaced();
    }
}
