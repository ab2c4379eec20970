/*
 * Builds the rules that setting values are checked against. A check returns an empty string for a
 * value that passes and otherwise a translated phrase saying what is wrong. Most rules look at the
 * value alone; the shortcut rule also has a second check, which reads the other named shortcuts
 * from the settings to find a clash.
 */
#include "core/settings/ValueRules.h"

#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/text/IcuRegex.h"

#include <QCoreApplication>

namespace pastiva::ValueRules {

namespace {

QString translated(const char *text, const char *disambiguation = nullptr)
{
    // Looked up at each call, so a message is in the language installed when the check runs.
    return QCoreApplication::translate("ValueRules", text, disambiguation);
}

// The function keys F1 to F24 as X11 keycodes (evdev codes + 8), the same on
// every layout.
bool isFunctionKey(unsigned int keyCode)
{
    // F1 to F10 are 67 to 76, F11 and F12 are 95 and 96, and F13 to F24 are 191 to 202.
    return (keyCode >= 67 && keyCode <= 76) || keyCode == 95 || keyCode == 96 || (keyCode >= 191 && keyCode <= 202);
}

// X11 keycodes run from 8 to 255.
bool isKey(unsigned int keyCode)
{
    return keyCode >= 8 && keyCode <= 255;
}

QString chordProblem(const HotkeyShortcut &shortcut)
{
    if (!isKey(shortcut.keyCode))
        return translated("is not a key");
    const auto held = comparableModifiers(shortcut.modifiers);
    const auto chordModifiers = EventModifierFlags(EventModifier::ctrl) | EventModifier::alt | EventModifier::super;
    // Shift with keycode 38 (A on a US layout) fails here, while Shift with keycode 67 (F1)
    // passes.
    if (!(held & chordModifiers) && !isFunctionKey(shortcut.keyCode))
        return translated("needs Ctrl, Alt or Super held with it, unless it is a function key");
    return {};
}

bool sameChord(const HotkeyShortcut &a, const HotkeyShortcut &b)
{
    // Both sides go through comparableModifiers, the form chordProblem tests too.
    return a.keyCode == b.keyCode && comparableModifiers(a.modifiers) == comparableModifiers(b.modifiers);
}

QString clashProblem(const QString &own, const HotkeyShortcut &shortcut, const Defaults &defaults)
{
    for (const auto *other : {&Keys::popupShortcut, &Keys::pinShortcut, &Keys::deleteShortcut}) {
        // Without this, storing a shortcut again unchanged would clash with itself.
        if (other->storedName() == own)
            continue;
        // A name with no shortcut set takes no chord.
        if (const auto taken = defaults.value(*other); taken && sameChord(*taken, shortcut))
            return translated("is already the %1 shortcut").arg(shortcutTitle(other->storedName()));
    }
    return {};
}

} // namespace

ValueRule<int> atLeast(int minimum)
{
    ValueRule<int> rule{[minimum](const int &value) {
        return value >= minimum ? QString() : translated("must be at least %1").arg(minimum);
    }};
    // The bound is kept twice: the lambda enforces it, and this field lets a control read it.
    rule.minimum = minimum;
    return rule;
}

ValueRule<int> between(int minimum, int maximum)
{
    ValueRule<int> rule{[minimum, maximum](const int &value) {
        // Both ends are allowed; a minimum above the maximum would refuse every number.
        return value >= minimum && value <= maximum ? QString()
                                                    : translated("must be from %1 to %2").arg(minimum).arg(maximum);
    }};
    rule.minimum = minimum;
    rule.maximum = maximum;
    return rule;
}

ValueRule<double> positive()
{
    // NaN is refused as well, since it compares false with 0.
    return {[](const double &value) { return value > 0 ? QString() : translated("must be greater than 0"); }};
}

ValueRule<QSizeF> extent()
{
    return {[](const QSizeF &size) {
        // The upper limit is 4 * 7680 = 30720, itself allowed. NaN fails both comparisons.
        const auto fits = [](double side) { return side > 0 && side <= maximumExtent; };
        return fits(size.width()) && fits(size.height())
            ? QString()
            : translated("width and height must each be greater than 0 and at most %1").arg(maximumExtent);
    }};
}

ValueRule<QStringList> regularExpressions()
{
    return {[](const QStringList &patterns) {
                // Stops at the first pattern that does not compile, so one is reported at a time;
                // an empty list passes.
                for (const auto &pattern : patterns) {
                    QString error;
                    // Pattern and error are filled in by a single arg call, so a "%2" inside the
                    // pattern stays as typed.
                    if (!IcuRegex::compile(pattern, false, &error))
                        return translated("\"%1\" is not a valid regular expression: %2").arg(pattern, error);
                }
                return QString();
            },
        ValueRule<QStringList>::Scope::write};
}

ValueRule<std::optional<HotkeyShortcut>> shortcut(const char *storedName)
{
    using Value = std::optional<HotkeyShortcut>;
    // No shortcut at all is a valid value, here and in the check beside the other settings.
    ValueRule<Value> rule{[](const Value &value) { return value ? chordProblem(*value) : QString(); }};
    // The name is copied into the lambda, so the rule does not depend on how long the caller's
    // characters live.
    rule.checkBeside = [own = QString::fromLatin1(storedName)](const Value &value, const Defaults &defaults) {
        return value ? clashProblem(own, *value, defaults) : QString();
    };
    return rule;
}

QString shortcutTitle(const QString &storedName)
{
    if (storedName == Keys::popupShortcut.storedName())
        return translated("Open", "the shortcut that opens the popup");
    if (storedName == Keys::pinShortcut.storedName())
        return translated("Pin", "the shortcut that pins an item");
    // Any name other than the two above ends up here, so a new named shortcut needs its own
    // branch.
    return translated("Delete", "the shortcut that deletes an item");
}

} // namespace pastiva::ValueRules
