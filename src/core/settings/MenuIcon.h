#pragma once

#include "core/settings/SettingsEnum.h"

namespace pastiva {

// The status item's icon. Each case also names an image of the application's
// icon resources, loaded by that name.
enum class MenuIcon { pastiva, clipboard, scissors, paperclip };

template <> struct EnumTraits<MenuIcon> {
    static constexpr const char *context = "MenuIcon";
    static constexpr std::array<EnumCase<MenuIcon>, 4> cases{{
        {MenuIcon::pastiva, "pastiva", QT_TRANSLATE_NOOP("MenuIcon", "Pastiva")},
        {MenuIcon::clipboard, "clipboard", QT_TRANSLATE_NOOP("MenuIcon", "Clipboard")},
        {MenuIcon::scissors, "scissors", QT_TRANSLATE_NOOP("MenuIcon", "Scissors")},
        {MenuIcon::paperclip, "paperclip", QT_TRANSLATE_NOOP("MenuIcon", "Paperclip")},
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
