/*
 * Translates setting values between C++ types, the JSON of the settings file and text typed on the
 * command line, with one specialisation per type. Key<T> picks the codec by its type and adds its
 * rule afterwards, so a codec checks only form and type, not a setting's own range. An empty
 * optional means "not a value of this type". The list, set, map and shortcut codecs parse typed
 * text as JSON and hand it to their own decode(), so both sources meet the same checks.
 */
#pragma once

#include "core/settings/SettingsEnum.h"
#include "platform/HotkeyShortcut.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QStringList>

#include <cmath>
#include <limits>
#include <optional>

namespace pastiva {

// How a setting's type is stored in the settings file, read back, and taken
// from the command line. decode() answers nothing for a value it cannot read,
// and the store then falls back to the key's default.
template <typename T> struct ValueCodec;

namespace detail {

inline std::optional<QJsonValue> parseJson(const QString &text)
{
    // Wrapped in an array so that scalars parse too.
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson('[' + text.toUtf8() + ']', &error);
    // The size check refuses empty text, which becomes [] with no element, and several values at
    // once: "1,2" becomes [1,2] with two.
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return std::nullopt;
    return document.array().first();
}

// The counterpart of parseJson(): a JSON document holds only an array or an object, so the value
// is wrapped and the outer brackets are cut off again, as in true, [true], true.
inline QString compactJson(const QJsonValue &value)
{
    const auto wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// Sizes and points are stored as the JSON text of a two-number array.
inline std::optional<std::pair<double, double>> decodePair(const QJsonValue &value)
{
    // The value has to be a string that contains JSON: the text "[450,800]" reads, a real JSON
    // array does not.
    if (!value.isString())
        return std::nullopt;
    const auto parsed = parseJson(value.toString());
    if (!parsed || !parsed->isArray())
        return std::nullopt;
    const auto array = parsed->toArray();
    // Exactly two numbers are required; "[450]" and "[450,null]" are refused rather than filled
    // up.
    if (array.size() != 2 || !array[0].isDouble() || !array[1].isDouble())
        return std::nullopt;
    return std::pair{array[0].toDouble(), array[1].toDouble()};
}

inline QJsonValue encodePair(double first, double second)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{first, second}).toJson(QJsonDocument::Compact));
}

template <typename T> std::optional<T> parseAsJson(const QString &text)
{
    const auto json = parseJson(text);
    return json ? ValueCodec<T>::decode(*json) : std::nullopt;
}

} // namespace detail

template <> struct ValueCodec<bool> {
    static QString typeName() { return QStringLiteral("boolean (true or false)"); }
    static std::optional<bool> decode(const QJsonValue &v)
    {
        // Nothing is converted, so a stored 1 or "true" is not a boolean.
        return v.isBool() ? std::optional(v.toBool()) : std::nullopt;
    }
    static QJsonValue encode(bool v) { return v; }
    static std::optional<bool> parse(const QString &text)
    {
        // The match is exact: "True", "yes" and "1" are refused.
        if (text == u"true")
            return true;
        if (text == u"false")
            return false;
        return std::nullopt;
    }
};

template <> struct ValueCodec<int> {
    static QString typeName() { return QStringLiteral("integer"); }
    static std::optional<int> decode(const QJsonValue &v)
    {
        if (!v.isDouble())
            return std::nullopt;
        const double d = v.toDouble();
        // Tested before the cast, since converting a double outside the range of int is undefined
        // behaviour. 40.0 passes, 40.5 fails the first test and 2147483648 the last.
        if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(d);
    }
    static QJsonValue encode(int v) { return v; }
    static std::optional<int> parse(const QString &text)
    {
        bool ok = false;
        // The whole text must be a decimal number that fits an int; "40px" and an overflow both
        // clear ok.
        const int value = text.toInt(&ok);
        return ok ? std::optional(value) : std::nullopt;
    }
};

template <> struct ValueCodec<double> {
    static QString typeName() { return QStringLiteral("number"); }
    static std::optional<double> decode(const QJsonValue &v)
    {
        return v.isDouble() ? std::optional(v.toDouble()) : std::nullopt;
    }
    static QJsonValue encode(double v) { return v; }
    static std::optional<double> parse(const QString &text)
    {
        bool ok = false;
        const double value = text.toDouble(&ok);
        return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
    }
};

// Applies to every enumeration that has an EnumTraits with cases, so a new one needs its table but
// no codec of its own.
template <SettingEnum E> struct ValueCodec<E> {
    static QString typeName()
    {
        QStringList names;
        for (const auto &c : EnumTraits<E>::cases)
            names << QString::fromLatin1(c.rawValue);
        return QStringLiteral("one of ") + names.join(QStringLiteral(", "));
    }
    static std::optional<E> decode(const QJsonValue &v)
    {
        return v.isString() ? fromRawValue<E>(v.toString()) : std::nullopt;
    }
    static QJsonValue encode(E v) { return rawValue(v); }
    static std::optional<E> parse(const QString &text) { return fromRawValue<E>(text); }
};

