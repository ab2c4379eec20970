#pragma once

#include <QMenu>

namespace pastiva::tray {

class StatusMenuModel;
struct StatusMenuEntry;

// The tray icon's menu as a QMenu, made from its model and made again
// whenever the model changes (recording paused or resumed).
class StatusMenu final : public QMenu {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusMenu)

public:
    explicit StatusMenu(StatusMenuModel &model, QWidget *parent = nullptr);

private:
    void rebuild();
    void fill(QMenu &menu, const QList<StatusMenuEntry> &entries);

    StatusMenuModel &m_model;
    QList<QMenu *> m_submenus;
};

} // namespace pastiva::tray
