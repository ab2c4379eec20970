#pragma once

#include "core/settings/ValueCodec.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace pastiva {

// A setting as the store and the command line see it, whatever its type.
class KeyBase {
public:
    KeyBase(const char *name, const char *storedName)
        : m_name(name)
        , m_storedName(storedName)
    {
    }
    virtual ~KeyBase() = default;
    KeyBase(const KeyBase &) = delete;
    KeyBase &operator=(const KeyBase &) = delete;

    // The name the code uses, and the name in the settings file.
    QString name() const { return QString::fromLatin1(m_name); }
    QString storedName() const { return QString::fromLatin1(m_storedName); }

    virtual QString typeName() const = 0;
    virtual QJsonValue defaultJson() const = 0;
    virtual bool canDecode(const QJsonValue &stored) const = 0;
    // The stored encoding of a value typed on the command line, if it is one.
    virtual std::optional<QJsonValue> parse(const QString &text) const = 0;

private:
    const char *m_name;
    const char *m_storedName;
};

template <typename T> class Key final : public KeyBase {
public:
    using Value = T;
    using Codec = ValueCodec<T>;

    Key(const char *name, const char *storedName, T defaultValue)
        : KeyBase(name, storedName)
        , m_default(std::move(defaultValue))
    {
    }

    const T &defaultValue() const { return m_default; }

    // A missing or undecodable stored value reads as the default.
    T decode(const QJsonValue &stored) const
    {
        if (stored.isUndefined())
            return m_default;
        auto value = Codec::decode(stored);
        return value ? std::move(*value) : m_default;
    }
    QJsonValue encode(const T &value) const { return Codec::encode(value); }

    QString typeName() const override { return Codec::typeName(); }
    QJsonValue defaultJson() const override { return Codec::encode(m_default); }
    bool canDecode(const QJsonValue &stored) const override { return Codec::decode(stored).has_value(); }
    std::optional<QJsonValue> parse(const QString &text) const override
    {
        const auto value = Codec::parse(text);
        return value ? std::optional(Codec::encode(*value)) : std::nullopt;
    }

private:
    T m_default;
};

} // namespace pastiva
