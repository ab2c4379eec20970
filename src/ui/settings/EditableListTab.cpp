/*
 * Keeps a list widget in step with a stored list that a subclass owns. User actions go out through
 * addValue, removeValue and replaceValue, and what is stored comes back through showValues, which
 * throws away the rows and builds new ones, so no item or index may be kept across a change.
 * RowDelegate supplies the in-place editor and hands its final text to finishEdit, which decides
 * between storing and restoring. The line under the list is shared by the typed text, a refused
 * edit and the selected row, and the latest call to showProblem wins.
 */
#include "ui/settings/EditableListTab.h"

#include "ui/settings/PaneWidgets.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace pastiva::settings {

namespace {

constexpr int storedRole = Qt::UserRole;

// Edits a row in a line edit that shows at once whether the text can be
// stored; the row's own value is written only through the tab.
class RowDelegate final : public QStyledItemDelegate {
public:
    explicit RowDelegate(EditableListTab *tab)
        : QStyledItemDelegate(tab)
        , m_tab(tab)
    {
    }

    // The connection has the editor as its context, so it ends with the editor. The same check
    // runs here on each change and again in finishEdit, which has the final say.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        // Emptied, the field still shows what stays stored.
        editor->setPlaceholderText(index.data(storedRole).toString());
        editor->setAccessibleName(EditableListTab::tr("Edit entry"));
        QObject::connect(editor, &QLineEdit::textChanged, editor, [this, editor](const QString &text) {
            const auto problem = m_tab->problem(text);
            editor->setToolTip(problem);
            // Starts from the parent's palette each time, so the problem colour goes away as soon
            // as the text is acceptable again.
            auto palette = editor->parentWidget() ? editor->parentWidget()->palette() : editor->palette();
            if (!problem.isEmpty())
                palette.setColor(QPalette::Text, problemColor(palette));
            editor->setPalette(palette);
            m_tab->reviewEdit(text);
        });
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // Setting the text emits textChanged when it differs from the empty field, so a stored
        // value that breaks the rule is marked before the user types.
        static_cast<QLineEdit *>(editor)->setText(index.data(storedRole).toString());
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        // Called later: finishing rebuilds the rows, and with them this editor's.
        const auto text = static_cast<QLineEdit *>(editor)->text();
        // Both texts are copied now, because the index and the editor may be gone when the queued
        // call runs. With the tab as context, the call is dropped if the tab is destroyed first.
        const auto stored = index.data(storedRole).toString();
        QMetaObject::invokeMethod(
            m_tab, [tab = m_tab, stored, text] { tab->finishEdit(stored, text); }, Qt::QueuedConnection);
    }

private:
    EditableListTab *m_tab;
};

} // namespace

EditableListTab::EditableListTab(QWidget *parent)
    : QWidget(parent)
    , m_list(new QListWidget(this))
    , m_problem(problemLabel(this))
    , m_add(iconButton("list-add", QStringLiteral("+"), tr("Add"), this))
    , m_remove(iconButton("list-remove", QStringLiteral("−"), tr("Remove"), this))
    , m_controls(new QHBoxLayout)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    m_problem->setObjectName(QStringLiteral("problem"));
    layout->addWidget(m_problem);
    m_controls->setSpacing(2);
    m_controls->addWidget(m_add);
    m_controls->addWidget(m_remove);
    layout->addLayout(m_controls);

    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_list->setItemDelegate(new RowDelegate(this));
    auto *remove = new QAction(m_list);
    remove->setShortcuts({QKeySequence::Delete, QKeySequence(Qt::Key_Backspace)});
    // Limited to the list's own focus: while a row is being edited, Delete and Backspace belong to
    // the line edit and must not remove the row.
    remove->setShortcutContext(Qt::WidgetShortcut);
    m_list->addAction(remove);
    connect(remove, &QAction::triggered, this, &EditableListTab::removeSelected);
    connect(m_add, &QToolButton::clicked, this, &EditableListTab::add);
    connect(m_remove, &QToolButton::clicked, this, &EditableListTab::removeSelected);
    connect(m_list, &QListWidget::currentRowChanged, this, &EditableListTab::showSelectedProblem);
}

