#pragma once

#include <QWidget>

class QLabel;

namespace pastiva {

// The bar below the list: a usage hint that depends on whether the search
// counts as visible. The footer's actions are reached with the keyboard only.
class FooterView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FooterView)

public:
    static constexpr int horizontalPadding = 10;
    static constexpr int verticalPadding = 6;

    explicit FooterView(QWidget *parent = nullptr);

    void setSearchVisible(bool visible);
    QString hint() const;

private:
    QLabel *m_hint;
};

} // namespace pastiva
