/*
 * Wraps ICU's C regex API. compile() turns a pattern into an object that owns the ICU expression;
 * search(), firstMatch() and find() all go through run(), which sets the text, the step limit and
 * the deadline callback anew before each match. The ICU expression keeps the position of its last
 * match, which find() reads back before anything else can run. So the methods are const but change
 * shared state: one object must not be used by two threads at once.
 */
#include "core/text/IcuRegex.h"

#include <unicode/uregex.h>

namespace pastiva {

void IcuRegex::Deleter::operator()(URegularExpression *regex) const
{
    uregex_close(regex);
}

IcuRegex::IcuRegex(URegularExpression *regex)
    : m_regex(regex)
{
}

std::optional<IcuRegex> IcuRegex::compile(const QString &pattern, bool caseInsensitive, QString *error)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    URegularExpression *regex = uregex_open(reinterpret_cast<const UChar *>(pattern.utf16()),
        static_cast<int32_t>(pattern.size()), caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0, &parseError, &status);
    if (U_FAILURE(status)) {
        uregex_close(regex);
        if (error) {
            *error = QString::fromLatin1(u_errorName(status));
            if (parseError.offset >= 0)
                *error += QStringLiteral(" at offset %1").arg(parseError.offset);
        }
        return std::nullopt;
    }
    return IcuRegex(regex);
}

namespace {

// Called by the engine every few thousand steps while it matches.
UBool beforeDeadline(const void *context, int32_t /*steps*/)
{
    // False makes ICU give up with U_REGEX_STOPPED_BY_CALLER, which run() reports as a timeout.
    return !static_cast<const QDeadlineTimer *>(context)->hasExpired();
}

} // namespace

bool IcuRegex::run(const QString &text, int timeLimit, bool *timedOut, const QDeadlineTimer *deadline) const
{
    UErrorCode status = U_ZERO_ERROR;
    // The text is borrowed, not copied: it must outlive the call, which it does.
    uregex_setText(
        m_regex.get(), reinterpret_cast<const UChar *>(text.utf16()), static_cast<int32_t>(text.size()), &status);
    uregex_setTimeLimit(m_regex.get(), timeLimit, &status);
    // The callback stays set only for this call; a later call without a
    // deadline must not see a dangling one.
    uregex_setMatchCallback(m_regex.get(), deadline ? beforeDeadline : nullptr, deadline, &status);
    // ICU calls do nothing once `status` holds an error, so this one check covers the three
    // setters above.
    const bool found = U_SUCCESS(status) && uregex_findNext(m_regex.get(), &status);
    *timedOut = status == U_REGEX_TIME_OUT || status == U_REGEX_STOPPED_BY_CALLER;
    return found && U_SUCCESS(status);
}

IcuRegex::Result IcuRegex::search(const QString &text, int timeLimit) const
{
    bool timedOut = false;
    const bool found = run(text, timeLimit, &timedOut);
    // Asked first, because run() also returns false after a timeout.
    if (timedOut)
        return Result::timedOut;
    return found ? Result::found : Result::notFound;
}

std::optional<std::pair<qsizetype, qsizetype>> IcuRegex::firstMatch(const QString &text, int timeLimit) const
{
    const auto match = find(text, timeLimit, QDeadlineTimer(QDeadlineTimer::Forever));
    if (match.result != Result::found)
        return std::nullopt;
    return std::pair<qsizetype, qsizetype>{match.start, match.length};
}

IcuRegex::Match IcuRegex::find(const QString &text, int timeLimit, const QDeadlineTimer &deadline) const
{
    // The callback is only asked now and then, so a short text could finish without noticing a
    // deadline that has already passed.
    if (deadline.hasExpired())
        return {Result::timedOut};
    bool timedOut = false;
    const bool found = run(text, timeLimit, &timedOut, deadline.isForever() ? nullptr : &deadline);
    if (!found)
        return {timedOut ? Result::timedOut : Result::notFound};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t start = uregex_start(m_regex.get(), 0, &status);
    const int32_t end = uregex_end(m_regex.get(), 0, &status);
    if (U_FAILURE(status))
        return {Result::notFound};
    // For b+ in "abbc" the start is 1 and the end 3, so the length is 2.
    return {Result::found, start, end - start};
}

} // namespace pastiva