QStringList EditableListTab::rows() const
{
    QStringList shown;
    for (int row = 0; row < m_list->count(); ++row)
        shown << m_list->item(row)->data(storedRole).toString();
    return shown;
}

QString EditableListTab::problem(const QString &) const
{
    // Without an override, any text is acceptable.
    return {};
}

void EditableListTab::addDescription(const QString &description)
{
    static_cast<QVBoxLayout *>(layout())->addWidget(noteLabel(description, this));
}

void EditableListTab::showValues()
{
    // The row number is remembered, not the item, since clear() deletes the items. It is clamped
    // below: with row 4 of 5 current and one row gone, min(4, 3) selects the new last row.
    const auto selected = m_list->currentItem() ? std::optional(m_list->currentRow()) : std::nullopt;
    const auto values = this->values();
    m_list->clear();
    for (const auto &value : values) {
        auto *item = new QListWidgetItem(value, m_list);
        item->setData(storedRole, value);
        // List items are not editable by default; without this flag neither the edit triggers nor
        // editItem would open an editor.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        if (const auto reason = problem(value); !reason.isEmpty()) {
            item->setIcon(QIcon::fromTheme(QStringLiteral("dialog-warning")));
            item->setToolTip(reason);
            item->setForeground(problemColor(m_list->palette()));
        }
    }
    // The exchange empties the request as it is read, so one add opens one editor and later
    // rebuilds only restore the selection.
    if (const auto row = std::exchange(m_editAfterRebuild, std::nullopt); row && *row < m_list->count()) {
        m_list->setCurrentRow(*row);
        m_list->setFocus(Qt::OtherFocusReason);
        m_list->editItem(m_list->item(*row));
    } else if (selected && m_list->count() > 0) {
        m_list->setCurrentRow(std::min(*selected, m_list->count() - 1));
    }
}

void EditableListTab::add()
{
    // The new row is edited once the setting's change has rebuilt the rows.
    const int row = addValue();
    // Set only after addValue returns: a rebuild that addValue itself causes then cannot use up
    // the request before the final showValues.
    m_editAfterRebuild = row;
    showValues();
}

void EditableListTab::removeSelected()
{
    // An item can be current without being selected, and then nothing is removed. The value is
    // passed as a copy, so it outlives the item if the removal rebuilds the rows.
    if (auto *item = m_list->currentItem(); item && item->isSelected())
        removeValue(item->data(storedRole).toString());
}

void EditableListTab::reviewEdit(const QString &text)
{
    showProblem(problem(text));
}

void EditableListTab::finishEdit(const QString &stored, const QString &text)
{
    if (text.isEmpty() || text == stored || !problem(text).isEmpty()) {
        const auto refusal = problem(text);
        // Comes before the message, because changing the current row during the rebuild runs
        // showSelectedProblem, which would overwrite the refusal.
        showValues(); // the row shows its stored value again
        if (!refusal.isEmpty()) {
            //: %1 says why, such as that a pattern is not a valid regular expression
            showProblem(tr("Not stored: %1").arg(refusal));
        }
        return;
    }
    // The rebuild that follows a stored edit must not open another editor.
    m_editAfterRebuild.reset();
    replaceValue(stored, text);
}

QString EditableListTab::shownProblem() const
{
    // Asks about the label itself, so a problem is still reported while the whole tab is not on
    // screen.
    return m_problem->isHidden() ? QString() : m_problem->text();
}

void EditableListTab::showProblem(const QString &problem)
{
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
}

void EditableListTab::showSelectedProblem()
{
    const auto *item = m_list->currentItem();
    showProblem(item ? problem(item->data(storedRole).toString()) : QString());
}

} // namespace pastiva::settings
