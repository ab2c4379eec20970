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

std::optional<IcuRegex> IcuRegex::compile(const QString &pattern, bool caseInsensitive)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    URegularExpression *regex = uregex_open(reinterpret_cast<const UChar *>(pattern.utf16()),
        static_cast<int32_t>(pattern.size()), caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0, &parseError, &status);
    if (U_FAILURE(status)) {
        uregex_close(regex);
        return std::nullopt;
    }
    return IcuRegex(regex);
}

bool IcuRegex::run(const QString &text, int timeLimit, bool *timedOut) const
{
    UErrorCode status = U_ZERO_ERROR;
    // The text is borrowed, not copied: it must outlive the call, which it does.
    uregex_setText(
        m_regex.get(), reinterpret_cast<const UChar *>(text.utf16()), static_cast<int32_t>(text.size()), &status);
    uregex_setTimeLimit(m_regex.get(), timeLimit, &status);
    const bool found = U_SUCCESS(status) && uregex_findNext(m_regex.get(), &status);
    *timedOut = status == U_REGEX_TIME_OUT;
    return found && U_SUCCESS(status);
}

IcuRegex::Result IcuRegex::search(const QString &text, int timeLimit) const
{
    bool timedOut = false;
    const bool found = run(text, timeLimit, &timedOut);
    if (timedOut)
        return Result::timedOut;
    return found ? Result::found : Result::notFound;
}

std::optional<std::pair<qsizetype, qsizetype>> IcuRegex::firstMatch(const QString &text, int timeLimit) const
{
    bool timedOut = false;
    if (!run(text, timeLimit, &timedOut))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t start = uregex_start(m_regex.get(), 0, &status);
    const int32_t end = uregex_end(m_regex.get(), 0, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    return std::pair<qsizetype, qsizetype>{start, end - start};
}

} // namespace pastiva
