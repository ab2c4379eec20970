#pragma once

#include <QDialog>

namespace pastiva {

class Defaults;

namespace settings {

// Our own switches for the notifications of new copies: the desktop has no
// per-application page to send the user to.
class NotificationSettingsDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotificationSettingsDialog)

public:
    explicit NotificationSettingsDialog(Defaults &defaults, QWidget *parent = nullptr);
};

} // namespace settings

} // namespace pastiva
