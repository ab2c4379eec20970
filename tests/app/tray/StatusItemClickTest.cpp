// What a left click on the tray icon does, by the modifiers held.
#include "app/tray/StatusItemClick.h"

#include <gtest/gtest.h>

using namespace pastiva;
using namespace pastiva::tray;

namespace {

TEST(StatusItemClickTest, ModifiersChooseWhatALeftClickDoes)
{
    const EventModifierFlags shift(EventModifier::shift), alt(EventModifier::alt), super(EventModifier::super),
        ctrl(EventModifier::ctrl), capsLock(EventModifier::capsLock);
    const struct {
        EventModifierFlags modifiers;
        StatusItemClick click;
    } cases[] = {
        {{}, StatusItemClick::togglePopup},
        {ctrl, StatusItemClick::togglePopup},
        {shift, StatusItemClick::togglePopup},
        {capsLock, StatusItemClick::togglePopup},
        {alt, StatusItemClick::toggleCapture},
        {alt | capsLock, StatusItemClick::toggleCapture},
        {alt | shift, StatusItemClick::toggleCaptureForNextCopy},
        {alt | shift | ctrl, StatusItemClick::toggleCaptureForNextCopy},
        // Super is a right click, whatever else is held.
        {super, StatusItemClick::openMenu},
        {super | alt | shift, StatusItemClick::openMenu},
    };
    for (const auto &c : cases)
        EXPECT_EQ(statusItemClick(c.modifiers), c.click) << c.modifiers.toInt();
}

} // namespace
