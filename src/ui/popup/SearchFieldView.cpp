/*
 * Ties a line edit to the history's search query in both directions. Typing goes through
 * setSearchQuery, and searchQueryChanged leads to showQuery, which brings the field and the clear
 * button in line. The clear button only empties the query and leaves the field to that same path.
 */
#include "ui/popup/SearchFieldView.h"

#include "core/popup/AppState.h"
#include "ui/popup/PopupIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace pastiva {

SearchFieldView::SearchFieldView(AppState &appState, const QString &placeholder, QWidget *parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_field(new QLineEdit(this))
    , m_clear(new QToolButton(this))
{
    setFixedHeight(height);
    auto *magnifier = new QLabel(this);
    magnifier->setPixmap(PopupIcons::magnifier(palette().color(QPalette::Text), 0.8, devicePixelRatioF()));
    magnifier->setFixedSize(iconSize, iconSize);

    m_field->setPlaceholderText(placeholder);
    m_field->setAccessibleName(tr("Search history"));
    m_field->setFrame(false);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Lets the rounded fill drawn in paintEvent show through the field.
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_field->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);

    m_clear->setIcon(PopupIcons::clear(palette().color(QPalette::Text), 0.9, devicePixelRatioF()));
    m_clear->setIconSize(QSize(iconSize, iconSize));
    m_clear->setAutoRaise(true);
    m_clear->setAccessibleName(tr("Clear search"));
    // A click on the button leaves the keyboard focus where it is, so typing can go on.
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setCursor(Qt::ArrowCursor);
    m_clear->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    m_clear->setFixedSize(iconSize, iconSize);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(iconPadding, 0, iconPadding, 0);
    layout->setSpacing(4);
    layout->addWidget(magnifier);
    layout->addWidget(m_field, 1);
    layout->addWidget(m_clear);

    auto &history = m_appState.history();
    // textEdited reports the user's edits but not setText, so showQuery writing the field does not
    // send the query back.
    connect(m_field, &QLineEdit::textEdited, &history, &History::setSearchQuery);
    connect(&history, &History::searchQueryChanged, this, &SearchFieldView::showQuery);
    connect(m_clear, &QToolButton::clicked, &history, [&history] { history.setSearchQuery(QString()); });
    showQuery();
}

bool SearchFieldView::isClearButtonShown() const
{
    // isHidden looks at the button's own state; isVisible would also be false while the whole
    // popup is hidden.
    return !m_clear->isHidden();
}

void SearchFieldView::showQuery()
{
    const auto &query = m_appState.history().searchQuery();
    // setText moves the cursor to the end and clears the undo history, so a field that already
    // holds the query is left alone while the user types in the middle of it.
    if (m_field->text() != query)
        m_field->setText(query);
    m_clear->setVisible(!query.isEmpty());
}

void SearchFieldView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill = palette().color(QPalette::Text);
    fill.setAlphaF(0.1);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}

} // namespace pastiva
