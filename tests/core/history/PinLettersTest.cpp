#include "core/history/PinLetters.h"

#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "platform/fake/FakeKeyCodeMapper.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

class PinLettersTest : public testing::Test {
protected:
    test::TemporaryHome m_home;
    Defaults m_defaults{m_home.configHome() + u"/Pastiva"_s};
    FakeKeyCodeMapper m_mapper;
};

TEST_F(PinLettersTest, LeaveOutTheLettersOfThePopupShortcuts)
{
    // Alt+P pins and Alt+BackSpace deletes: only p goes.
    auto pins = PinLetters::supported(m_defaults, m_mapper);
    EXPECT_EQ(pins.size(), 20);
    EXPECT_FALSE(pins.contains(u"p"_s));
    for (const auto letter : u"aqvwz"_s)
        EXPECT_FALSE(pins.contains(QString(letter)));

    const unsigned keyCodeOfK = 45;
    ASSERT_TRUE(
        m_defaults.setValue(Keys::deleteShortcut, OptionalShortcut(HotkeyShortcut{keyCodeOfK, EventModifier::alt}))
            .ok());
    pins = PinLetters::supported(m_defaults, m_mapper);
    EXPECT_EQ(pins.size(), 19);
    EXPECT_FALSE(pins.contains(u"k"_s));

    // On a German layout the key at the US Y position types z, which is never a pin;
    // the one at the US Z position types y, which is.
    m_mapper.setLayout(FakeKeyCodeMapper::german());
    ASSERT_TRUE(m_defaults.setValue(Keys::pinShortcut, OptionalShortcut(HotkeyShortcut{52, EventModifier::alt})).ok());
    pins = PinLetters::supported(m_defaults, m_mapper);
    EXPECT_FALSE(pins.contains(u"y"_s));
    EXPECT_TRUE(pins.contains(u"p"_s));

    // Removed shortcuts take no letter.
    ASSERT_TRUE(m_defaults.setValue(Keys::pinShortcut, OptionalShortcut()).ok());
    ASSERT_TRUE(m_defaults.setValue(Keys::deleteShortcut, OptionalShortcut()).ok());
    EXPECT_EQ(PinLetters::supported(m_defaults, m_mapper).size(), 21);
}

TEST_F(PinLettersTest, AreHandedOutUntilNoneIsLeft)
{
    const QSet<QString> supported{u"b"_s, u"c"_s};
    QList<HistoryItemPtr> items{HistoryItem::create()}; // an unpinned item takes no letter
    for (int i = 0; i < 2; ++i) {
        const auto pin = PinLetters::randomAvailable(items, supported);
        ASSERT_TRUE(supported.contains(pin));
        items << HistoryItem::create();
        items.last()->setPin(pin);
    }
    EXPECT_TRUE(PinLetters::available(items, supported).isEmpty());
    EXPECT_EQ(PinLetters::randomAvailable(items, supported), QString());
}

} // namespace
