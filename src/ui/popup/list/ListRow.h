#pragma once

#include "core/presentation/AttributedTitle.h"
#include "core/presentation/KeyShortcut.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <optional>

namespace pastiva {

class ApplicationImage;

// What one row of the list shows, whether it stands for a history item or a
// footer action: read from the model each time the row is drawn.
struct ListRow {
    QUuid id;
    ApplicationImage *appIcon = nullptr;
    // The thumbnail, shown instead of the title: its place is kept from the
    // moment its size is known; its pixels may come later.
    QSizeF imageSize;
    QImage image;
    QImage accessoryImage; // the colour swatch of a title that is a colour code
    std::optional<AttributedTitle> attributedTitle;
    QString title;
    KeyShortcuts shortcuts;
    bool isSelected = false;
    QString help; // the tooltip, already translated
};

} // namespace pastiva
