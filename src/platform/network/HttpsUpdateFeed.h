#pragma once

#include "platform/UpdateFeed.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QSslCertificate>

namespace pastiva::network {

// Fetches the feed over HTTPS only, following redirects only to HTTPS, and
// gives up on a silent server or a body too large to be a feed.
class HttpsUpdateFeed final : public UpdateFeed {
public:
    static constexpr qint64 maximumSize = 1024 * 1024;
    static constexpr int timeoutMilliseconds = 30000;

    // `extraAuthorities` are trusted besides the system's certificate
    // authorities (a test's own server).
    explicit HttpsUpdateFeed(QList<QSslCertificate> extraAuthorities = {});
    HttpsUpdateFeed(const HttpsUpdateFeed &) = delete;
    HttpsUpdateFeed &operator=(const HttpsUpdateFeed &) = delete;

    void fetch(const QUrl &address, Callback done) override;

private:
    QNetworkAccessManager m_network;
    QList<QSslCertificate> m_extraAuthorities;
};

} // namespace pastiva::network
