#pragma once

#include "core/search/Search.h"

#include <QWidget>

namespace pastiva {

class Defaults;
class KeyCodeMapper;

// What the preview shows of one item: the image or the whole text, then where
// and when it was copied, and the keys that pin and delete it, all within the
// room it is given (the image scaled down, the text wrapped and scrolled).
// Built each time the preview opens, so it shows the item as it is.
class PreviewItemView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreviewItemView)

public:
    // `room` is the most the whole preview may take; empty for no limit.
    PreviewItemView(const DecoratorPtr &decorator, const Defaults &defaults, const KeyCodeMapper &mapper,
        const QSize &room, QWidget *parent = nullptr);

private:
    QWidget *facts(const HistoryItemDecorator &decorator, const Defaults &defaults, const KeyCodeMapper &mapper);
};

} // namespace pastiva
