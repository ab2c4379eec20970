#pragma once

#include "core/presentation/ApplicationImage.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace pastiva {

class HistoryItem;

// Hands out one ApplicationImage per application, so that the items of one
// application share one icon and one lookup. Objects are kept for the whole
// life of the cache. Main thread only.
class ApplicationImageCache final {
public:
    ApplicationImageCache(
        InstalledApplications &applications, Scheduler &scheduler, const IconRendering &rendering = {});
    ~ApplicationImageCache();
    ApplicationImageCache(const ApplicationImageCache &) = delete;
    ApplicationImageCache &operator=(const ApplicationImageCache &) = delete;

    // The application whose icon copies from another device show.
    static QString universalClipboardIdentifier();

    // The icon object for `item`, kept as long as the cache.
    ApplicationImage &getImage(const HistoryItem &item);

    // The name of the application `item` was copied from: "iCloud" for a copy
    // from another device, else the installed application's name; none when
    // the item records no application or it is not installed.
    std::optional<QString> applicationName(const HistoryItem &item) const;

    ApplicationImage &fallback() { return m_fallback; }

private:
    static bool isFromUniversalClipboard(const HistoryItem &item);
    static std::optional<QString> recordedApplication(const HistoryItem &item);

    InstalledApplications &m_applications;
    Scheduler &m_scheduler;
    const IconRendering m_rendering;
    ApplicationImage m_fallback;
    std::map<QString, std::unique_ptr<ApplicationImage>> m_cache;
};

} // namespace pastiva
