#pragma once

#include <QWidget>

class QVariantAnimation;

namespace pastiva {

class AppState;
class SearchFieldView;

// The bar above the list: the program's title and the search field. Its
// bottom padding grows while the search counts as visible.
class HeaderView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HeaderView)

public:
    static constexpr int spacing = 8;
    static constexpr int horizontalPadding = 10;
    static constexpr int bottomPaddingSearching = 5;
    static constexpr int bottomPaddingIdle = 2;
    static constexpr int maximumSearchWidth = 360;

    explicit HeaderView(AppState &appState, QWidget *parent = nullptr);

    SearchFieldView *searchField() const { return m_search; }
    // Moves to the padding of `visible` over 0.2 s, or at once.
    void setSearchVisible(bool visible, bool animated);
    int bottomPadding() const;
    // The height once the padding has reached its target.
    int targetHeight() const;

private:
    void setBottomPadding(int padding);
    static int paddingFor(bool visible);

    SearchFieldView *m_search;
    QVariantAnimation *m_animation;
    bool m_searchVisible = true;
};

} // namespace pastiva
