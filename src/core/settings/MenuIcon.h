#pragma once

#include "core/settings/SettingsEnum.h"

namespace pastiva {

// The status item's icon. It has no display name: each case names an image of
// the application's icon resources, loaded by that name.
enum class MenuIcon { pastiva, clipboard, scissors, paperclip };

template <> struct EnumTraits<MenuIcon> {
    static constexpr const char *table = nullptr;
    static constexpr std::array<EnumCase<MenuIcon>, 4> cases{{
        {MenuIcon::pastiva, "pastiva", nullptr},
        {MenuIcon::clipboard, "clipboard", nullptr},
        {MenuIcon::scissors, "scissors", nullptr},
        {MenuIcon::paperclip, "paperclip", nullptr},
    }};
};

inline QString imageName(MenuIcon icon)
{
    switch (icon) {
    case MenuIcon::pastiva:
        return QStringLiteral("StatusBarMenuImage");
    case MenuIcon::clipboard:
        return QStringLiteral("clipboard.fill");
    case MenuIcon::scissors:
        return QStringLiteral("scissors");
    case MenuIcon::paperclip:
        return QStringLiteral("paperclip");
    }
    return {};
}

} // namespace pastiva
