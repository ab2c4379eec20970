#pragma once

#include "ui/settings/SettingsServices.h"

#include <QWidget>

#include <vector>

class QActionGroup;
class QStackedWidget;
class QToolBar;

namespace pastiva::settings {

class SettingsPage;

// The settings window: a toolbar with one button per pane and the chosen
// pane below it. Made once per run and kept; every open brings it to the
// front. Escape closes it.
class SettingsWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsWindow)

public:
    explicit SettingsWindow(const SettingsServices &services, QWidget *parent = nullptr);
    ~SettingsWindow() override;

    // Shows the window on the pane last chosen (the first at the start) and
    // raises it over other windows.
    void open();

    const std::vector<SettingsPage *> &pages() const { return m_pages; }
    SettingsPage *page(const QString &identifier) const;
    SettingsPage *currentPage() const;
    void showPage(const QString &identifier);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeOnScreen();

    void addPage(SettingsPage *page);

    QToolBar *m_toolBar;
    QActionGroup *m_actions;
    QStackedWidget *m_stack;
    std::vector<SettingsPage *> m_pages;
    bool m_placed = false;
};

} // namespace pastiva::settings
