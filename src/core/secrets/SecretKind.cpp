/*
 * Keeps one constant table with a row per kind of secret, and answers the lookups by kind from it.
 * A row holds an untranslated identifier and two English source texts. The texts are only marked
 * for translation in the table and are translated at each call, so the result follows the
 * translators installed at that moment.
 */
#include "core/secrets/SecretKind.h"

#include <QCoreApplication>

#include <array>

namespace pastiva {

namespace {

// The pointers refer to string literals, so they stay valid for the whole run.
struct Texts {
    SecretKind kind;
    const char *name;
    const char *single;
    const char *plural;
};

// clang-format off
const std::array<Texts, 14> texts{{
    {SecretKind::privateKey, "private-key", QT_TRANSLATE_NOOP("Secrets", "a private key"), QT_TRANSLATE_NOOP("Secrets", "private keys (PEM, OpenSSH, PuTTY)")},
    {SecretKind::awsAccessKey, "aws-access-key", QT_TRANSLATE_NOOP("Secrets", "an AWS access key"), QT_TRANSLATE_NOOP("Secrets", "AWS access key ids and secret keys")},
    {SecretKind::githubToken, "github-token", QT_TRANSLATE_NOOP("Secrets", "a GitHub token"), QT_TRANSLATE_NOOP("Secrets", "GitHub tokens")},
    {SecretKind::gitlabToken, "gitlab-token", QT_TRANSLATE_NOOP("Secrets", "a GitLab token"), QT_TRANSLATE_NOOP("Secrets", "GitLab tokens")},
    {SecretKind::slackToken, "slack-token", QT_TRANSLATE_NOOP("Secrets", "a Slack token"), QT_TRANSLATE_NOOP("Secrets", "Slack tokens and webhooks")},
    {SecretKind::stripeKey, "stripe-key", QT_TRANSLATE_NOOP("Secrets", "a Stripe key"), QT_TRANSLATE_NOOP("Secrets", "Stripe secret keys")},
    {SecretKind::googleApiKey, "google-api-key", QT_TRANSLATE_NOOP("Secrets", "a Google API key"), QT_TRANSLATE_NOOP("Secrets", "Google API keys")},
    {SecretKind::npmToken, "npm-token", QT_TRANSLATE_NOOP("Secrets", "an npm token"), QT_TRANSLATE_NOOP("Secrets", "npm tokens")},
    {SecretKind::pypiToken, "pypi-token", QT_TRANSLATE_NOOP("Secrets", "a PyPI token"), QT_TRANSLATE_NOOP("Secrets", "PyPI tokens")},
    {SecretKind::jsonWebToken, "json-web-token", QT_TRANSLATE_NOOP("Secrets", "a JSON Web Token"), QT_TRANSLATE_NOOP("Secrets", "JSON Web Tokens")},
    {SecretKind::authorizationHeader, "authorization-header", QT_TRANSLATE_NOOP("Secrets", "an authorization header"), QT_TRANSLATE_NOOP("Secrets", "\"Authorization: Bearer\" lines")},
    {SecretKind::cardNumber, "card-number", QT_TRANSLATE_NOOP("Secrets", "a card number"), QT_TRANSLATE_NOOP("Secrets", "payment card numbers")},
    {SecretKind::iban, "iban", QT_TRANSLATE_NOOP("Secrets", "an IBAN"), QT_TRANSLATE_NOOP("Secrets", "bank account numbers (IBAN)")},
    {SecretKind::randomToken, "random-token", QT_TRANSLATE_NOOP("Secrets", "a password or key"), QT_TRANSLATE_NOOP("Secrets", "passwords and keys copied alone")},
}};
// clang-format on

const Texts &textsOf(SecretKind kind)
{
    // The enumerator's value is the row index, so the rows must stand in the order of the enum:
    // githubToken has the value 2 and reads the third row. The index is not checked; a new kind
    // needs its row at the same position and a larger array size.
    return texts[static_cast<std::size_t>(kind)];
}

} // namespace

const std::vector<SecretKind> &SecretKinds::all()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The order is that of the table.
    static const std::vector<SecretKind> kinds = [] {
        std::vector<SecretKind> list;
        for (const auto &entry : texts)
            list.push_back(entry.kind);
        return list;
    }();
    return kinds;
}

QString SecretKinds::describe(SecretKind kind)
{
    // The context "Secrets" must equal the one in the table's QT_TRANSLATE_NOOP marks; otherwise
    // the lookup finds no translation and returns the English text.
    return QCoreApplication::translate("Secrets", textsOf(kind).single);
}

QString SecretKinds::plural(SecretKind kind)
{
    return QCoreApplication::translate("Secrets", textsOf(kind).plural);
}

QString SecretKinds::name(SecretKind kind)
{
    // Not translated, so the name is the same in every language.
    return QString::fromLatin1(textsOf(kind).name);
}

} // namespace pastiva
