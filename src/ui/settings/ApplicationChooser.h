#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace pastiva {

class InstalledApplications;

namespace settings {

class ApplicationListIcons;

// Picks one of the installed applications by name and icon; answers its
// desktop id, the identity copies are recorded with.
class ApplicationChooser final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ApplicationChooser)

public:
    explicit ApplicationChooser(const InstalledApplications &applications, QWidget *parent = nullptr);

    // Lists the applications afresh, skipping `listed`.
    void populate(const QStringList &listed);
    QString chosen() const;
    QListWidget *list() const { return m_list; }

private:
    void filter(const QString &text);

    const InstalledApplications &m_applications;
    QLineEdit *m_filter;
    QListWidget *m_list;
    ApplicationListIcons *m_icons;
};

} // namespace settings

} // namespace pastiva
