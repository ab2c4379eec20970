#pragma once

#include <QStyledItemDelegate>

namespace pastiva::settings {

class PinsTableModel;

// Edits the pins table: the key from the free letters only, the content in a
// field that warns, for rich text, that editing keeps plain text alone. The
// alias is stored as it is typed, and Escape puts back the one it had.
class PinsDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PinsDelegate)

public:
    explicit PinsDelegate(PinsTableModel &model, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    PinsTableModel &m_model;
};

} // namespace pastiva::settings
