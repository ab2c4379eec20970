#include "ui/popup/preview/WrappingTextView.h"

#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>

namespace pastiva {

QSizeF WrappingTextView::size(
    QSizeF ideal, const std::function<qreal(qreal)> &heightAt, qreal maxHeight, qreal wrapWidth)
{
    QSizeF size = ideal;
    if (ideal.width() > wrapWidth)
        size = QSizeF(wrapWidth, heightAt(wrapWidth));
    return QSizeF(size.width(), std::min(size.height(), maxHeight));
}

WrappingTextView::WrappingTextView(const QString &text, qreal maxHeight, QWidget *parent)
    : WrappingTextView(text, QSizeF(0, maxHeight), parent)
{
}

WrappingTextView::WrappingTextView(const QString &text, QSizeF room, QWidget *parent)
    : QTextEdit(parent)
{
    const qreal maxHeight = room.height();
    // Room for the scroll bar, which a long text needs, inside the width given.
    const qreal wrapWidth = room.width() > 0
        ? std::max<qreal>(1, std::min(maxWidth, room.width() - verticalScrollBar()->sizeHint().width()))
        : maxWidth;
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);

    // Measured on a document of its own: the view's follows the view's width.
    QTextDocument measured;
    measured.setDocumentMargin(0);
    measured.setDefaultFont(font());
    measured.setPlainText(text);
    QTextOption wrapping = measured.defaultTextOption();
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    measured.setDefaultTextOption(wrapping);
    // Unwrapped first: one line per paragraph.
    measured.setTextWidth(-1);
    const QSizeF ideal(std::ceil(measured.idealWidth()), std::ceil(measured.size().height()));
    qreal fullHeight = ideal.height();
    m_textSize = size(
        ideal,
        [&measured, &fullHeight](qreal width) {
            measured.setTextWidth(width);
            fullHeight = std::ceil(measured.size().height());
            return fullHeight;
        },
        maxHeight, wrapWidth);
    const bool scrolls = fullHeight > maxHeight;
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setLineWrapColumnOrWidth(int(m_textSize.width()));
    const int scrollBar = scrolls ? verticalScrollBar()->sizeHint().width() : 0;
    setFixedSize(int(m_textSize.width()) + scrollBar, int(m_textSize.height()));
    // Laid out once, at the width it keeps: a text set before would be laid
    // out at the widget's first width too, in many more lines.
    setPlainText(text);
}

} // namespace pastiva
