#pragma once

#include "core/settings/SettingsEnum.h"

namespace pastiva {

// Whether pinned items are listed above or below the others.
enum class PinsPosition {
    top,
    bottom,
};

template <> struct EnumTraits<PinsPosition> {
    static constexpr const char *table = "AppearanceSettings";
    static constexpr std::array<EnumCase<PinsPosition>, 2> cases{{
        {PinsPosition::top, "top", "PinToTop"},
        {PinsPosition::bottom, "bottom", "PinToBottom"},
    }};
};

} // namespace pastiva
