/*
 * Puts the title and the search field in one row and animates the row's bottom margin between two
 * paddings. setSearchVisible records the new state, then sets the margin at once or starts the
 * animation, whose steps write it through setBottomPadding. The layout's margin holds the padding
 * of the moment and m_searchVisible the one aimed at.
 */
#include "ui/popup/HeaderView.h"

#include "core/popup/AppState.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "ui/popup/SearchFieldView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVariantAnimation>

namespace pastiva {

HeaderView::HeaderView(AppState &appState, QWidget *parent)
    : QWidget(parent)
    , m_search(new SearchFieldView(appState, tr("Type to search"), this))
    , m_animation(new QVariantAnimation(this))
{
    auto *title = new QLabel(tr("Pastiva", "the popup's title"), this);
    auto font = title->font();
    font.setBold(true);
    title->setFont(font);
    title->setForegroundRole(QPalette::PlaceholderText);
    appState.history().defaults().observe(
        Keys::showTitle, title, [title](bool shown) { title->setVisible(shown); },
        Defaults::Observe::initialAndChanges);

    m_search->setMaximumWidth(maximumSearchWidth);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(spacing);
    layout->addWidget(title, 0, Qt::AlignVCenter);
    // The stretch and the field have equal factors, so they share the spare width until the field
    // reaches its maximum; the rest goes to the stretch.
    layout->addStretch(1);
    layout->addWidget(m_search, 1, Qt::AlignVCenter);
    layout->setContentsMargins(horizontalPadding, 0, horizontalPadding, paddingFor(m_searchVisible));

    m_animation->setDuration(200);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { setBottomPadding(value.toInt()); });
}

int HeaderView::paddingFor(bool visible)
{
    return visible ? bottomPaddingSearching : bottomPaddingIdle;
}

void HeaderView::setSearchVisible(bool visible, bool animated)
{
    if (visible == m_searchVisible)
        return;
    m_searchVisible = visible;
    m_animation->stop();
    if (!animated) {
        setBottomPadding(paddingFor(visible));
        return;
    }
    // Starts from the margin as it stands, so a change of direction midway does not jump: stopped
    // at 4 on the way from 2 to 5, it returns from 4 to 2.
    m_animation->setStartValue(bottomPadding());
    m_animation->setEndValue(paddingFor(visible));
    m_animation->start();
}

int HeaderView::bottomPadding() const
{
    return layout()->contentsMargins().bottom();
}

void HeaderView::setBottomPadding(int padding)
{
    auto margins = layout()->contentsMargins();
    margins.setBottom(padding);
    layout()->setContentsMargins(margins);
}

int HeaderView::targetHeight() const
{
    // 23 + 5 = 28 with the search visible, 23 + 2 = 25 without, even while the animation is still
    // running.
    return SearchFieldView::height + paddingFor(m_searchVisible);
}

} // namespace pastiva
