#pragma once

#include "core/presentation/IconRenderer.h"
#include "core/time/TimerScheduler.h"

#include <QHash>
#include <QIcon>
#include <QObject>

class QListWidget;
class QListWidgetItem;

namespace pastiva {

class InstalledApplications;

namespace settings {

// The icons of the applications a list shows. An icon with an image file is
// drawn on a worker: its item shows the generic icon until it arrives, then
// is repainted on its own. Drawn icons are kept for the list's life.
class ApplicationListIcons final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ApplicationListIcons)

public:
    ApplicationListIcons(const InstalledApplications &applications, QListWidget &list, IconRendering rendering = {});

    // Gives `item` the icon of the application whose entry is at `location`.
    void setIcon(QListWidgetItem &item, const QString &location);

private:
    void arrived(const QString &path, const QImage &image);

    const InstalledApplications &m_applications;
    QListWidget &m_list;
    TimerScheduler m_scheduler;
    IconRenderer m_renderer;
    QHash<QString, QIcon> m_drawn; // by file; null while being drawn
};

} // namespace settings
} // namespace pastiva
