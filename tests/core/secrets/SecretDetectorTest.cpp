#include "core/secrets/SecretDetector.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

struct Case {
    const char *text;
    std::optional<SecretKind> kind;
};

// Tokens here are made up with the shapes of their kinds.
const Case cases[] = {
    {"-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n-----END OPENSSH PRIVATE KEY-----",
        SecretKind::privateKey},
    {"key:\n-----BEGIN RSA PRIVATE KEY-----\nMIIEow", SecretKind::privateKey},
    {"-----BEGIN CERTIFICATE-----\nMIIDdzCCAl+gAwIBAgIE\n-----END CERTIFICATE-----", std::nullopt},
    {"-----BEGIN PUBLIC KEY-----", std::nullopt},
    {"aws_access_key_id = AKIAQ3EGRJX5ZT7WYBNM", SecretKind::awsAccessKey},
    {"AKIAQ3EGRJX5ZT7WYBNMX", std::nullopt}, // one character too many
    {"export AWS_SECRET_ACCESS_KEY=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", SecretKind::awsAccessKey},
    {"git clone https://ghp_Z1y2X3w4V5u6T7s8R9q0P1o2N3m4L5k6J7i8@github.com/a/b", SecretKind::githubToken},
    {"ghp_tooShort123", std::nullopt},
    {"token: glpat-Ab3dE6gH9jK2mN5pQ8sT", SecretKind::gitlabToken},
    {"xoxb-123456789012-123456789012-AbCdEfGhIjKlMnOpQrStUvWx", SecretKind::slackToken},
    {"sk_live_4eC39HqLyjWDarjtT1zdp7dc", SecretKind::stripeKey},
    {"key=AIzaSyA1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6Q", SecretKind::googleApiKey},
    {"npm_a1B2c3D4e5F6g7H8i9J0k1L2m3N4o5P6q7R8", SecretKind::npmToken},
    {"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl", SecretKind::jsonWebToken},
    {"the header eyJhbGciOiJIUzI1NiJ9 alone", std::nullopt}, // one segment is no token
    {"curl -H 'Authorization: Bearer 8f14e45fceea167a5a36dedd4bea2543' https://api.example.com",
        SecretKind::authorizationHeader},
    {"curl -H \"Authorization: Bearer $TOKEN\" https://api.example.com", std::nullopt},
    {"Authorization: Bearer YOUR_ACCESS_TOKEN", std::nullopt},
    // Cards: the issuer's prefix, the length and the Luhn digit decide.
    {"4111 1111 1111 1111", SecretKind::cardNumber},
    {"Card 5500-0000-0000-0004 exp 12/29", SecretKind::cardNumber},
    {"3782 822463 10005", SecretKind::cardNumber},
    {"4111 1111 1111 1112", std::nullopt}, // Luhn fails
    {"4111 1111-1111 1111", std::nullopt}, // separators mixed
    {"1704300000000", std::nullopt}, // a time in milliseconds: no issuer starts with 1
    {"0.4111111111111111", std::nullopt},
    // IBANs: the country's length and the mod-97 check.
    {"DE89 3704 0044 0532 0130 00", SecretKind::iban},
    {"Pay to GB82WEST12345698765432 today", SecretKind::iban},
    {"DE89 3704 0044 0532 0130 01", std::nullopt},
    {"DE89370400440532013000X", std::nullopt},
    // A lone token: random-looking, both cases, long enough.
    {"  hT7#qL2x!Vd9Pz$Wm4\n", SecretKind::randomToken},
    {"GTd7FguoV8FWnFbB0JxXujr4qqaaABvvLOzAxzXM", SecretKind::randomToken}, // an AWS secret key
    {"hT7#qL2x!Vd9", std::nullopt}, // short
    {"hT7#qL2x !Vd9Pz$Wm4", std::nullopt}, // two words
    {"getElementsByTagName", std::nullopt},
    {"3F2504E0-4F89-11D3-9A0C-0305E82C3301", std::nullopt},
    {"da39a3ee5e6b4b0d3255bfef95601890afd80709", std::nullopt},
    {"https://www.youtube.com/watch?v=dQw4w9WgXcQ&list=PLx0sYbCqOb8TBPRdmBHs5Iftvv9TPboYG", std::nullopt},
    {"", std::nullopt},
};

TEST(SecretDetectorTest, RecognisesEachKindAndLeavesLookalikes)
{
    for (const auto &c : cases)
        EXPECT_EQ(SecretDetector::find(c.text), c.kind) << c.text;
}

TEST(SecretDetectorTest, FindsAFormatInsideALargeText)
{
    QByteArray text(1 << 20, 'a');
    for (qsizetype i = 0; i < text.size(); i += 80)
        text[i] = ' ';
    EXPECT_EQ(SecretDetector::find(text), std::nullopt);
    text.insert(text.size() / 2, " ghp_Z1y2X3w4V5u6T7s8R9q0P1o2N3m4L5k6J7i8 ");
    EXPECT_EQ(SecretDetector::find(text), SecretKind::githubToken);
    // Text that is not UTF-8 and bytes of every value are only scanned.
    QByteArray binary;
    for (int i = 0; i < 1 << 16; ++i)
        binary.append(static_cast<char>(i * 7919));
    EXPECT_EQ(SecretDetector::find(binary), std::nullopt);
}

struct Copy {
    QString kind;
    QByteArray text;
};

std::vector<Copy> corpus(const char *name)
{
    QFile file(QStringLiteral(PASTIVA_TEST_SOURCES "/core/secrets/data/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name << ": make it with scripts/make-secret-corpora.py";
    std::vector<Copy> copies;
    while (!file.atEnd()) {
        const auto object = QJsonDocument::fromJson(file.readLine()).object();
        copies.push_back(
            {object.value(QLatin1String("kind")).toString(), object.value(QLatin1String("text")).toString().toUtf8()});
    }
    return copies;
}

// The rates measured when the rules were written (README, "Secrets"); a
// change of the rules that loses either shows here with what it lost.
TEST(SecretDetectorTest, KeepsItsRatesOnTheCorpora)
{
    const auto ordinary = corpus("ordinary.jsonl");
    const auto secrets = corpus("secrets.jsonl");
    ASSERT_GE(ordinary.size(), 10000u);

    QStringList heldBack;
    for (const auto &copy : ordinary) {
        if (const auto kind = SecretDetector::find(copy.text))
            heldBack << SecretKinds::name(*kind) + u" ("_s + copy.kind + u"): "_s
                    + QString::fromUtf8(copy.text.left(200));
    }
    QStringList missed;
    for (const auto &copy : secrets) {
        if (!SecretDetector::find(copy.text))
            missed << copy.kind + u": "_s + QString::fromUtf8(copy.text.left(200));
    }
    const double caughtRate = 100.0 * double(secrets.size() - missed.size()) / double(secrets.size());
    const double falseRate = 100.0 * double(heldBack.size()) / double(ordinary.size());
    std::printf("caught %.2f %% of %zu secrets; held back %.3f %% of %zu ordinary copies\n", caughtRate, secrets.size(),
        falseRate, ordinary.size());
    EXPECT_GE(caughtRate, 99.4) << "missed:\n" << missed.join(u'\n').toStdString();
    EXPECT_LE(falseRate, 0.05) << "held back:\n" << heldBack.join(u'\n').toStdString();
}

} // namespace
