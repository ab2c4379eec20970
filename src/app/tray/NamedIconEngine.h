#pragma once

#include <QIcon>
#include <QIconEngine>

namespace pastiva::tray {

// Our drawn pixmaps under the name of an icon in the icon theme: a
// StatusNotifierItem host that finds the name draws that icon (recoloured for
// its panel when it is symbolic), and any other uses the pixmaps.
class NamedIconEngine final : public QIconEngine {
public:
    NamedIconEngine(QString name, QIcon pixmaps);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString iconName() override;
    QString key() const override;
    QIconEngine *clone() const override;

private:
    QString m_name;
    QIcon m_pixmaps;
};

} // namespace pastiva::tray
