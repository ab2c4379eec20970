#pragma once

#include <QDialog>

class QCheckBox;

namespace pastiva {

class WindowActivation;
class WindowFocus;

// A question of ours before something that cannot be undone, with a box to
// stop asking. The popup stays open while one of these shows.
class ConfirmationDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfirmationDialog)

public:
    // The texts are already translated.
    struct Texts {
        QString message;
        QString comment;
        QString confirm;
        QString cancel;
        QString suppress;
    };

    ConfirmationDialog(const Texts &texts, WindowFocus &focus, QWidget *parent = nullptr);

    // Shows the dialog with the keyboard; answered() follows, once.
    void ask();
    bool suppressChecked() const;

signals:
    void answered(bool confirmed, bool suppress);

private:
    QCheckBox *m_suppress;
    WindowActivation *m_activation;
};

} // namespace pastiva
