// The update feed's transport against a real TLS server on the loopback, with
// a certificate made for the test.
#include "platform/network/HttpsUpdateFeed.h"

#include "support/ProgramRun.h"
#include "support/TemporaryHome.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include <gtest/gtest.h>

#include <optional>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// Answers every request with `body`.
class FeedServer {
public:
    FeedServer(const QString &directory, QByteArray body)
        : m_body(std::move(body))
    {
        const auto key = directory + u"/key.pem"_s, certificate = directory + u"/certificate.pem"_s;
        // Makes a self-signed certificate valid for one day. The address is an IP, so it has to be
        // listed as an IP in subjectAltName for the host check to pass. With -nodes the key is
        // stored unencrypted and can be loaded below without a passphrase.
        test::runProgram(u"openssl"_s,
            {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s, u"1"_s, u"-subj"_s,
                u"/CN=127.0.0.1"_s, u"-addext"_s, u"subjectAltName=IP:127.0.0.1"_s, u"-keyout"_s, key, u"-out"_s,
                certificate});
        QFile keyFile(key), certificateFile(certificate);
        keyFile.open(QIODevice::ReadOnly);
        certificateFile.open(QIODevice::ReadOnly);
        // If openssl failed or wrote nothing, this is a null certificate, which the first test
        // checks for before it fetches.
        m_certificate = QSslCertificate(&certificateFile);
        auto configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(m_certificate);
        configuration.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa));
        m_server.setSslConfiguration(configuration);
        // The server runs on the test's own thread, so it answers only while that thread handles
        // events, as it does during the wait in fetch().
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, [this] {
            auto *socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket] {
                // The blank line ends the headers of a request. Nothing else in it is looked at,
                // so any path gets the same body.
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                              "Content-Length: "
                    + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
                // Closes once the written bytes are out, so a large body is not cut short.
                socket->disconnectFromHost();
            });
            // The server would otherwise keep each socket until it is destroyed itself.
            QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        });
        // No port is given, so the system picks a free one and parallel runs do not collide;
        // address() asks for it afterwards.
        m_server.listen(QHostAddress::LocalHost);
    }

    // The scheme can be changed while host and port stay the same, which lets a test send plain
    // HTTP to the TLS port.
    QUrl address(const QString &scheme = u"https"_s) const
    {
        return QUrl(u"%1://127.0.0.1:%2/pastiva.json"_s.arg(scheme).arg(m_server.serverPort()));
    }
    const QSslCertificate &certificate() const { return m_certificate; }

private:
    QByteArray m_body;
    QSslServer m_server;
    QSslCertificate m_certificate;
};

// Turns the callback into a return value. The optional tells "no answer yet" from an answer with
// an empty body; if none comes in time, the expectation fails and the caller gets a default result
// instead of reading an empty optional.
UpdateFeed::Result fetch(UpdateFeed &feed, const QUrl &address)
{
    std::optional<UpdateFeed::Result> result;
    feed.fetch(address, [&](const UpdateFeed::Result &answer) { result = answer; });
    EXPECT_TRUE(test::waitFor([&] { return result.has_value(); }));
    return result.value_or(UpdateFeed::Result{});
}

TEST(HttpsUpdateFeedTest, FetchesOverTlsFromATrustedServerOnly)
{
    test::TemporaryHome home;
    const QByteArray feedBody = R"({"version": "2.0.0", "url": "https://pastiva.invalid/"})";
    FeedServer server(home.path(), feedBody);
    ASSERT_FALSE(server.certificate().isNull());

    // No authority has signed the certificate, so the feed has to be handed it to accept this
    // server.
    network::HttpsUpdateFeed trusting({server.certificate()});
    const auto fetched = fetch(trusting, server.address());
    EXPECT_TRUE(fetched.ok()) << fetched.error.toStdString();
    EXPECT_EQ(fetched.body, feedBody);

    // Plain HTTP is refused before anything is sent.
    const auto plain = fetch(trusting, server.address(u"http"_s));
    EXPECT_FALSE(plain.ok());
    EXPECT_TRUE(plain.body.isEmpty());

    // Same server and same address as in the first fetch; the certificate not being handed over is
    // the one difference, so the refusal must come from that.
    network::HttpsUpdateFeed systemAuthoritiesOnly;
    const auto untrusted = fetch(systemAuthoritiesOnly, server.address());
    EXPECT_FALSE(untrusted.ok());
    EXPECT_TRUE(untrusted.body.isEmpty());
}

TEST(HttpsUpdateFeedTest, GivesUpOnABodyTooLargeForAFeed)
{
    test::TemporaryHome home;
    // Built from the feed's own limit and 4096 bytes over it, so the body stays too large if the
    // limit is changed.
    FeedServer server(home.path(), QByteArray(network::HttpsUpdateFeed::maximumSize + 4096, 'x'));
    network::HttpsUpdateFeed feed({server.certificate()});
    const auto fetched = fetch(feed, server.address());
    EXPECT_EQ(fetched.error, u"the update feed is too large."_s);
    // None of the bytes that did arrive may be passed on, as a truncated feed could be taken for a
    // whole one.
    EXPECT_TRUE(fetched.body.isEmpty());
}

} // namespace
