/*
 * Decides whether a text holds a secret, and of which kind, in two stages. Scanner first walks the
 * bytes and, wherever a token may begin, tries the known formats in a fixed order; the first that
 * fits ends the search. If none fits anywhere, the text as a whole, trimmed, is judged as one
 * random token by its mix of character classes, its entropy and how little it looks like words or
 * an address. The checks keep no state between calls: beside the constant tables, two lookup
 * tables are built on first use and then only read.
 */
#include "core/secrets/SecretDetector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

namespace pastiva {

namespace {

using namespace std::string_view_literals;

// These tests compare ASCII ranges and ignore the locale. A byte of a multi-byte UTF-8 character
// lies outside every range, whether char is signed or not.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}

bool isAlnum(char c)
{
    return isDigit(c) || isUpper(c) || isLower(c);
}

// Also the set that decides where a token begins (see startsToken), so widening it would hide
// formats that follow the added character.
bool isBase64Url(char c)
{
    return isAlnum(c) || c == '-' || c == '_';
}

bool isBase64(char c)
{
    return isAlnum(c) || c == '+' || c == '/';
}

char lowered(char c)
{
    return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

// The number of bytes IBANs have, by country (ISO 13616 registry).
struct IbanCountry {
    std::string_view code;
    int length;
};
// clang-format off
constexpr std::array<IbanCountry, 80> ibanCountries{{
    {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20}, {"BE", 16}, {"BG", 22},
    {"BH", 22}, {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22}, {"CY", 28}, {"CZ", 24}, {"DE", 22},
    {"DK", 18}, {"DO", 28}, {"EE", 20}, {"EG", 29}, {"ES", 24}, {"FI", 18}, {"FO", 18}, {"FR", 27},
    {"GB", 22}, {"GE", 22}, {"GI", 23}, {"GL", 18}, {"GR", 27}, {"GT", 28}, {"HR", 21}, {"HU", 28},
    {"IE", 22}, {"IL", 23}, {"IQ", 23}, {"IS", 26}, {"IT", 27}, {"JO", 30}, {"KW", 30}, {"KZ", 20},
    {"LB", 28}, {"LC", 32}, {"LI", 21}, {"LT", 20}, {"LU", 20}, {"LV", 21}, {"LY", 25}, {"MC", 27},
    {"MD", 24}, {"ME", 22}, {"MK", 19}, {"MR", 27}, {"MT", 31}, {"MU", 30}, {"NL", 18}, {"NO", 15},
    {"PK", 24}, {"PL", 28}, {"PS", 29}, {"PT", 25}, {"QA", 29}, {"RO", 24}, {"RS", 22}, {"SA", 24},
    {"SC", 31}, {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"ST", 25}, {"SV", 28}, {"TL", 23},
    {"TN", 24}, {"TR", 26}, {"UA", 29}, {"VA", 22}, {"VG", 24}, {"XK", 20}, {"BI", 27}, {"SD", 18},
}};
// clang-format on

int ibanLength(char first, char second)
{
    // Looked up at every capital letter that begins a word: by table.
    static const auto lengths = [] {
        // Zeroed first, so a pair of letters that is no listed country gives 0, which callers read
        // as "no IBAN".
        std::array<std::array<int, 26>, 26> table{};
        // "DE" goes to row 3, column 4, and holds 22. Codes must be two capitals, or the index
        // leaves the table.
        for (const auto &country : ibanCountries)
            table[static_cast<std::size_t>(country.code[0] - 'A')][static_cast<std::size_t>(country.code[1] - 'A')]
                = country.length;
        return table;
    }();
    // Guards the index below: a digit, a small letter or the '\0' that stands for the end of the
    // text would fall outside the 26 by 26 table.
    if (!isUpper(first) || !isUpper(second))
        return 0;
    return lengths[static_cast<std::size_t>(first - 'A')][static_cast<std::size_t>(second - 'A')];
}

// The prefix of a GitHub, GitLab, Slack, ... token and the least number of
// token characters after it.
struct TokenPrefix {
    // Must not be empty: its first byte is read both for the table of starting bytes and for the
    // quick test in prefixedToken.
    std::string_view prefix;
    // A lower bound only: a longer token is accepted as well.
    qsizetype minimum;
    SecretKind kind;
    bool (*isTokenCharacter)(char);
};
// clang-format off
const std::array<TokenPrefix, 30> tokenPrefixes{{
    {"ghp_", 36, SecretKind::githubToken, isAlnum},
    {"gho_", 36, SecretKind::githubToken, isAlnum},
    {"ghu_", 36, SecretKind::githubToken, isAlnum},
    {"ghs_", 36, SecretKind::githubToken, isAlnum},
    {"ghr_", 36, SecretKind::githubToken, isAlnum},
    {"github_pat_", 40, SecretKind::githubToken, isBase64Url},
    {"glpat-", 20, SecretKind::gitlabToken, isBase64Url},
    {"gldt-", 20, SecretKind::gitlabToken, isBase64Url},
    {"glrt-", 20, SecretKind::gitlabToken, isBase64Url},
    {"glptt-", 20, SecretKind::gitlabToken, isBase64Url},
    {"glft-", 20, SecretKind::gitlabToken, isBase64Url},
    {"glsoat-", 20, SecretKind::gitlabToken, isBase64Url},
    {"glcbt-", 20, SecretKind::gitlabToken, isBase64Url},
    {"GR1348941", 20, SecretKind::gitlabToken, isBase64Url},
    {"xoxb-", 20, SecretKind::slackToken, isBase64Url},
    {"xoxp-", 20, SecretKind::slackToken, isBase64Url},
    {"xoxa-", 20, SecretKind::slackToken, isBase64Url},
    {"xoxr-", 20, SecretKind::slackToken, isBase64Url},
    {"xoxs-", 20, SecretKind::slackToken, isBase64Url},
    {"xoxe-", 20, SecretKind::slackToken, isBase64Url},
    {"xapp-", 20, SecretKind::slackToken, isBase64Url},
    {"sk_live_", 20, SecretKind::stripeKey, isAlnum},
    {"sk_test_", 20, SecretKind::stripeKey, isAlnum},
    {"rk_live_", 20, SecretKind::stripeKey, isAlnum},
    {"rk_test_", 20, SecretKind::stripeKey, isAlnum},
    {"whsec_", 24, SecretKind::stripeKey, isAlnum},
    {"AIza", 35, SecretKind::googleApiKey, isBase64Url},
    {"npm_", 36, SecretKind::npmToken, isAlnum},
    {"pypi-Ag", 50, SecretKind::pypiToken, isBase64Url},
    {"https://hooks.slack.com/services/", 20, SecretKind::slackToken, [](char c) { return isAlnum(c) || c == '/'; }},
}};
// clang-format on

// The four letters AWS access key ids begin with (IAM users, roles,
// temporary credentials, ...).
constexpr std::array<std::string_view, 12> awsKeyIdPrefixes{
    "AKIA", "ASIA", "ABIA", "ACCA", "AGPA", "AIDA", "AIPA", "ANPA", "ANVA", "AROA", "APKA", "ASCA"};

// Holds a view, not a copy, so the bytes must stay valid while it is in use. The matchers take an
// index into the text and change nothing, so they can be tried one after another at the same
// place.
class Scanner {
public:
    explicit Scanner(QByteArrayView text)
        : m_text(text)
    {
    }

    std::optional<SecretKind> knownFormat() const
    {
        static const auto starts = firstCharacters();
        // The earliest position wins over the order in formatAt: in "Authorization: Bearer eyJ..."
        // the header is met first, and if its credential passes, the text is reported as a header
        // and not as a JSON web token.
        for (qsizetype at = 0; at < m_text.size(); ++at) {
            // The cast matters where char is signed: a byte from 0x80 up would otherwise be a
            // negative index.
            if (!starts[static_cast<unsigned char>(m_text[at])] || !startsToken(at))
                continue;
            if (auto kind = formatAt(at))
                return kind;
        }
        return std::nullopt;
    }

private:
    // The bytes a format can begin with: the rest of the text is skipped.
    static std::array<bool, 256> firstCharacters()
    {
        std::array<bool, 256> starts{};
        // '-' opens key blocks, 'P' PuTTY files, 'e' web tokens, and 'a' the small-letter spelling
        // of the header and of the AWS key's name. A format added to formatAt that begins with a
        // byte not entered in this function would not be reached.
        for (const char c : "-Pea"sv)
            starts[static_cast<unsigned char>(c)] = true;
        for (char c = '0'; c <= '9'; ++c)
            starts[static_cast<unsigned char>(c)] = true;
        for (char c = 'A'; c <= 'Z'; ++c) // AWS, Google, IBANs
            starts[static_cast<unsigned char>(c)] = true;
        // Taken from the table, so a new prefix needs no change here.
        for (const auto &token : tokenPrefixes)
            starts[static_cast<unsigned char>(token.prefix[0])] = true;
        return starts;
    }

    // Past the end this gives '\0', which is no letter, digit or separator, so the matchers can
    // look ahead without checking the size each time. The index must not be negative.
    char at(qsizetype index) const { return index < m_text.size() ? m_text[index] : '\0'; }

    // A token begins where the one before it (if any) has ended: each run of
    // token characters is looked at from its start only.
    bool startsToken(qsizetype index) const { return index == 0 || !isBase64Url(m_text[index - 1]); }

    // The size is compared first, so memcmp does not read past the end when the text stops in the
    // middle of the literal.
    bool startsWith(qsizetype index, std::string_view literal) const
    {
        return m_text.size() - index >= static_cast<qsizetype>(literal.size())
            && std::memcmp(m_text.data() + index, literal.data(), literal.size()) == 0;
    }

    // Only the text is lowered: a literal with a capital in it would match nothing.
    bool startsWithNoCase(qsizetype index, std::string_view lowercase) const
    {
        if (m_text.size() - index < static_cast<qsizetype>(lowercase.size()))
            return false;
        for (std::size_t i = 0; i < lowercase.size(); ++i) {
            if (lowered(m_text[index + static_cast<qsizetype>(i)]) != lowercase[i])
                return false;
        }
        return true;
    }

    // Counts matching characters from the index, but no more than the limit. A limit of n answers
    // "at least n?" without reading a long token to its end; a limit of n + 1 answers "exactly
    // n?", since one character too many shows in the count.
    template <typename Predicate> qsizetype run(qsizetype index, Predicate predicate, qsizetype limit) const
    {
        qsizetype length = 0;
        while (length < limit && index + length < m_text.size() && predicate(m_text[index + length]))
            ++length;
        return length;
    }

    // May return the size of the text when nothing else follows; at() then gives '\0' and the
    // caller's next test fails.
    qsizetype skip(qsizetype index, std::string_view characters) const
    {
        while (index < m_text.size() && characters.find(m_text[index]) != std::string_view::npos)
            ++index;
        return index;
    }

    std::optional<SecretKind> formatAt(qsizetype index) const
    {
        const char c = m_text[index];
        if (c == '-' && privateKeyBlock(index))
            return SecretKind::privateKey;
        if (c == 'P' && startsWith(index, "PuTTY-User-Key-File-"))
            return SecretKind::privateKey;
        if (isDigit(c) && cardNumber(index))
            return SecretKind::cardNumber;
        if (c == 'e' && jsonWebToken(index))
            return SecretKind::jsonWebToken;
        if ((c == 'a' || c == 'A') && authorizationHeader(index))
            return SecretKind::authorizationHeader;
        if ((c == 'a' || c == 'A') && awsSecretKey(index))
            return SecretKind::awsAccessKey;
        if (c == 'A' && awsKeyId(index))
            return SecretKind::awsAccessKey;
        // Comes before the IBAN test, as "GR1348941" could also open a Greek IBAN. Such an IBAN,
        // written together and followed by a space, has 27 - 9 = 18 characters after those nine,
        // fewer than the 20 asked for, so it still falls through to iban().
        if (auto kind = prefixedToken(index))
            return kind;
        if (isUpper(c) && iban(index))
            return SecretKind::iban;
        return std::nullopt;
    }

    bool privateKeyBlock(qsizetype index) const
    {
        constexpr auto begin = "-----BEGIN "sv;
        if (!startsWith(index, begin))
            return false;
        const qsizetype label = index + static_cast<qsizetype>(begin.size());
        // The label is what stands between "BEGIN " and the closing dashes, such as "RSA PRIVATE
        // KEY". One longer than 64 is cut there, and the test for the dashes then fails.
        const qsizetype length = run(
            label, [](char c) { return isUpper(c) || isDigit(c) || c == ' '; }, 64);
        const auto name = std::string_view(m_text.data() + label, static_cast<std::size_t>(length));
        // Judged by its ending, so any key type may stand in front, while "PUBLIC KEY" and
        // "CERTIFICATE" are refused. The END line is not looked for: a block copied in part counts
        // too.
        return (name.ends_with("PRIVATE KEY") || name.ends_with("PRIVATE KEY BLOCK"))
            && startsWith(label + length, "-----");
    }

    std::optional<SecretKind> prefixedToken(qsizetype index) const
    {
        for (const auto &token : tokenPrefixes) {
            if (token.prefix[0] != m_text[index] || !startsWith(index, token.prefix))
                continue;
            const qsizetype body = index + static_cast<qsizetype>(token.prefix.size());
            // "ghp_" with 35 letters and digits after it is refused, with 36 or more it is
            // accepted.
            if (run(body, token.isTokenCharacter, token.minimum) >= token.minimum)
                return token.kind;
        }
        return std::nullopt;
    }

    bool awsKeyId(qsizetype index) const
    {
        for (const auto prefix : awsKeyIdPrefixes) {
            if (!startsWith(index, prefix))
                continue;
            const qsizetype body = index + 4;
            // Sixteen capitals or digits after the four-letter prefix, twenty in all. A 17th makes
            // the count 17 and fails; a small letter there is caught by the last test. Returning
            // inside the loop loses nothing, as the prefixes are equally long and all different,
            // so no other could match here.
            return run(
                       body, [](char c) { return isUpper(c) || isDigit(c); }, 17)
                == 16
                && !isAlnum(at(body + 16));
        }
        return false;
    }

    // aws_secret_access_key = wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY, as
    // the credentials file, the environment and JSON write it.
    bool awsSecretKey(qsizetype index) const
    {
        constexpr auto name = "aws_secret_access_key"sv;
        if (!startsWithNoCase(index, name))
            return false;
        // Passes over the closing quote of a JSON key as well as blanks, so that the '=' or ':'
        // comes next in each way of writing it.
        qsizetype value = skip(index + static_cast<qsizetype>(name.size()), "\"' \t");
        if (at(value) != '=' && at(value) != ':')
            return false;
        value = skip(value + 1, "\"' \t");
        // With a limit of 41, a run of more than 40 characters gives 41 and is refused.
        return run(value, isBase64, 41) == 40;
    }

    // Authorization: Bearer <token>, as a header line, in a curl command or
    // in JSON. A placeholder ("$TOKEN", "<token>", "YOUR_TOKEN") has no digit.
    bool authorizationHeader(qsizetype index) const
    {
        constexpr auto name = "authorization"sv;
        if (!startsWithNoCase(index, name))
            return false;
        qsizetype value = skip(index + static_cast<qsizetype>(name.size()), "\"' \t");
        if (at(value) != ':' && at(value) != '=')
            return false;
        value = skip(value + 1, "\"' \t");
        // 0 stands for "no scheme found". A real credential cannot begin there, since the header's
        // name comes before it.
        qsizetype credential = 0;
        for (const auto scheme : {"bearer"sv, "basic"sv, "token"sv}) {
            // The space is required, so a word that merely begins with a scheme's name, such as
            // "tokens", is not taken for one.
            if (startsWithNoCase(value, scheme) && (at(value + qsizetype(scheme.size())) == ' ')) {
                credential = skip(value + static_cast<qsizetype>(scheme.size()), " ");
                break;
            }
        }
        if (credential == 0)
            return false;
        const auto isCredential = [](char c) { return isBase64Url(c) || std::strchr("._~+/=", c) != nullptr; };
        // The limit bounds the work on a huge text. A longer credential still counts, but its
        // digit must be among the first 4096 characters.
        const qsizetype length = run(credential, isCredential, 4096);
        const auto view = std::string_view(m_text.data() + credential, static_cast<std::size_t>(length));
        return length >= 12 && view.find_first_of("0123456789") != std::string_view::npos;
    }

    // header.payload.signature, each base64url; the first two are JSON
    // objects, so they begin with "eyJ" ('{"').
    bool jsonWebToken(qsizetype index) const
    {
        if (!startsWith(index, "eyJ"))
            return false;
        // The size of the text as the limit means no limit: the whole part has to be read to see
        // whether a dot follows it.
        const qsizetype header = run(index, isBase64Url, m_text.size());
        if (header < 10 || at(index + header) != '.')
            return false;
        const qsizetype payload = index + header + 1;
        // Two letters suffice here, as '{' followed by a quote and '{' followed by a space both
        // encode to "ey".
        if (!startsWith(payload, "ey"))
            return false;
        const qsizetype payloadLength = run(payload, isBase64Url, m_text.size());
        // The second dot is required, but what follows it is not examined.
        return payloadLength >= 4 && at(payload + payloadLength) == '.';
    }

    // 13 to 19 digits, together or in groups split by one kind of separator,
    // with an issuer's prefix and the Luhn check digit right.
    bool cardNumber(qsizetype index) const
    {
        // Digits after a dot or a comma are more likely the tail of a decimal number or of a list.
        if (index > 0 && (isAlnum(m_text[index - 1]) || std::strchr(".,", m_text[index - 1])))
            return false;
        std::array<char, 19> digits{};
        qsizetype count = 0;
        int groups = 0;
        bool groupsFit = true; // grouped numbers: four digits first, then groups of at most six
        char separator = 0;
        qsizetype position = index;
        for (;;) {
            // The limit is one more than the most digits a card has, so a run of 20 or more is
            // seen as too long. The test after it also keeps the copy within the 19 bytes of the
            // array.
            const qsizetype group = run(position, isDigit, 20);
            if (count + group > 19)
                return false;
            // "3782 822463 10005" fits with groups of 4, 6 and 5. A number written together makes
            // this false with its single long group, which is why the result is consulted only
            // when there are several groups.
            groupsFit = groupsFit && (groups == 0 ? group == 4 : group <= 6);
            std::memcpy(digits.data() + count, m_text.data() + position, static_cast<std::size_t>(group));
            count += group;
            position += group;
            ++groups;
            const char next = at(position);
            // The first separator sets the kind for the rest, and a digit must follow it directly.
            // "4111 1111-1111" therefore stops after eight digits and is refused as too short.
            if ((next == ' ' || next == '-') && (separator == 0 || separator == next) && isDigit(at(position + 1))) {
                separator = next;
                ++position;
                continue;
            }
            break;
        }
        if (isAlnum(at(position)) || count < 13 || (groups > 1 && !groupsFit))
            return false;
        return issuerKnown(digits.data(), count) && luhn(digits.data(), count);
    }

    static bool issuerKnown(const char *digits, qsizetype length)
    {
        // Leading digits as numbers, to compare with issuers' ranges: 3782... gives 37, 378 and
        // 3782. Needs at least four digits; the caller has made sure of 13.
        const int two = (digits[0] - '0') * 10 + (digits[1] - '0');
        const int three = two * 10 + (digits[2] - '0');
        const int four = three * 10 + (digits[3] - '0');
        switch (digits[0]) {
        case '4': // Visa
            return length == 13 || length == 16 || length == 19;
        case '5': // Mastercard, Maestro
            return ((two >= 51 && two <= 55) || two == 50 || two >= 56) && length == 16;
        case '2': // Mastercard's 2-series
            return four >= 2221 && four <= 2720 && length == 16;
        case '3': // American Express, Diners Club, JCB
            return ((two == 34 || two == 37) && length == 15) || (three >= 300 && three <= 305 && length >= 14)
                || ((two == 36 || two == 38 || two == 39) && length >= 14)
                || (four >= 3528 && four <= 3589 && length >= 16);
        case '6': // Discover, UnionPay, Maestro
            // Any length the caller lets through, 13 to 19, will do, which leaves the decision to
            // the check digit.
            return true;
        default:
            return false;
        }
    }

    static bool luhn(const char *digits, qsizetype length)
    {
        int sum = 0;
        for (qsizetype i = 0; i < length; ++i) {
            // Counted from the last digit, the check digit, so that numbers of odd and even length
            // double the right ones.
            int digit = digits[length - 1 - i] - '0';
            if (i % 2 == 1) {
                digit *= 2;
                // Taking off 9 equals adding the two digits of the product: 8 doubles to 16, and 1
                // + 6 = 7. For a 4 followed by fifteen 1s, the 4 gives 8, seven 1s give 14 and the
                // other eight give 8: the sum is 30, so the number passes.
                if (digit > 9)
                    digit -= 9;
            }
            sum += digit;
        }
        return sum % 10 == 0;
    }

    // Country code, two check digits and the account in letters and digits,
    // together or in groups of four split by single spaces; as long as the
    // country's IBANs are, with the ISO 7064 mod-97 check right.
    bool iban(qsizetype index) const
    {
        if (index > 0 && isAlnum(m_text[index - 1]))
            return false;
        const int length = ibanLength(m_text[index], at(index + 1));
        if (length == 0 || !isDigit(at(index + 2)) || !isDigit(at(index + 3)))
            return false;
        // Room for the longest entry of the country table, 32. An entry above 34 would write past
        // the end.
        std::array<char, 34> characters{};
        int count = 0;
        qsizetype position = index;
        // The fifth byte settles the form for the whole number: with a space there, each further
        // group must be set off too; without one, no space is accepted.
        const bool grouped = at(index + 4) == ' ';
        while (count < length) {
            const char c = at(position);
            // True at the end of a full group whose space is still to come. Once that is passed,
            // the previous byte is a space and the next character is read; a second space in a row
            // then fails the test for capitals and digits.
            if (grouped && count > 0 && count % 4 == 0 && at(position - 1) != ' ') {
                if (c != ' ')
                    return false;
                ++position;
                continue;
            }
            if (!isUpper(c) && !isDigit(c))
                return false;
            characters[static_cast<std::size_t>(count++)] = c;
            ++position;
        }
        // A number that runs on past its country's length is refused rather than cut.
        if (isAlnum(at(position)))
            return false;
        int remainder = 0;
        for (int i = 0; i < length; ++i) {
            // Starting four further on and wrapping round reads the account first and the country
            // code and check digits last, as the check demands.
            const char c = characters[static_cast<std::size_t>((i + 4) % length)];
            // A letter counts as a two-digit number, A as 10 to Z as 35, hence the factor 100:
            // after a remainder of 5, 'D' gives 513 % 97 = 28. Reducing at each step keeps the
            // value below 10000, where the whole number would overflow.
            if (isDigit(c))
                remainder = (remainder * 10 + (c - '0')) % 97;
            else
                remainder = (remainder * 100 + (c - 'A' + 10)) % 97;
        }
        return remainder == 1;
    }

    QByteArrayView m_text;
};

// Only the ends are trimmed: a blank inside stays and makes randomToken refuse the text. A text of
// blanks alone gives an empty view.
QByteArrayView trimmed(QByteArrayView text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// The values index the array of four flags in randomToken, which has to grow with them.
enum CharacterClass { lower, upper, digit, symbol };

CharacterClass classOf(char c)
{
    if (isLower(c))
        return lower;
    if (isUpper(c))
        return upper;
    if (isDigit(c))
        return digit;
    return symbol;
}

// URLs, data URLs, e-mail addresses, paths and file names: what people copy
// alone most often that mixes cases and digits.
bool looksLikeAddressOrPath(QByteArrayView token)
{
    // The token must not be empty, as its first character is read below. randomToken calls this
    // after it has met both a small letter and a capital.
    const auto view = std::string_view(token.data(), static_cast<std::size_t>(token.size()));
    if (view.find("://") != std::string_view::npos || view.starts_with("data:"))
        return true;
    // An absolute, home or dotted path, or a Windows drive such as "C:\".
    if (std::strchr("/~.", view.front()) || (isUpper(view[0]) && view.substr(1, 2) == ":\\"))
        return true;
    const auto at = view.rfind('@');
    const auto dot = view.rfind('.');
    const auto isLowerOrDigit = [](char c) { return isLower(c) || isDigit(c); };
    const auto suffix = dot == std::string_view::npos ? std::string_view() : view.substr(dot + 1);
    // Without a dot, or with nothing after it, the suffix is empty and this is false, so both
    // tests below fail.
    const bool lowercaseSuffix = !suffix.empty() && std::all_of(suffix.begin(), suffix.end(), isLowerOrDigit);
    if (at != std::string_view::npos && dot != std::string_view::npos && dot > at && lowercaseSuffix)
        return true; // name@host.tld
    // Without an '@' before the dot the suffix must be short, as in "pdf", "mp3" or "json"; a mail
    // address may end in a longer one.
    return lowercaseSuffix && suffix.size() <= 4; // Report_2024-Q3.pdf
}

// The share of characters in runs of four or more letters of one case:
// words, in identifiers and names; seldom more than a few in a random pick.
double wordShare(QByteArrayView token)
{
    // In "HelloWORLDx9" the runs are "Hello" (5), "WORLD" (5) and "x" (1, too short to count), so
    // the share is 10 / 12, about 0.83.
    qsizetype inWords = 0;
    qsizetype run = 0;
    int runClass = -1;
    const auto endRun = [&] {
        if (run >= 4)
            inWords += run;
        run = 0;
    };
    for (const char c : token) {
        const int letterClass = isLower(c) ? 0 : isUpper(c) ? 1 : -1;
        // One capital before small letters belongs to their word, so the run goes on and "Word"
        // counts as four. After two or more capitals a small letter starts a new run.
        const bool capitalised = letterClass == 0 && runClass == 1 && run == 1; // "Word"
        if (letterClass != runClass && !capitalised)
            endRun();
        runClass = letterClass;
        if (letterClass >= 0)
            ++run;
    }
    // A run that reaches the end of the token has met no change of class to close it.
    endRun();
    return static_cast<double>(inWords) / static_cast<double>(token.size());
}

// A copy that is one printable token with both cases and digits or
// symbols, whose characters are spread as a random choice spreads them. URLs
// and data URLs (their scheme) are left to the formats above.
bool randomToken(QByteArrayView text)
{
    const auto token = trimmed(text);
    if (token.size() < SecretDetector::randomTokenMinimumLength
        || token.size() > SecretDetector::randomTokenMaximumLength)
        return false;
    std::array<int, 128> counts{};
    std::array<bool, 4> classes{};
    int changes = 0;
    for (qsizetype i = 0; i < token.size(); ++i) {
        const char c = token[i];
        // Refuses blanks, control characters and everything beyond ASCII, so a text of several
        // words is no token. It must come before the count, as it keeps the index within the 128
        // entries.
        if (c <= ' ' || c > '~')
            return false;
        ++counts[static_cast<std::size_t>(c)];
        classes[classOf(c)] = true;
        if (i > 0 && classOf(c) != classOf(token[i - 1]))
            ++changes;
    }
    if (!classes[lower] || !classes[upper] || !(classes[digit] || classes[symbol]))
        return false;
    if (looksLikeAddressOrPath(token))
        return false;
    double entropy = 0;
    for (const int count : counts) {
        // An absent character has to be skipped: log2(0) is minus infinity, and 0 times that would
        // turn the sum into NaN.
        if (count == 0)
            continue;
        const double p = static_cast<double>(count) / static_cast<double>(token.size());
        // Shannon entropy in bits per character. With 32 different characters each has p = 1/32
        // and the sum is 5; repeats lower it, and it cannot exceed log2 of the token's length.
        entropy -= p * std::log2(p);
    }
    // The share of neighbouring pairs that differ in class: "aB3dE" changes at all 4 of its 4
    // pairs, giving 1. Both cases are present by now, so there are at least two characters and the
    // divisor is not 0.
    const double changeRate = static_cast<double>(changes) / static_cast<double>(token.size() - 1);
    // Entropy ignores the order of the characters, so the other two tests look at their
    // arrangement: long stretches of one class or many words mark a name rather than a random
    // pick.
    return entropy >= SecretDetector::randomTokenMinimumEntropy
        && changeRate >= SecretDetector::randomTokenMinimumClassChanges
        && wordShare(token) <= SecretDetector::randomTokenMaximumWordShare;
}

} // namespace

std::optional<SecretKind> SecretDetector::find(QByteArrayView text)
{
    // Tried first, as it names the kind precisely and finds a secret within a longer text, while
    // the random test takes the whole copy as one token. A GitHub token copied alone is thus
    // reported as such. An empty text passes neither and gives none.
    if (auto kind = Scanner(text).knownFormat())
        return kind;
    if (randomToken(text))
        return SecretKind::randomToken;
    return std::nullopt;
}

} // namespace pastiva
