#pragma once

#include <QString>

#include <vector>

namespace pastiva {

// The kinds of secret the history keeps out, each by what it looks like.
enum class SecretKind {
    privateKey,
    awsAccessKey,
    githubToken,
    gitlabToken,
    slackToken,
    stripeKey,
    googleApiKey,
    npmToken,
    pypiToken,
    jsonWebToken,
    authorizationHeader,
    cardNumber,
    iban,
    randomToken,
};

namespace SecretKinds {
// Every kind, in the order the settings list them.
const std::vector<SecretKind> &all();
// The kind as a user reads it after "looks like", with its article ("a
// GitHub token"), translated.
QString describe(SecretKind kind);
// The kind's name in a list ("GitHub tokens"), translated.
QString plural(SecretKind kind);
// A stable name for reports and test data ("github-token").
QString name(SecretKind kind);
} // namespace SecretKinds

} // namespace pastiva
