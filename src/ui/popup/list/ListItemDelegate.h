#pragma once

#include <QFontMetricsF>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

namespace pastiva {

class Defaults;
class KeyCodeMapper;
class ModifierFlags;
struct ListItemLayout;
struct ListRow;
struct KeyShortcut;

// Paints the rows of a HistoryListModel: nothing but the row it is asked
// for, from the row's fields, so the cost follows the rows on screen.
class ListItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListItemDelegate)

public:
    ListItemDelegate(const Defaults &defaults, const KeyCodeMapper &mapper, const ModifierFlags &modifierFlags,
        QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // A shortcut as a row shows it: the modifier names and the key, a
    // character or, for a key without one (Backspace), its name. None for a
    // shortcut without a key.
    struct ShortcutText {
        QString modifiers;
        QString key;
    };
    static std::optional<ShortcutText> shortcutText(const KeyShortcut &shortcut, const KeyCodeMapper &mapper);

    // Rows painted since the start, for the benchmark.
    static qint64 paintedRows();

    // While a view measures all its rows at once: the setting their heights
    // follow is read once for the pass, not once a row (a long history has
    // ten thousand of them, and the list measures them at each keystroke).
    class MeasuringPass final {
        Q_DISABLE_COPY_MOVE(MeasuringPass)

    public:
        explicit MeasuringPass(const ListItemDelegate &delegate);
        ~MeasuringPass();

    private:
        const ListItemDelegate &m_delegate;
        std::optional<bool> m_outer;
    };

private:
    const QFontMetricsF &metrics(const QFont &font) const;
    void paintShortcuts(QPainter &painter, const ListRow &row, const ListItemLayout &layout, const QFont &font) const;

    const Defaults &m_defaults;
    const KeyCodeMapper &m_mapper;
    const ModifierFlags &m_modifierFlags;
    mutable QFont m_metricsFont;
    mutable std::optional<QFontMetricsF> m_metrics;
    mutable std::optional<bool> m_passShowIcons; // during a MeasuringPass
};

} // namespace pastiva
