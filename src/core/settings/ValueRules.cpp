/*
 * Builds the checks that a setting's value has to pass. Each function returns a rule around a
 * lambda that answers an empty string for an accepted value and otherwise a message with the
 * requirement. The limits are captured by value, so a rule does not depend on the call that made
 * it.
 */
#include "core/settings/ValueRules.h"

#include "core/text/IcuRegex.h"

namespace pastiva::ValueRules {

ValueRule<int> atLeast(int minimum)
{
    return {[minimum](const int &value) {
        return value >= minimum ? QString() : QStringLiteral("must be at least %1").arg(minimum);
    }};
}

ValueRule<int> between(int minimum, int maximum)
{
    return {[minimum, maximum](const int &value) {
        return value >= minimum && value <= maximum ? QString()
                                                    : QStringLiteral("must be from %1 to %2").arg(minimum).arg(maximum);
    }};
}

ValueRule<double> positive()
{
    // NaN is refused too, as it compares false with 0.
    return {[](const double &value) { return value > 0 ? QString() : QStringLiteral("must be greater than 0"); }};
}

ValueRule<int> positiveInteger()
{
    return {[](const int &value) { return value > 0 ? QString() : QStringLiteral("must be greater than 0"); }};
}

ValueRule<QSizeF> extent()
{
    return {[](const QSizeF &size) {
        // With the limit at 30720, a side of 30720 passes and 30721 does not.
        const auto fits = [](double side) { return side > 0 && side <= maximumExtent; };
        return fits(size.width()) && fits(size.height())
            ? QString()
            : QStringLiteral("width and height must each be greater than 0 and at most %1").arg(maximumExtent);
    }};
}

ValueRule<QStringList> regularExpressions()
{
    return {[](const QStringList &patterns) {
                // Stops at the first pattern that fails, so the message names one pattern; an
                // empty list passes.
                for (const auto &pattern : patterns) {
                    QString error;
                    if (!IcuRegex::compile(pattern, false, &error))
                        return QStringLiteral("\"%1\" is not a valid regular expression: %2").arg(pattern, error);
                }
                return QString();
            },
        ValueRule<QStringList>::Scope::write};
}

} // namespace pastiva::ValueRules
