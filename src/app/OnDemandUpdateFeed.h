#pragma once

#include "platform/UpdateFeed.h"

#include <memory>

namespace pastiva {

// The HTTPS update feed, loaded at the first check rather than at start: Qt
// Network and what it pulls in (Kerberos, proxies) would otherwise be loaded
// by every start, though most builds never check. It lives in a module beside
// the program's desktop module; without that module, a check fails with the
// reason. Main thread only, as every feed.
class OnDemandUpdateFeed final : public UpdateFeed {
public:
    OnDemandUpdateFeed() = default;
    ~OnDemandUpdateFeed() override;
    OnDemandUpdateFeed(const OnDemandUpdateFeed &) = delete;
    OnDemandUpdateFeed &operator=(const OnDemandUpdateFeed &) = delete;

    void fetch(const QUrl &address, Callback done) override;

private:
    std::unique_ptr<UpdateFeed> m_feed;
    QString m_error;
    bool m_loaded = false;
};

} // namespace pastiva
