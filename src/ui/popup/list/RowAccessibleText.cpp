/*
 * Puts together the sentence a screen reader says for a row. ofItem and ofAction gather their
 * parts and pass them to joined, which drops the empty ones and adds the row's place, so a helper
 * with nothing to say returns an empty string. Nothing is kept between calls.
 */
#include "ui/popup/list/RowAccessibleText.h"

#include "core/models/HistoryItem.h"
#include "core/presentation/ColorImage.h"
#include "core/presentation/HistoryItemDecorator.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QStringList>

namespace pastiva::RowAccessibleText {

namespace {

Qt::KeyboardModifiers qtModifiers(EventModifierFlags flags)
{
    Qt::KeyboardModifiers modifiers;
    if (flags.testFlag(EventModifier::ctrl))
        modifiers |= Qt::ControlModifier;
    if (flags.testFlag(EventModifier::alt))
        modifiers |= Qt::AltModifier;
    if (flags.testFlag(EventModifier::shift))
        modifiers |= Qt::ShiftModifier;
    if (flags.testFlag(EventModifier::super))
        modifiers |= Qt::MetaModifier;
    return modifiers;
}

// The first case that fits wins. The picture case asks for the thumbnail's size, not its pixels. A
// single file falls through to the cases below, since only two or more are announced as a count.
QString shown(const HistoryItemDecorator &decorator)
{
    if (!decorator.thumbnailSize().isEmpty())
        return QCoreApplication::translate(
            "RowAccessibleText", "Image", "a row showing a picture, as a screen reader says it");
    if (const auto files = decorator.item()->fileURLs().size(); files > 1)
        return QCoreApplication::translate(
            "RowAccessibleText", "%n files", "a row standing for several files", int(files));
    if (!ColorImage::from(decorator.title()).isNull())
        return QCoreApplication::translate(
            "RowAccessibleText", "Colour %1", "a row whose text is a colour code such as #ff8800")
            .arg(decorator.title().trimmed());
    return decorator.shownTitle();
}

// Empty parts go first, or they would leave stray commas: "Image", "" and "" at 3 of 25 give
// "Image, 3 of 25". The position is said as given, so the caller counts from one.
QString joined(QStringList parts, int position, int count)
{
    parts.removeAll(QString());
    parts << QCoreApplication::translate(
        "RowAccessibleText", "%1 of %2", "a row's place in the list, as in \"3 of 25\"")
                 .arg(position)
                 .arg(count);
    return parts.join(QStringLiteral(", "));
}

} // namespace

QString shortcut(const KeyShortcuts &shortcuts)
{
    for (const auto &each : shortcuts) {
        // A shortcut without a key is skipped before the key is dereferenced below; the empty set
        // stands for no modifier held.
        if (!each.key || !each.isVisible(shortcuts, {}))
            continue;
        return QKeySequence(QKeyCombination(qtModifiers(each.modifierFlags), Qt::Key(*each.key)))
            .toString(QKeySequence::NativeText);
    }
    return {};
}

QString ofItem(const HistoryItemDecorator &decorator, int position, int count)
{
    return joined(
        {shown(decorator), shortcut(decorator.shortcuts()),
            decorator.isPinned() ? QCoreApplication::translate("RowAccessibleText", "pinned", "said of a pinned row")
                                 : QString()},
        position, count);
}

QString ofAction(const QString &label, const KeyShortcuts &shortcuts, int position, int count)
{
    return joined({label, shortcut(shortcuts)}, position, count);
}

} // namespace pastiva::RowAccessibleText
