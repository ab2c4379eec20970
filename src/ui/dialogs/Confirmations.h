#pragma once

#include "ui/dialogs/ConfirmationDialog.h"

#include <QObject>

#include <functional>

namespace pastiva {

class Defaults;
class FloatingPanel;
class Footer;
class FooterItem;
class WindowFocus;

// Asks the questions the footer's clear actions and the automation's clear
// are due: a dialog of ours above the popup, which stays open behind it.
// "Do not ask again" is kept only with a yes: a no never makes the next clear
// silent.
class Confirmations final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Confirmations)

public:
    Confirmations(
        Footer &footer, Defaults &defaults, WindowFocus &focus, FloatingPanel &panel, QObject *parent = nullptr);

    // The clearing the automation asked for, answered through `answer`.
    void askToClear(std::function<void(bool confirmed)> answer);

private:
    void ask(FooterItem &item);
    void show(const ConfirmationDialog::Texts &texts, std::function<void(bool confirmed, bool suppress)> answered);

    Defaults &m_defaults;
    WindowFocus &m_focus;
    FloatingPanel &m_panel;
};

} // namespace pastiva
