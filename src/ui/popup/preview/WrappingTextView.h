#pragma once

#include <QSizeF>
#include <QTextEdit>

#include <functional>

namespace pastiva {

// The preview's text: as narrow as its longest line, wrapped at maxWidth (or
// the narrower room it is given), never taller than its room (it scrolls
// instead).
class WrappingTextView final : public QTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WrappingTextView)

public:
    static constexpr qreal maxWidth = 800;
    // Without a screen to measure.
    static constexpr qreal fallbackMaxHeight = 1000;

    // The size rule on its own: `ideal` is the text unwrapped, `heightAt` the
    // height of the text wrapped at a width.
    static QSizeF size(
        QSizeF ideal, const std::function<qreal(qreal)> &heightAt, qreal maxHeight, qreal wrapWidth = maxWidth);

    // `room` is the most the view may take, its scroll bar included; an empty
    // width means maxWidth.
    WrappingTextView(const QString &text, qreal maxHeight, QWidget *parent = nullptr);
    WrappingTextView(const QString &text, QSizeF room, QWidget *parent = nullptr);

    // The text's own size by the rule above, without the scroll bar.
    QSizeF textSize() const { return m_textSize; }

private:
    QSizeF m_textSize;
};

} // namespace pastiva