template <> struct ValueCodec<QStringList> {
    static QString typeName() { return QStringLiteral("JSON list of strings"); }
    static std::optional<QStringList> decode(const QJsonValue &v)
    {
        if (!v.isArray())
            return std::nullopt;
        QStringList list;
        for (const auto &element : v.toArray()) {
            // One wrong element rejects the whole list instead of being skipped, so a reader never
            // gets a silently shortened one.
            if (!element.isString())
                return std::nullopt;
            list << element.toString();
        }
        return list;
    }
    static QJsonValue encode(const QStringList &v) { return QJsonArray::fromStringList(v); }
    static std::optional<QStringList> parse(const QString &text) { return detail::parseAsJson<QStringList>(text); }
};

template <> struct ValueCodec<QSet<QString>> {
    static QString typeName() { return QStringLiteral("JSON list of strings"); }
    static std::optional<QSet<QString>> decode(const QJsonValue &v)
    {
        // Shares the list's checks; duplicates in the file merge into one element and do not count
        // as an error.
        const auto list = ValueCodec<QStringList>::decode(v);
        return list ? std::optional(QSet<QString>(list->begin(), list->end())) : std::nullopt;
    }
    static QJsonValue encode(const QSet<QString> &v)
    {
        // A set has no order; sorting keeps the file stable across writes.
        QStringList list(v.begin(), v.end());
        list.sort();
        return QJsonArray::fromStringList(list);
    }
    static std::optional<QSet<QString>> parse(const QString &text) { return detail::parseAsJson<QSet<QString>>(text); }
};

template <> struct ValueCodec<QMap<QString, bool>> {
    static QString typeName() { return QStringLiteral("JSON object of booleans"); }
    static std::optional<QMap<QString, bool>> decode(const QJsonValue &v)
    {
        if (!v.isObject())
            return std::nullopt;
        QMap<QString, bool> map;
        const auto object = v.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // As with lists, one value that is not a boolean rejects the whole map.
            if (!it.value().isBool())
                return std::nullopt;
            map.insert(it.key(), it.value().toBool());
        }
        return map;
    }
    static QJsonValue encode(const QMap<QString, bool> &v)
    {
        QJsonObject object;
        for (auto it = v.begin(); it != v.end(); ++it)
            object.insert(it.key(), it.value());
        return object;
    }
    static std::optional<QMap<QString, bool>> parse(const QString &text)
    {
        return detail::parseAsJson<QMap<QString, bool>>(text);
    }
};

template <> struct ValueCodec<QSizeF> {
    static QString typeName() { return QStringLiteral("size as JSON [width, height]"); }
    static std::optional<QSizeF> decode(const QJsonValue &v)
    {
        const auto pair = detail::decodePair(v);
        return pair ? std::optional(QSizeF(pair->first, pair->second)) : std::nullopt;
    }
    static QJsonValue encode(const QSizeF &v) { return detail::encodePair(v.width(), v.height()); }
    // The text converts implicitly to a JSON string, the form in which sizes are stored, so it
    // takes the same path as a stored value. "[450, 800]" typed with a space is accepted too and
    // is encoded again as "[450,800]".
    static std::optional<QSizeF> parse(const QString &text) { return decode(text); }
};

template <> struct ValueCodec<QPointF> {
    static QString typeName() { return QStringLiteral("point as JSON [x, y]"); }
    static std::optional<QPointF> decode(const QJsonValue &v)
    {
        const auto pair = detail::decodePair(v);
        return pair ? std::optional(QPointF(pair->first, pair->second)) : std::nullopt;
    }
    static QJsonValue encode(const QPointF &v) { return detail::encodePair(v.x(), v.y()); }
    static std::optional<QPointF> parse(const QString &text) { return decode(text); }
};

// A named shortcut: {"keyCode": n, "modifiers": n}, or null when the user
// removed it.
template <> struct ValueCodec<std::optional<HotkeyShortcut>> {
    using Value = std::optional<HotkeyShortcut>;
    static QString typeName() { return QStringLiteral("JSON {\"keyCode\": n, \"modifiers\": n} or null"); }
    // The result has two levels: an empty outer optional means unreadable, while an outer one
    // holding an empty Value means that the shortcut was removed. Collapsing them would turn a
    // removed shortcut back into the default.
    static std::optional<Value> decode(const QJsonValue &v)
    {
        if (v.isNull())
            return Value();
        if (!v.isObject())
            return std::nullopt;
        const auto object = v.toObject();
        const auto keyCode = ValueCodec<int>::decode(object.value(u"keyCode"));
        const auto modifiers = ValueCodec<int>::decode(object.value(u"modifiers"));
        // An absent member comes back as undefined, which the int codec refuses, so both are
        // required. Negative numbers are refused here because the casts below would turn them into
        // huge unsigned ones.
        if (!keyCode || !modifiers || *keyCode < 0 || *modifiers < 0)
            return std::nullopt;
        return Value(HotkeyShortcut{
            static_cast<unsigned int>(*keyCode), EventModifierFlags::fromInt(static_cast<unsigned int>(*modifiers))});
    }
    static QJsonValue encode(const Value &v)
    {
        // Null is written out explicitly, since a missing entry would read as the key's default
        // shortcut.
        if (!v)
            return QJsonValue::Null;
        // QJsonValue has no constructor for unsigned int, and without the casts the choice between
        // its numeric ones would be ambiguous.
        return QJsonObject{{QStringLiteral("keyCode"), static_cast<qint64>(v->keyCode)},
            {QStringLiteral("modifiers"), static_cast<qint64>(v->modifiers.toInt())}};
    }
    static std::optional<Value> parse(const QString &text) { return detail::parseAsJson<Value>(text); }
};

} // namespace pastiva
