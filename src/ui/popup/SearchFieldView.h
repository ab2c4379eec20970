#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace pastiva {

class AppState;

// The search field: a magnifier, the text bound to the history's search
// query, and a clear button while there is text. It keeps the keyboard focus
// for the whole popup; the content view decides what a key press does first.
class SearchFieldView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchFieldView)

public:
    static constexpr int height = 23;
    static constexpr int cornerRadius = 5;
    static constexpr int iconSize = 11;
    static constexpr int iconPadding = 5;

    SearchFieldView(AppState &appState, const QString &placeholder, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    bool isClearButtonShown() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showQuery();

    AppState &m_appState;
    QLineEdit *m_field;
    QToolButton *m_clear;
};

} // namespace pastiva
