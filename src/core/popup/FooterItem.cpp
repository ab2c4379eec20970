/*
 * Keeps one footer item's observable state: each setter returns early on an equal value, so a
 * signal marks a real change.
 */
#include "core/popup/FooterItem.h"

namespace pastiva {

FooterItem::FooterItem(QString title, QString label, Action action, Options options, QObject *parent)
    : QObject(parent)
    , m_title(std::move(title))
    , m_label(std::move(label))
    , m_action(std::move(action))
    , m_options(std::move(options))
{
}

void FooterItem::setSelected(bool selected)
{
    if (m_isSelected == selected)
        return;
    m_isSelected = selected;
    emit selectedChanged();
}

void FooterItem::setShowConfirmation(bool show)
{
    if (m_showConfirmation == show)
        return;
    m_showConfirmation = show;
    emit showConfirmationChanged();
}

void FooterItem::setVisible(bool visible)
{
    if (m_isVisible == visible)
        return;
    m_isVisible = visible;
    emit visibleChanged();
}

void FooterItem::answerConfirmation(bool confirmed)
{
    // Lowered through the setter before the action, so code the action triggers already finds the
    // question answered; a refusal ends here.
    setShowConfirmation(false);
    if (confirmed)
        runAction();
}

} // namespace pastiva
