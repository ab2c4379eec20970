/*
 * Lays out a bold cyan mark at the left and a hint label at the right, and lets setSearchVisible
 * switch the hint between two translated texts; the label itself holds the current one, which
 * hint() reads back.
 */
#include "ui/popup/FooterView.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pastiva {

FooterView::FooterView(QWidget *parent)
    : QWidget(parent)
    , m_hint(new QLabel(this))
{
    auto *mark = new QLabel(tr("Tip", "the mark before the hint"), this);
    auto font = mark->font();
    font.setBold(true);
    mark->setFont(font);
    auto markPalette = mark->palette();
    markPalette.setColor(QPalette::WindowText, Qt::cyan);
    mark->setPalette(markPalette);
    m_hint->setForegroundRole(QPalette::PlaceholderText);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    layout->addWidget(mark, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addWidget(m_hint, 0, Qt::AlignVCenter);
    // Gives the hint its first text; the label would otherwise stay empty until a caller reported
    // the search's state.
    setSearchVisible(true);
}

void FooterView::setSearchVisible(bool visible)
{
    m_hint->setText(
        visible ? tr("Press Enter to copy, Alt+Enter to paste, hold Alt for shortcuts") : tr("Type to search"));
}

QString FooterView::hint() const
{
    return m_hint->text();
}

} // namespace pastiva
