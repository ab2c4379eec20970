#pragma once

#include <QWidget>

class QListWidget;
class QToolButton;

namespace pastiva {

class Defaults;
class InstalledApplications;

namespace settings {

class ApplicationChooser;
class ApplicationListIcons;

// The applications whose copies are not recorded (or, inverted, the only
// ones that are), by name and icon, stored as their desktop ids.
class IgnoreApplicationsTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IgnoreApplicationsTab)

public:
    IgnoreApplicationsTab(Defaults &defaults, const InstalledApplications *applications, QWidget *parent = nullptr);

    // The tab's name, with its mnemonic.
    static QString title();

    QListWidget *list() const { return m_list; }
    QToolButton *addButton() const { return m_add; }
    // Appends `identifier` unless it is listed already.
    void add(const QString &identifier);
    void removeSelected();

private:
    void showApplications();
    void choose();

    Defaults &m_defaults;
    const InstalledApplications *m_applications;
    QListWidget *m_list;
    QToolButton *m_add;
    ApplicationListIcons *m_icons; // none without applications
    ApplicationChooser *m_chooser = nullptr;
};

} // namespace settings

} // namespace pastiva
