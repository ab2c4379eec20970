/*
 * Finds the icon object and the display name for a history item's source application. Both start
 * from the same identifier choice, in which the universal clipboard marker outranks the recorded
 * application. Icon objects are created on first request and then shared by items with the same
 * identifier.
 */
#include "core/presentation/ApplicationImageCache.h"

#include "core/models/HistoryItem.h"
#include "platform/PasteboardType.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pastiva {

ApplicationImageCache::ApplicationImageCache(
    InstalledApplications &applications, Scheduler &scheduler, const IconRendering &rendering)
    : m_applications(applications)
    , m_scheduler(scheduler)
    , m_rendering(rendering)
    , m_fallback(std::nullopt, applications, scheduler)
{
}

ApplicationImageCache::~ApplicationImageCache() = default;

QString ApplicationImageCache::universalClipboardIdentifier()
{
    return u"com.apple.finder.Open-iCloudDrive"_s;
}

bool ApplicationImageCache::isFromUniversalClipboard(const HistoryItem &item)
{
    // Types only: the marker's bytes need not be read for this.
    const QString type = PasteboardType::universalClipboard();
    return std::ranges::any_of(
        item.contents(), [&](const auto &content) { return content.type() == type && content.hasValue(); });
}

std::optional<QString> ApplicationImageCache::recordedApplication(const HistoryItem &item)
{
    // An empty identifier counts as none, so such items share the fallback image instead of
    // getting a cache entry.
    const auto &application = item.application();
    if (!application || application->isEmpty())
        return std::nullopt;
    return application;
}

ApplicationImage &ApplicationImageCache::getImage(const HistoryItem &item)
{
    const auto identifier
        = isFromUniversalClipboard(item) ? std::optional(universalClipboardIdentifier()) : recordedApplication(item);
    if (!identifier)
        return m_fallback;
    // operator[] adds an empty entry for a new identifier, which the next step fills before it is
    // dereferenced.
    auto &image = m_cache[*identifier];
    if (!image)
        image = std::make_unique<ApplicationImage>(identifier, m_applications, m_scheduler, m_rendering);
    return *image;
}

std::optional<QString> ApplicationImageCache::applicationName(const HistoryItem &item) const
{
    if (isFromUniversalClipboard(item))
        return u"iCloud"_s;
    const auto identifier = recordedApplication(item);
    if (!identifier)
        return std::nullopt;
    // Asked anew on each call, so an application that cannot be located has no name even if its
    // image is cached.
    const auto location = m_applications.location(*identifier);
    if (!location)
        return std::nullopt;
    return m_applications.name(*location);
}

} // namespace pastiva
