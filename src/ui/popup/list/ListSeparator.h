#pragma once

#include <QWidget>

namespace pastiva {

// The divider between blocks of rows: a hairline with room around it.
class ListSeparator final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListSeparator)

public:
    static constexpr int horizontalPadding = 10;
    static constexpr int verticalPadding = 3;
    static constexpr int lineWidth = 1;
    static constexpr int height = lineWidth + 2 * verticalPadding;

    explicit ListSeparator(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace pastiva
