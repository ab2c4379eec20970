/*
 * Drives the fake through an outside copy, a write, a clear and a recorded mark, then checks both
 * sides of it: the log of what was done to it, and the queue of snapshots it hands out. The log is
 * read first. The snapshots are then taken one at a time until none is left.
 */
#include "platform/fake/FakePasteboard.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

class FixedFrontApplication final : public FrontApplication {
public:
    std::optional<ApplicationInfo> current() const override { return application; }
    std::optional<ApplicationInfo> application;
};

QList<PasteboardItem> text(const QByteArray &data)
{
    return {PasteboardItem{{PasteboardEntry{u"public.utf8-plain-text"_s, data}}}};
}

} // namespace

TEST(FakePasteboardTest, QueuesEveryChangeInOrderAndShowsWhatTheModelDid)
{
    FixedFrontApplication front;
    front.application = ApplicationInfo{u"org.example.Pastiva"_s, {}, {}};
    FakePasteboard pasteboard(&front);
    QSignalSpy changed(&pasteboard, &Pasteboard::changed);

    const ApplicationInfo editor{u"org.example.Editor"_s, {}, {}};
    // The copy is change 1, the write change 2 and the clear change 3, so the mark below refers to
    // the write. Marking is not a change itself: both counts stay at 3.
    pasteboard.simulateCopy(text("one"), editor);
    pasteboard.write(text("two"));
    pasteboard.clear();
    pasteboard.markRecorded(2);

    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(pasteboard.changeCount(), 3);
    EXPECT_EQ(pasteboard.writes(), QList<QList<PasteboardItem>>{text("two")});
    EXPECT_EQ(pasteboard.clearCount(), 1);
    EXPECT_TRUE(pasteboard.contents().isEmpty());
    EXPECT_EQ(pasteboard.recordedChangeCounts(), QList<qint64>{2});

    const auto first = pasteboard.takeSnapshot();
    const auto second = pasteboard.takeSnapshot();
    const auto third = pasteboard.takeSnapshot();
    // Stops the test here if a snapshot is absent, because the lines below dereference all three.
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->changeCount, 1);
    EXPECT_EQ(first->items, text("one"));
    EXPECT_EQ(first->frontApplication, editor);
    EXPECT_EQ(second->items, text("two"));
    // The write names no application, so its snapshot carries the one in front; the copy's carries
    // the editor passed with it.
    EXPECT_EQ(second->frontApplication, front.application);
    EXPECT_EQ(third->changeCount, 3);
    EXPECT_TRUE(third->items.isEmpty());
    EXPECT_FALSE(pasteboard.takeSnapshot());
}
