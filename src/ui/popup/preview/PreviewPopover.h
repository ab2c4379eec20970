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

    // Below this much room beside the panel, the preview may cover the panel.
    static constexpr int minimumRoom = 200;

    // Shows `decorator` beside `row` (both in screen coordinates), on the side
    // of `panel` where the screen has room, within that room.
    void open(const DecoratorPtr &decorator, const QRect &row, const QRect &panel);
    bool isOpenFor(const DecoratorPtr &decorator) const;

    // The side of the panel a preview goes to, and the room it has there
    // (never more than the screen's visible frame): right of the panel where
    // its natural size fits, else left where it fits there, else the side with
    // more room, shrunk into it.
    struct Side {
        bool right;
        QRect room;
        friend bool operator==(const Side &, const Side &) = default;
    };
    static Side side(QSize natural, const QRect &panel, const QRect &screen);
    // Where the preview of `size` goes in `room`: against the panel, level
    // with the row and inside the screen.
    static QPoint position(QSize size, const Side &side, const QRect &row, const QRect &screen);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void showContent(const DecoratorPtr &decorator, QSize room);

    const Defaults &m_defaults;
    const KeyCodeMapper &m_mapper;
    PreviewItemView *m_content = nullptr;
    std::weak_ptr<HistoryItemDecorator> m_decorator;
};

} // namespace pastiva
