#pragma once

#include "core/settings/Key.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QSpinBox;

namespace pastiva {

class Defaults;

namespace settings {

// A whole-number setting as a field with arrows, bound both ways. It offers
// the range the store accepts (the key's rule), so it shows whatever value
// is stored, and it takes what is typed as typed: an entry the store
// refuses, or one that is no number, is refused in the open (the field
// marked, the reason below it) and nothing is stored. Never cut to fit: a
// digit too many is a slip, and storing the rest (100 for 1000 as the
// history size) would cost history.
class NumberField final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NumberField)

public:
    NumberField(const Key<int> &key, Defaults &defaults, QWidget *parent = nullptr);

    QSpinBox *spinBox() const { return m_box; }
    // The refusal shown below the field; empty while there is none.
    QString problem() const;
    // Puts `widget` on the field's line, after it.
    void addBeside(QWidget *widget, int stretch = 0);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Why the text in the field cannot be stored; empty when it can.
    QString typedProblem() const;
    void showProblem(const QString &problem);
    // Shows the text in the field in the problem colour, or as usual.
    void mark(bool refused);
    void store(int value);

    const Key<int> &m_key;
    Defaults &m_defaults;
    QSpinBox *m_box;
    QHBoxLayout *m_line;
    QLabel *m_problem;
};

} // namespace settings

} // namespace pastiva
