#include "core/settings/ValueRules.h"

#include "core/text/IcuRegex.h"

#include <QCoreApplication>

namespace pastiva::ValueRules {

namespace {

QString translated(const char *text, const char *disambiguation = nullptr)
{
    return QCoreApplication::translate("ValueRules", text, disambiguation);
}

} // namespace

ValueRule<int> atLeast(int minimum)
{
    ValueRule<int> rule{[minimum](const int &value) {
        return value >= minimum ? QString() : translated("must be at least %1").arg(minimum);
    }};
    rule.minimum = minimum;
    return rule;
}

ValueRule<int> between(int minimum, int maximum)
{
    ValueRule<int> rule{[minimum, maximum](const int &value) {
        return value >= minimum && value <= maximum ? QString()
                                                    : translated("must be from %1 to %2").arg(minimum).arg(maximum);
    }};
    rule.minimum = minimum;
    rule.maximum = maximum;
    return rule;
}

ValueRule<double> positive()
{
    return {[](const double &value) { return value > 0 ? QString() : translated("must be greater than 0"); }};
}

ValueRule<QSizeF> extent()
{
    return {[](const QSizeF &size) {
        const auto fits = [](double side) { return side > 0 && side <= maximumExtent; };
        return fits(size.width()) && fits(size.height())
            ? QString()
            : translated("width and height must each be greater than 0 and at most %1").arg(maximumExtent);
    }};
}

ValueRule<QStringList> regularExpressions()
{
    return {[](const QStringList &patterns) {
                for (const auto &pattern : patterns) {
                    QString error;
                    if (!IcuRegex::compile(pattern, false, &error))
                        return translated("\"%1\" is not a valid regular expression: %2").arg(pattern, error);
                }
                return QString();
            },
        ValueRule<QStringList>::Scope::write};
}

} // namespace pastiva::ValueRules
