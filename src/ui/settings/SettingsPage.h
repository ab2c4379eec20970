#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

namespace pastiva::settings {

// One pane of the settings window: what its toolbar button shows, and the
// controls. A pane reads every value from the settings when it is shown or
// told of a change, and keeps none of its own.
class SettingsPage : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual QString identifier() const = 0;
    virtual QString title() const = 0;
    virtual QIcon icon() const = 0;
};

} // namespace pastiva::settings
