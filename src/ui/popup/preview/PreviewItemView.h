#pragma once

#include "core/search/Search.h"

#include <QWidget>

namespace pastiva {

class Defaults;
class KeyCodeMapper;

// What the preview shows of one item: the image scaled to the screen or the
// whole text, then where and when it was copied, and the keys that pin and
// delete it. Built each time the preview opens, so it shows the item as it is.
class PreviewItemView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreviewItemView)

public:
    // `screen` is the visible frame of the screen the popup is on.
    PreviewItemView(const DecoratorPtr &decorator, const Defaults &defaults, const KeyCodeMapper &mapper,
        const QRect &screen, QWidget *parent = nullptr);
};

} // namespace pastiva
