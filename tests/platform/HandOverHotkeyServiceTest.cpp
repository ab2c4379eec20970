#include "platform/HandOverHotkeyService.h"

#include "platform/fake/FakeHotkeyService.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

const HotkeyShortcut popupKey{X11KeyCode::c, EventModifier::shift | EventModifier::ctrl};
const HotkeyShortcut pinKey{X11KeyCode::c, EventModifier::alt};

// The X11 service serves from the start; the portal takes over when it has
// answered, with every name as it was set meanwhile, and only its keys count.
TEST(HandOverHotkeyServiceTest, MovesEveryNameWithItsStateToTheServiceThatTakesOver)
{
    FakeHotkeyService first;
    HandOverHotkeyService hotkeys(first);
    QStringList pressed;
    QObject::connect(&hotkeys, &HotkeyService::keyDown, [&](const QString &name) { pressed << name; });
    hotkeys.setEnabled(u"pin"_s, false);
    hotkeys.setShortcut(u"pin"_s, pinKey);
    hotkeys.setShortcut(u"popup"_s, popupKey);
    first.press(u"popup"_s);
    EXPECT_EQ(pressed, QStringList{u"popup"_s});

    auto owned = std::make_unique<FakeHotkeyService>();
    auto &next = *owned;
    hotkeys.handOverTo(std::move(owned));
    EXPECT_EQ(first.shortcut(u"popup"_s), std::nullopt);
    EXPECT_EQ(first.shortcut(u"pin"_s), std::nullopt);
    EXPECT_EQ(next.shortcut(u"popup"_s), popupKey);
    EXPECT_EQ(next.shortcut(u"pin"_s), pinKey);
    EXPECT_TRUE(next.isEnabled(u"popup"_s));
    EXPECT_FALSE(next.isEnabled(u"pin"_s));
    EXPECT_FALSE(hotkeys.isEnabled(u"pin"_s));

    first.setShortcut(u"popup"_s, popupKey); // a stray key of the old service
    first.press(u"popup"_s);
    next.press(u"popup"_s);
    EXPECT_EQ(pressed, (QStringList{u"popup"_s, u"popup"_s}));

    hotkeys.setEnabled(u"popup"_s, false);
    EXPECT_FALSE(next.isEnabled(u"popup"_s));
    next.takeElsewhere(pinKey);
    hotkeys.setShortcut(u"pin"_s, pinKey);
    EXPECT_TRUE(hotkeys.isRefused(u"pin"_s));
}

// What became of the keys is final once no service is awaited, and then it
// is the serving service's word.
TEST(HandOverHotkeyServiceTest, TellsWhatBecameOfTheKeysOnlyOnceNoServiceIsAwaited)
{
    for (const bool handedOver : {false, true}) {
        FakeHotkeyService first;
        HandOverHotkeyService hotkeys(first);
        int settled = 0;
        QObject::connect(&hotkeys, &HotkeyService::settled, [&] { ++settled; });
        hotkeys.awaitHandOver();
        hotkeys.setShortcut(u"popup"_s, popupKey);
        first.settle(true, HotkeyService::MissingKey::noService);
        EXPECT_FALSE(hotkeys.isSettled());
        EXPECT_EQ(settled, 0);

        if (!handedOver) {
            hotkeys.keepFirst();
            EXPECT_EQ(hotkeys.missingKey(u"popup"_s), HotkeyService::MissingKey::noService);
        } else {
            auto owned = std::make_unique<FakeHotkeyService>();
            auto &next = *owned;
            next.settle(false);
            hotkeys.handOverTo(std::move(owned));
            EXPECT_FALSE(hotkeys.isSettled()); // the new service's answer is awaited
            EXPECT_EQ(settled, 0);
            next.setBoundKey(u"popup"_s, u"Meta+Shift+C"_s);
            next.settle(true);
            EXPECT_EQ(hotkeys.missingKey(u"popup"_s), HotkeyService::MissingKey::none);
            EXPECT_EQ(hotkeys.boundKey(u"popup"_s), u"Meta+Shift+C"_s);
        }
        EXPECT_TRUE(hotkeys.isSettled());
        EXPECT_EQ(settled, 1);
    }
}

} // namespace
