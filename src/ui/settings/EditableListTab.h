#pragma once

#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolButton;

namespace pastiva::settings {

// A tab of the ignore pane: a list of texts the user adds, edits in place
// and removes, with "+" and "−" below it. Subclasses say what the stored list
// is and how it changes; the rows always show what is stored.
//
// An edit replaces its row only when it ends with a text that is not empty,
// differs from the row's stored value and is acceptable; Escape, an emptied
// field or an unacceptable text leave the stored value as it was. Why a text
// is not acceptable shows under the list while it is typed, after it was
// refused, and for a stored row that breaks the rule while it is selected.
class EditableListTab : public QWidget {
    Q_OBJECT

public:
    explicit EditableListTab(QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    QToolButton *addButton() const { return m_add; }
    QToolButton *removeButton() const { return m_remove; }
    // The stored values, as the rows show them.
    QStringList rows() const;

    // Why `text` cannot be stored; empty when it can.
    virtual QString problem(const QString &text) const;
    // The edited text changed to `text`.
    void reviewEdit(const QString &text);
    // Ends an edit of the row whose stored value is `stored` with `text`.
    void finishEdit(const QString &stored, const QString &text);
    // What the line under the list says; empty while it is hidden.
    QString shownProblem() const;

protected:
    // Stored values in display order.
    virtual QStringList values() const = 0;
    // Stores a new row and answers its place among the rows, to edit it.
    virtual int addValue() = 0;
    virtual void removeValue(const QString &value) = 0;
    virtual void replaceValue(const QString &stored, const QString &edited) = 0;

    // Rebuilds the rows from the stored values; subclasses call it whenever
    // the setting changes.
    void showValues();
    QHBoxLayout *controls() const { return m_controls; }
    void addDescription(const QString &text);

private:
    void add();
    void removeSelected();
    void showProblem(const QString &problem);
    // The reason of the selected row, if its stored value breaks the rule.
    void showSelectedProblem();

    QListWidget *m_list;
    QLabel *m_problem;
    QToolButton *m_add;
    QToolButton *m_remove;
    QHBoxLayout *m_controls;
    std::optional<int> m_editAfterRebuild;
};

} // namespace pastiva::settings
