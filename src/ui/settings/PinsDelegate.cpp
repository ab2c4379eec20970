#include "ui/settings/PinsDelegate.h"

#include "ui/settings/PaneWidgets.h"
#include "ui/settings/PinsTableModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

namespace pastiva::settings {

namespace {

// The alias an editor opened on, for Escape to put back.
constexpr const char *aliasAtStart = "aliasAtStart";

} // namespace

PinsDelegate::PinsDelegate(PinsTableModel &model, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

QWidget *PinsDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Each editor is named after its column.
    const auto columnName = m_model.headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
    if (index.column() == PinsTableModel::key) {
        auto *box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("pinPicker"));
        box->setAccessibleName(columnName);
        box->addItems(m_model.pinChoices(index.row()));
        // A choice is stored at once, not when the editor closes.
        connect(
            box, &QComboBox::activated, this, [this, box] { emit const_cast<PinsDelegate *>(this)->commitData(box); });
        return box;
    }
    auto *editor = qobject_cast<QLineEdit *>(QStyledItemDelegate::createEditor(parent, option, index));
    if (!editor)
        return nullptr;
    if (index.column() == PinsTableModel::content) {
        editor->setObjectName(QStringLiteral("contentEditor"));
        editor->setAccessibleName(columnName);
        if (m_model.isRichText(index.row())) {
            auto *warning = editor->addAction(QIcon::fromTheme(QStringLiteral("dialog-warning"),
                                                  QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning)),
                QLineEdit::TrailingPosition);
            warning->setObjectName(QStringLiteral("richTextWarning"));
            const auto lost = index.data(Qt::ToolTipRole).toString();
            warning->setToolTip(lost);
            editor->setToolTip(lost);
        }
        // Every keystroke is stored, as the alias's are.
        connect(editor, &QLineEdit::textEdited, this,
            [this, editor] { emit const_cast<PinsDelegate *>(this)->commitData(editor); });
    } else {
        editor->setObjectName(QStringLiteral("aliasEditor"));
        editor->setAccessibleName(columnName);
        editor->setProperty(aliasAtStart, index.data(Qt::EditRole));
        connect(editor, &QLineEdit::textEdited, this,
            [this, editor] { emit const_cast<PinsDelegate *>(this)->commitData(editor); });
    }
    return editor;
}

void PinsDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // Does not emit activated, so showing the present key stores nothing.
        box->setCurrentText(index.data(Qt::EditRole).toString());
        return;
    }
    // The row changes under the editor as it stores each keystroke: leave
    // the text, and the cursor in it, alone.
    auto *line = qobject_cast<QLineEdit *>(editor);
    // Typing marks the field as modified and setText clears the mark. The first load therefore
    // goes through, and later calls leave the text alone once the user has typed.
    if (line && line->text() != index.data(Qt::EditRole).toString() && !line->isModified())
        line->setText(index.data(Qt::EditRole).toString());
}

void PinsDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        model->setData(index, line->text(), Qt::EditRole);
}

bool PinsDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *alias = qobject_cast<QLineEdit *>(object);
    if (alias && alias->objectName() == u"aliasEditor" && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Each keystroke was stored already: Escape stores the alias from
        // before the edit again, then closes the editor as usual.
        alias->setText(alias->property(aliasAtStart).toString());
        emit commitData(alias);
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace pastiva::settings
