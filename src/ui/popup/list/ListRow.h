#pragma once

#include "core/history/AttributedTitle.h"
#include "core/history/KeyShortcut.h"

#include <QImage>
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
    QImage image; // the thumbnail, shown instead of the title
    QImage accessoryImage; // the colour swatch of a title that is a colour code
    std::optional<AttributedTitle> attributedTitle;
    QString title;
    KeyShortcuts shortcuts;
    bool isSelected = false;
    QString help; // the tooltip, already translated
};

} // namespace pastiva
