#include "core/presentation/ApplicationImageCache.h"

#include "core/models/HistoryItem.h"
#include "core/models/PasteboardType.h"
#include "platform/DrawnApplicationIcon.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pastiva {

namespace {

// Stands in until the program sets the desktop's applications, so that a
// model built without them (a test, a command) draws the fallback icon.
class NoApplications final : public InstalledApplications {
public:
    std::optional<QString> location(const QString &) const override { return std::nullopt; }
    QIcon icon(const QString &) const override { return {}; }
    QString name(const QString &) const override { return {}; }
    QIcon fallbackIcon() const override
    {
        static const QIcon icon = DrawnApplicationIcon::icon();
        return icon;
    }
    std::unique_ptr<Watch> watch(const QString &, std::function<void(Change)>, WatchError *) override
    {
        return nullptr;
    }
};

InstalledApplications *sharedApplications = nullptr;

} // namespace

ApplicationImageCache::ApplicationImageCache(InstalledApplications &applications, Scheduler &scheduler)
    : m_applications(applications)
    , m_scheduler(scheduler)
    , m_fallback(std::nullopt, applications, scheduler)
{
}

ApplicationImageCache::~ApplicationImageCache() = default;

void ApplicationImageCache::setSharedApplications(InstalledApplications *applications)
{
    sharedApplications = applications;
}

ApplicationImageCache &ApplicationImageCache::shared()
{
    static ApplicationImageCache *const instance = [] {
        static NoApplications none;
        return new ApplicationImageCache(sharedApplications ? *sharedApplications : none, Scheduler::main());
    }(); // lives for the whole process, as the rows holding its objects do
    return *instance;
}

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
    auto &image = m_cache[*identifier];
    if (!image)
        image = std::make_unique<ApplicationImage>(identifier, m_applications, m_scheduler);
    return *image;
}

std::optional<QString> ApplicationImageCache::applicationName(const HistoryItem &item) const
{
    if (isFromUniversalClipboard(item))
        return u"iCloud"_s;
    const auto identifier = recordedApplication(item);
    if (!identifier)
        return std::nullopt;
    const auto location = m_applications.location(*identifier);
    if (!location)
        return std::nullopt;
    return m_applications.name(*location);
}

} // namespace pastiva
