#include "platform/fake/FakeHotkeyService.h"
