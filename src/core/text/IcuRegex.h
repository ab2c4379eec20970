#pragma once

#include <QDeadlineTimer>
#include <QString>

#include <memory>
#include <optional>

struct URegularExpression;

namespace pastiva {

// A regular expression in ICU's syntax (the one users write in ignore rules
// and searches), with a time limit: patterns come from users and a
// catastrophic one must not freeze the program.
class IcuRegex final {
public:
    enum class Result { found, notFound, timedOut };

    // None when the pattern does not compile; `error` then holds ICU's reason
    // and where in the pattern it stopped.
    static std::optional<IcuRegex> compile(
        const QString &pattern, bool caseInsensitive = false, QString *error = nullptr);

    // Looks for a match anywhere in `text`, giving up after `timeLimit` steps
    // of the match engine (roughly milliseconds).
    Result search(const QString &text, int timeLimit = defaultTimeLimit) const;
    // The first match as a UTF-16 offset and length.
    std::optional<std::pair<qsizetype, qsizetype>> firstMatch(
        const QString &text, int timeLimit = defaultTimeLimit) const;

    struct Match {
        Result result = Result::notFound;
        qsizetype start = 0; // UTF-16 offset and length, when found
        qsizetype length = 0;
    };
    // As firstMatch, and also giving up once `deadline` passes, even in the
    // middle of the text: for callers that run one pattern over many texts
    // and need the whole run bounded, not only each text.
    Match find(const QString &text, int timeLimit, const QDeadlineTimer &deadline) const;

    static constexpr int defaultTimeLimit = 200;

private:
    struct Deleter {
        void operator()(URegularExpression *regex) const;
    };
    explicit IcuRegex(URegularExpression *regex);
    bool run(const QString &text, int timeLimit, bool *timedOut, const QDeadlineTimer *deadline = nullptr) const;

    std::unique_ptr<URegularExpression, Deleter> m_regex;
};

} // namespace pastiva
