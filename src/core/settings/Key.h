#pragma once

#include "core/settings/ValueCodec.h"

#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

namespace pastiva {

class Defaults;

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
    // Why a stored value does not read as itself but as the default (wrong
    // type, out of range); empty when it reads as stored.
    virtual QString readProblem(const QJsonValue &stored) const = 0;
    // Why the store refuses to take a value; empty when it takes it.
    virtual QString writeProblem(const QJsonValue &value) const = 0;
    // The same, and why the value may not stand beside the other settings
    // the store holds now (two named shortcuts on one chord).
    virtual QString writeProblem(const QJsonValue &value, const Defaults &beside) const = 0;
    // The stored encoding of a value typed on the command line, if it is one
    // of the key's type (writeProblem() still decides whether it is taken).
    virtual std::optional<QJsonValue> parse(const QString &text) const = 0;

private:
    const char *m_name;
    const char *m_storedName;
};

// What a key accepts beyond its type, for every writer alike (the command
// line, the settings window, the program). `check` says why a value is
// refused, empty when it is accepted. A range holds for reading too: a stored
// value outside it (an older version, a hand edit) reads as the default. A rule
// that holds for writes only leaves the stored value to its readers, who
// cope with it (an invalid ignore pattern must not drop the valid ones).
template <typename T> struct ValueRule {
    enum class Scope { writeAndRead, write };
    std::function<QString(const T &)> check;
    Scope scope = Scope::writeAndRead;
    // A number's bounds, which `check` keeps, for the controls that offer a
    // range (a field's arrows stop there); none where the type sets the bound.
    std::optional<T> minimum = std::nullopt;
    std::optional<T> maximum = std::nullopt;
    // A rule between settings, checked on writes against what the store holds
    // then. Not on reads: which of two clashing values to drop is no reader's
    // choice, and a clash can only come from an edit by hand.
    std::function<QString(const T &, const Defaults &)> checkBeside = {};
};

template <typename T> class Key final : public KeyBase {
public:
    using Value = T;
    using Codec = ValueCodec<T>;

    Key(const char *name, const char *storedName, T defaultValue, ValueRule<T> rule = {})
        : KeyBase(name, storedName)
        , m_default(std::move(defaultValue))
        , m_rule(std::move(rule))
    {
    }

    const T &defaultValue() const { return m_default; }

    // A missing, undecodable or out-of-range stored value reads as the default.
    T decode(const QJsonValue &stored) const
    {
        if (stored.isUndefined())
            return m_default;
        auto value = Codec::decode(stored);
        if (!value || !readableProblem(*value).isEmpty())
            return m_default;
        return std::move(*value);
    }
    QJsonValue encode(const T &value) const { return Codec::encode(value); }

    const ValueRule<T> &rule() const { return m_rule; }

    // Why a value would be refused by the store; empty when it is accepted.
    QString refusal(const T &value) const { return m_rule.check ? m_rule.check(value) : QString(); }
    // The same, counting the rule between this setting and the others.
    QString refusal(const T &value, const Defaults &beside) const
    {
        auto problem = refusal(value);
        if (problem.isEmpty() && m_rule.checkBeside)
            problem = m_rule.checkBeside(value, beside);
        return problem;
    }

    QString typeName() const override { return Codec::typeName(); }
    QJsonValue defaultJson() const override { return Codec::encode(m_default); }
    QString readProblem(const QJsonValue &stored) const override
    {
        const auto value = Codec::decode(stored);
        return value ? readableProblem(*value) : QStringLiteral("expected ") + typeName();
    }
    QString writeProblem(const QJsonValue &value) const override
    {
        const auto decoded = Codec::decode(value);
        return decoded ? refusal(*decoded) : QStringLiteral("expected ") + typeName();
    }
    QString writeProblem(const QJsonValue &value, const Defaults &beside) const override
    {
        const auto decoded = Codec::decode(value);
        return decoded ? refusal(*decoded, beside) : QStringLiteral("expected ") + typeName();
    }
    std::optional<QJsonValue> parse(const QString &text) const override
    {
        const auto value = Codec::parse(text);
        return value ? std::optional(Codec::encode(*value)) : std::nullopt;
    }

private:
    QString readableProblem(const T &value) const
    {
        return m_rule.scope == ValueRule<T>::Scope::writeAndRead ? refusal(value) : QString();
    }

    T m_default;
    ValueRule<T> m_rule;
};

} // namespace pastiva
