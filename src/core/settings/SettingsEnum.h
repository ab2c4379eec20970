#pragma once

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <array>
#include <optional>

namespace pastiva {

// One case of an enumeration stored as a setting: its stored raw value and its
// English display name, the source text of its translation.
template <typename E> struct EnumCase {
    E value;
    const char *rawValue;
    const char *displayText;
};

// Specialised next to each setting enumeration with `context` (the translation
// context of its display names, marked with QT_TRANSLATE_NOOP in that context
// so that lupdate finds them) and `cases` (all cases, in their listed order).
template <typename E> struct EnumTraits;

template <typename E>
concept SettingEnum = requires
{
    EnumTraits<E>::cases;
};

template <SettingEnum E> constexpr auto allCases()
{
    constexpr auto &cases = EnumTraits<E>::cases;
    std::array<E, cases.size()> values{};
    std::transform(cases.begin(), cases.end(), values.begin(), [](const auto &c) { return c.value; });
    return values;
}

template <SettingEnum E> constexpr const EnumCase<E> &enumCase(E value)
{
    for (const auto &c : EnumTraits<E>::cases) {
        if (c.value == value)
            return c;
    }
    return EnumTraits<E>::cases.front(); // unreachable for a valid enumerator
}

template <SettingEnum E> QString rawValue(E value)
{
    return QString::fromLatin1(enumCase(value).rawValue);
}

template <SettingEnum E> std::optional<E> fromRawValue(QStringView raw)
{
    for (const auto &c : EnumTraits<E>::cases) {
        if (raw == QLatin1StringView(c.rawValue))
            return c.value;
    }
    return std::nullopt;
}

template <SettingEnum E> QString displayName(E value)
{
    return QCoreApplication::translate(EnumTraits<E>::context, enumCase(value).displayText);
}

} // namespace pastiva
