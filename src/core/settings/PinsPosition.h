#pragma once

#include "core/settings/SettingsEnum.h"

namespace pastiva {

// Whether pinned items are listed above or below the others.
enum class PinsPosition {
    top,
    bottom,
};

template <> struct EnumTraits<PinsPosition> {
    static constexpr const char *context = "PinsPosition";
    static constexpr std::array<EnumCase<PinsPosition>, 2> cases{{
        {PinsPosition::top, "top", QT_TRANSLATE_NOOP("PinsPosition", "Top")},
        {PinsPosition::bottom, "bottom", QT_TRANSLATE_NOOP("PinsPosition", "Bottom")},
    }};
};

} // namespace pastiva
