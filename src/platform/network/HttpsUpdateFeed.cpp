/*
 * Downloads an update feed into memory and hands the caller either its bytes or a reason, through
 * the callback given to fetch(). An address that is not HTTPS is turned down before a request is
 * made. Otherwise one handler on the reply watches the size and another reports the outcome,
 * sharing a flag that tells an oversized body from a network failure.
 */
#include "platform/network/HttpsUpdateFeed.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

#include <memory>

namespace pastiva::network {

HttpsUpdateFeed::HttpsUpdateFeed(QList<QSslCertificate> extraAuthorities)
    : m_extraAuthorities(std::move(extraAuthorities))
{
}

void HttpsUpdateFeed::fetch(const QUrl &address, Callback done)
{
    if (address.scheme() != u"https") {
        // Queued, so that done does not run inside fetch() itself; the call is dropped if
        // m_network is destroyed first.
        QMetaObject::invokeMethod(
            &m_network,
            [done = std::move(done)] {
                done({{},
                    QCoreApplication::translate("UpdateFeed", "the update feed's address is not an HTTPS address.")});
            },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Limits the time without data moving, not the whole download, so a slow but steady server is
    // not cut off.
    request.setTransferTimeout(timeoutMilliseconds);
    request.setHeader(
        QNetworkRequest::UserAgentHeader, QStringLiteral("Pastiva/%1").arg(QCoreApplication::applicationVersion()));
    if (!m_extraAuthorities.isEmpty()) {
        auto configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(m_extraAuthorities);
        request.setSslConfiguration(configuration);
    }
    auto *reply = m_network.get(request);
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge](qint64 received, qint64) {
        // Exactly 1048576 bytes still pass. The flag is set before abort(), which emits finished
        // at once: that handler already reads it.
        if (received > maximumSize) {
            *tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, tooLarge, done = std::move(done)] {
        reply->deleteLater();
        if (*tooLarge) {
            // Completes the updater's "Cannot check for updates: %1", as the network's
            // own reasons do.
            done({{}, QCoreApplication::translate("UpdateFeed", "the update feed is too large.")});
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            done({{}, reply->errorString()});
            return;
        }
        done({reply->readAll(), {}});
    });
}

} // namespace pastiva::network
