#pragma once

#include <QIconEngine>

namespace pastiva {

// A generic application icon that needs no icon theme: a dashed rounded
// square around a question mark, drawn at whatever size is asked for, in a
// grey that reads on light and dark backgrounds.
class DrawnApplicationIcon final : public QIconEngine {
public:
    static QIcon icon();

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;
};

} // namespace pastiva
