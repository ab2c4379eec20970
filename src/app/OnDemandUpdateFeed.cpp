#include "app/OnDemandUpdateFeed.h"

#include "app/SiblingModule.h"

#include <QTimer>

namespace pastiva {

OnDemandUpdateFeed::~OnDemandUpdateFeed() = default;

void OnDemandUpdateFeed::fetch(const QUrl &address, Callback done)
{
    if (!m_loaded) {
        m_loaded = true;
        using Create = UpdateFeed *(*)();
        const auto create = reinterpret_cast<Create>(
            SiblingModule::function("pastiva-network.so", "pastiva_create_update_feed", &m_error));
        if (create)
            m_feed.reset(create());
    }
    if (m_feed) {
        m_feed->fetch(address, std::move(done));
        return;
    }
    // As every feed: later, on this thread, with the reason alone, which the
    // updater puts after its own "Cannot check for updates:".
    QTimer::singleShot(0, [done = std::move(done), error = m_error] { done({{}, error}); });
}

} // namespace pastiva
