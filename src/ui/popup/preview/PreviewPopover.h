#pragma once

#include "core/search/Search.h"

#include <QWidget>

#include <memory>

namespace pastiva {

class Defaults;
class KeyCodeMapper;
class PreviewItemView;

// The window beside the popup that shows the selected item in full. It never
// takes the keyboard: the popup's search field keeps it, and the popup does
// not close because the preview appeared.
class PreviewPopover final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreviewPopover)

public:
    // Between the preview and the popup's edge.
    static constexpr int gap = 4;

    // `owner` is the list: the preview goes when the list does.
    PreviewPopover(const Defaults &defaults, const KeyCodeMapper &mapper, QWidget *owner);
    ~PreviewPopover() override;

    // Shows `decorator` beside `row` (both in screen coordinates), on the side
    // of `panel` where the screen has room.
    void open(const DecoratorPtr &decorator, const QRect &row, const QRect &panel);
    bool isOpenFor(const DecoratorPtr &decorator) const;

    // Where the preview of `size` goes: right of the panel, else left of it,
    // level with the row and inside the screen.
    static QPoint position(QSize size, const QRect &row, const QRect &panel, const QRect &screen);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    const Defaults &m_defaults;
    const KeyCodeMapper &m_mapper;
    PreviewItemView *m_content = nullptr;
    std::weak_ptr<HistoryItemDecorator> m_decorator;
};

} // namespace pastiva
