/*
 * Checks when the user is told that no key opens the popup, and with which advice. A test settles
 * the fake hotkey service with a reason for the missing key, lets the event loop run, and looks at
 * what the fake notification service was given. The reason picks the advice, and a notice follows
 * only once the desktop has answered, and only while a shortcut is set and enabled.
 */
#include "app/HotkeyNotice.h"

#include "platform/fake/FakeHotkeyService.h"
#include "platform/fake/FakeNotificationService.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;
using MissingKey = HotkeyService::MissingKey;

namespace {

const HotkeyShortcut popupKey{X11KeyCode::c, EventModifier::shift | EventModifier::super};

struct NoticeFixture {
    NoticeFixture() { hotkeys.setShortcut(u"popup"_s, popupKey); }
    void settle(MissingKey missing)
    {
        hotkeys.settle(true, missing);
        QCoreApplication::processEvents();
    }
    FakeHotkeyService hotkeys;
    FakeNotificationService notifications;
    QString chord = u"Shift+Super+C"_s;
    // Last of the members, as it is built on the ones above and goes before them. It asks for the
    // chord by function, so a test can clear the chord afterwards; the function holds this, so a
    // fixture must not be copied.
    HotkeyNotice notice{hotkeys, notifications, [this] { return chord; }};
};

TEST(HotkeyNoticeTest, TellsOnceWhatToDoWhenNoKeyOpensThePopupAndOnlyOnceTheDesktopAnswered)
{
    struct Case {
        MissingKey missing;
        QString advice; // in the notification's text
    };
    const QList<Case> cases{
        {MissingKey::held, u"Another program holds Shift+Super+C"_s},
        {MissingKey::notGiven, u"“Open the Pastiva popup” in the desktop's shortcut settings"_s},
        {MissingKey::noService, u"Give the command “pastiva” a key"_s},
    };
    for (const auto &c : cases) {
        NoticeFixture fixture;
        fixture.hotkeys.settle(false);
        fixture.notice.shortcutChanged();
        QCoreApplication::processEvents();
        EXPECT_TRUE(fixture.notifications.delivered().isEmpty()) << "before the desktop answered";

        fixture.settle(c.missing);
        ASSERT_EQ(fixture.notifications.delivered().size(), 1) << c.advice.toStdString();
        EXPECT_EQ(fixture.notifications.delivered()[0].summary, u"No key opens the Pastiva popup"_s);
        EXPECT_TRUE(fixture.notifications.delivered()[0].body.contains(c.advice))
            << fixture.notifications.delivered()[0].body.toStdString();

        // Still no key after another change: the user has been told.
        fixture.notice.shortcutChanged();
        fixture.settle(c.missing);
        EXPECT_EQ(fixture.notifications.delivered().size(), 1);
    }
}

TEST(HotkeyNoticeTest, SaysNothingWhileAKeyOpensThePopupOrNoneIsWanted)
{
    NoticeFixture bound;
    bound.settle(MissingKey::none);
    bound.notice.shortcutChanged();

    NoticeFixture disabled;
    disabled.hotkeys.setEnabled(u"popup"_s, false);
    // This reason brings a notice in the first test, so the silence here comes from the disabled
    // key alone.
    disabled.settle(MissingKey::held);

    NoticeFixture noShortcut;
    noShortcut.chord.clear();
    noShortcut.settle(MissingKey::held);

    // settle runs events itself, but the shortcutChanged of bound came after it.
    QCoreApplication::processEvents();
    for (const auto *fixture : {&bound, &disabled, &noShortcut})
        EXPECT_TRUE(fixture->notifications.delivered().isEmpty());
}

} // namespace
