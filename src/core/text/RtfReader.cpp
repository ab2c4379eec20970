#include "core/text/RtfReader.h"

#include "core/text/CodePage.h"

#include <QByteArrayView>
#include <QHash>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace pastiva::RtfReader {

namespace {

using namespace std::string_view_literals;

// Bounds the memory of m_groups when the input is little more than opening braces. Deeper groups
// are only counted, in m_overflow.
constexpr std::size_t maximumDepth = 1024;
// Used until the document names a page, and again in codePage() when the wanted page cannot be
// had.
constexpr int defaultCodePage = 1252;
constexpr char16_t replacement = 0xFFFD;

// Where a group's text goes. Only `text` reaches the output; `fontTable` drops its text too, but
// there \f, \fcharset and \cpg describe fonts instead of choosing one.
enum class Destination : std::uint8_t {
    text,
    fontTable,
    skipped,
};

// The state a group inherits from its parent and that its end restores.
struct Group {
    Destination destination = Destination::text;
    int unicodeSkip = 1; // \ucN: bytes of fallback after each \uN
    int font = -1; // \fN; -1 for the default font
};

// What apply() does for a control word. Only `character` and `characterSet` use the value in the
// table; the others work from the number in the source, if they need one.
enum class Action : std::uint8_t {
    character, // the character in `value`
    cell,
    row,
    unicode,
    unicodeSkip,
    binary,
    codePage,
    characterSet, // \ansi, \mac, \pc, \pca: the code page in `value`
    defaultFont,
    font,
    fontCharset,
    fontCodePage,
    plain,
    fontTable,
    skip, // a destination that holds no body text
};

// One known control word. Words without an entry are ignored, and the text after them is still
// read.
struct ControlWord {
    std::string_view name;
    Action action;
    int value = 0;
};

// Sorted by name for the binary search below.
constexpr auto controlWords = std::to_array<ControlWord>({
    {"ansi"sv, Action::characterSet, 1252},
    {"ansicpg"sv, Action::codePage},
    {"bin"sv, Action::binary},
    {"bullet"sv, Action::character, 0x2022},
    {"cell"sv, Action::cell},
    {"colortbl"sv, Action::skip},
    {"column"sv, Action::character, '\n'},
    {"comment"sv, Action::skip},
    {"cpg"sv, Action::fontCodePage},
    {"deff"sv, Action::defaultFont},
    {"doccomm"sv, Action::skip},
    {"emdash"sv, Action::character, 0x2014},
    {"emspace"sv, Action::character, 0x2003},
    {"endash"sv, Action::character, 0x2013},
    {"enspace"sv, Action::character, 0x2002},
    {"f"sv, Action::font},
    {"fcharset"sv, Action::fontCharset},
    {"fldinst"sv, Action::skip},
    {"fonttbl"sv, Action::fontTable},
    {"footer"sv, Action::skip},
    {"footerf"sv, Action::skip},
    {"footerl"sv, Action::skip},
    {"footerr"sv, Action::skip},
    {"footnote"sv, Action::skip},
    {"ftncn"sv, Action::skip},
    {"ftnsep"sv, Action::skip},
    {"ftnsepc"sv, Action::skip},
    {"header"sv, Action::skip},
    {"headerf"sv, Action::skip},
    {"headerl"sv, Action::skip},
    {"headerr"sv, Action::skip},
    {"info"sv, Action::skip},
    {"ldblquote"sv, Action::character, 0x201C},
    {"line"sv, Action::character, '\n'},
    {"lquote"sv, Action::character, 0x2018},
    {"ltrmark"sv, Action::character, 0x200E},
    {"mac"sv, Action::characterSet, 10000},
    {"nestcell"sv, Action::cell},
    {"nestrow"sv, Action::row},
    {"nonshppict"sv, Action::skip},
    {"object"sv, Action::skip},
    {"page"sv, Action::character, '\n'},
    {"par"sv, Action::character, '\n'},
    {"pc"sv, Action::characterSet, 437},
    {"pca"sv, Action::characterSet, 850},
    {"pict"sv, Action::skip},
    {"plain"sv, Action::plain},
    {"pn"sv, Action::skip},
    {"qmspace"sv, Action::character, 0x2005},
    {"rdblquote"sv, Action::character, 0x201D},
    {"row"sv, Action::row},
    {"rquote"sv, Action::character, 0x2019},
    {"rtlmark"sv, Action::character, 0x200F},
    {"rxe"sv, Action::skip},
    {"sect"sv, Action::character, '\n'},
    {"stylesheet"sv, Action::skip},
    {"tab"sv, Action::character, '\t'},
    {"tc"sv, Action::skip},
    {"txe"sv, Action::skip},
    {"u"sv, Action::unicode},
    {"uc"sv, Action::unicodeSkip},
    {"xe"sv, Action::skip},
    {"zwj"sv, Action::character, 0x200D},
    {"zwnj"sv, Action::character, 0x200C},
});
// An entry out of order would make the binary search miss words silently, so the build fails
// instead.
static_assert(std::is_sorted(controlWords.begin(), controlWords.end(),
    [](const ControlWord &a, const ControlWord &b) { return a.name < b.name; }));

// Exact, case-sensitive lookup; null for an unknown word. The search gives the first name not less
// than the key, so "pa" lands on "page" and the comparison of names then rejects it.
const ControlWord *findControlWord(std::string_view name)
{
    const auto *found = std::lower_bound(controlWords.begin(), controlWords.end(), name,
        [](const ControlWord &word, std::string_view key) { return word.name < key; });
    return found != controlWords.end() && found->name == name ? found : nullptr;
}

// The code page of a font's \fcharsetN; 0 for the document's own.
int codePageOfCharset(int charset)
{
    // Charset 204, for instance, gives 1251: bytes in such a font are read by page 1251 even if
    // \ansicpg says 1252.
    switch (charset) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default: // 0 ANSI, 1 default, 2 symbol and the rest
        return 0;
    }
}

// ASCII only and independent of the locale. Bytes above 0x7F, negative where char is signed, are
// no letters and end a control word.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// -1 marks a byte that is no hex digit, which ends the number in hexByte().
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// As QTextDocument gives HTML's plain text: non-breaking spaces as spaces,
// line and paragraph separators as line feeds, so that searching for "a b"
// finds what reads as "a b".
QString plainSpacing(QString text)
{
    for (QChar &c : text) {
        if (c == QChar::Nbsp)
            c = u' ';
        else if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u'\n';
    }
    return text;
}

// Reads one document: the state is not reset, so each document needs a new object. The input is
// only viewed and must outlive the reader.
class Reader final {
public:
    explicit Reader(QByteArrayView input)
        : m_input(input)
    {
    }

    // `start` must be the position of the opening brace, so that the first token creates the root
    // group. Any other token would look for the top of an empty stack.
    QString read(qsizetype start)
    {
        m_position = start;
        while (m_position < m_input.size() && !m_finished) {
            const char c = m_input[m_position++];
            switch (c) {
            case '{':
                openGroup();
                break;
            case '}':
                closeGroup();
                break;
            case '\\':
                controlSequence();
                break;
            case '\r':
            case '\n':
                break; // line breaks in the source are not text
            default:
                textByte(c);
                break;
            }
        }
        // The input may end inside a multi-byte run or after half a surrogate pair. Neither may be
        // lost.
        flushBytes();
        flushSurrogate();
        // Done once on the finished text, so \~ and a byte that decodes to a non-breaking space
        // end up alike.
        return plainSpacing(std::move(m_text));
    }

private:
    // Groups.

    void openGroup()
    {
        m_fallback = 0;
        // Beyond the limit only a count is kept. closeGroup() takes it down to zero before it pops
        // a real group, so the braces stay matched.
        if (m_overflow > 0 || m_groups.size() >= maximumDepth) {
            ++m_overflow;
            return;
        }
        // The child starts as a copy and changes only itself, so popping it brings back the
        // parent's font, destination and fallback length.
        m_groups.push_back(m_groups.empty() ? Group() : m_groups.back());
    }

    void closeGroup()
    {
        m_fallback = 0;
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        if (!m_groups.empty())
            m_groups.pop_back();
        m_finished = m_groups.empty(); // the document's own group has ended
    }

    // Valid only while a group is open. The loop in read() stops as soon as the last one closes,
    // so no token sees an empty stack.
    Group &group() { return m_groups.back(); }

    // A group beyond the limit has no entry of its own; the top of the stack belongs to an
    // ancestor and must not answer for it.
    Destination destination() const { return m_overflow > 0 ? Destination::skipped : m_groups.back().destination; }

    // Counts one token against a pending \uN fallback; true when the token is
    // part of the fallback and must be dropped.
    bool inFallback()
    {
        if (m_fallback <= 0)
            return false;
        --m_fallback;
        return true;
    }

    // Tokens.

    void textByte(char c)
    {
        // The fallback is asked first because it has to count the byte even where text is dropped.
        if (!inFallback() && destination() == Destination::text)
            appendByte(static_cast<unsigned char>(c));
    }

    void controlSequence()
    {
        if (m_position >= m_input.size())
            return;
        const char c = m_input[m_position];
        if (isLetter(c)) {
            controlWord();
            return;
        }
        // A control symbol is one character long and, unlike a control word, swallows no space
        // after it.
        ++m_position;
        if (c == '\'') {
            hexByte();
            return;
        }
        if (inFallback())
            return;
        // In a group beyond the limit the mark is ignored: group() would be an ancestor, whose
        // remaining text would then be lost.
        if (c == '*') {
            // A destination this reader may not know: its text is never body text.
            if (m_overflow == 0)
                group().destination = Destination::skipped;
            return;
        }
        if (destination() != Destination::text)
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            // Goes in as a byte, not as a character: in a multi-byte page such as 932 a backslash
            // can be the second byte of a character begun by \'hh.
            appendByte(static_cast<unsigned char>(c));
            break;
        case '~':
            append(QChar::Nbsp);
            break;
        case '_': // non-breaking hyphen
            append(u'-');
            break;
        case '\r':
        case '\n': // a backslash before a line break is a paragraph mark
            append(u'\n');
            break;
        default: // \- optional hyphen, \: index subentry, \| formula and the unknown
            break;
        }
    }

    void hexByte()
    {
        // Takes up to two digits: \'e9 gives 14 * 16 + 9 = 233, while \'9z gives 9 and leaves the
        // z as text. Without any digit nothing is written and no fallback token is counted.
        int value = -1;
        for (int digit = 0; digit < 2 && m_position < m_input.size(); ++digit) {
            const int nibble = hexValue(m_input[m_position]);
            if (nibble < 0)
                break;
            value = (value < 0 ? 0 : value * 16) + nibble;
            ++m_position;
        }
        if (value < 0 || inFallback() || destination() != Destination::text)
            return;
        appendByte(static_cast<unsigned char>(value));
    }

    void controlWord()
    {
        const qsizetype nameStart = m_position;
        while (m_position < m_input.size() && isLetter(m_input[m_position]))
            ++m_position;
        const std::string_view name(m_input.data() + nameStart, std::size_t(m_position - nameStart));
        const std::optional<int> parameter = readParameter();
        // Only one space is swallowed; a second one is text.
        if (m_position < m_input.size() && m_input[m_position] == ' ')
            ++m_position; // the delimiter belongs to the word

        const ControlWord *word = findControlWord(name);
        // Comes before the fallback and depth checks, since raw data may hold braces and
        // backslashes that would upset the group count if they were parsed.
        if (word && word->action == Action::binary) {
            skipBinary(parameter.value_or(0)); // its data is skipped wherever it lies
            // The word and its data together use up one fallback token.
            inFallback();
            return;
        }
        // The fallback is asked first, so an unknown word uses up a token too. Past this line
        // m_overflow is 0, and apply() can rely on group() being the current group.
        if (inFallback() || !word || m_overflow > 0)
            return;
        apply(*word, parameter);
    }

    std::optional<int> readParameter()
    {
        // A hyphen is a sign only in front of a digit. In \par-x it stays in the input and becomes
        // text.
        const bool negative
            = m_position + 1 < m_input.size() && m_input[m_position] == '-' && isDigit(m_input[m_position + 1]);
        if (negative)
            ++m_position;
        if (m_position >= m_input.size() || !isDigit(m_input[m_position]))
            return std::nullopt;
        // Real parameters are 16 or 32-bit; longer digit runs saturate.
        std::int64_t value = 0;
        while (m_position < m_input.size() && isDigit(m_input[m_position])) {
            // Capped at every step, so the product stays near 21 billion at most, far inside 64
            // bits, and the result fits an int with either sign.
            value = std::min<std::int64_t>(value * 10 + (m_input[m_position] - '0'), INT32_MAX);
            ++m_position;
        }
        return static_cast<int>(negative ? -value : value);
    }

    // Limited at both ends: a negative length does not move back, and one that is too large stops
    // at the end of the input.
    void skipBinary(int length) { m_position += std::min<qsizetype>(std::max(length, 0), m_input.size() - m_position); }

    void apply(const ControlWord &word, std::optional<int> parameter)
    {
        const Destination where = destination();
        switch (word.action) {
        case Action::character:
            if (where == Destination::text)
                append(char16_t(word.value));
            break;
        case Action::cell:
            if (where == Destination::text) {
                append(u'\t');
                // append() has written the tab and anything pending before it, so this is the
                // position just behind the tab, which endRow() compares.
                m_cellEnd = m_text.size();
            }
            break;
        case Action::row:
            if (where == Destination::text)
                endRow();
            break;
        case Action::unicode:
            if (parameter)
                unicode(*parameter);
            break;
        case Action::unicodeSkip:
            // A missing number means 1 and a negative one 0. The setting ends with the group.
            group().unicodeSkip = std::max(parameter.value_or(1), 0);
            break;
        case Action::binary:
            break;
        case Action::codePage:
            // Zero and negative numbers are ignored, which also keeps 0 free as the mark for "not
            // yet known" in m_codePageDocument.
            if (parameter && *parameter > 0)
                m_documentCodePage = *parameter;
            break;
        case Action::characterSet:
            m_documentCodePage = word.value;
            break;
        case Action::defaultFont:
            m_defaultFont = parameter.value_or(-1);
            break;
        case Action::font:
            // Inside the font table \fN names the entry being described; elsewhere it selects the
            // font of the text that follows.
            if (where == Destination::fontTable)
                m_fontEntry = parameter.value_or(-1);
            else
                group().font = parameter.value_or(-1);
            break;
        case Action::fontCharset:
            // The charset is filed under the last \fN, so without one there is no font to give it
            // to.
            if (where == Destination::fontTable && m_fontEntry >= 0 && parameter)
                setFontCodePage(codePageOfCharset(*parameter));
            break;
        case Action::fontCodePage:
            // Replaces a page that \fcharset stored earlier for the same font.
            if (where == Destination::fontTable && m_fontEntry >= 0 && parameter)
                setFontCodePage(*parameter);
            break;
        case Action::plain:
            // Goes back to the document's default font, not to the font of the parent group.
            group().font = -1;
            break;
        case Action::fontTable:
            // A font table within a skipped group stays skipped, so it cannot change the fonts
            // used by the body text.
            if (where != Destination::skipped)
                group().destination = Destination::fontTable;
            break;
        case Action::skip:
            group().destination = Destination::skipped;
            break;
        }
    }

    void unicode(int parameter)
    {
        m_fallback = group().unicodeSkip;
        if (destination() != Destination::text)
            return;
        // A signed 16-bit value: -1 is U+FFFF. Some writers give larger
        // code points directly.
        const int codePoint = parameter < 0 ? parameter + 0x10000 : parameter;
        if (codePoint < 0 || codePoint > 0x10FFFF) {
            append(replacement);
        } else if (codePoint > 0xFFFF) {
            append(QChar::highSurrogate(char32_t(codePoint)));
            append(QChar::lowSurrogate(char32_t(codePoint)));
        } else {
            append(char16_t(codePoint));
        }
    }

    void endRow()
    {
        // Bytes still pending after the last \cell must be in m_text first, or the tab would look
        // like the end of the row and be removed.
        flushBytes();
        // For a\cell b\cell\row the text is "a", tab, "b", tab: length 4 equals m_cellEnd and the
        // last tab goes. A tab from \tab does not move m_cellEnd and stays. The line feed then
        // brings the length back to 4, so the test for a tab is what protects it from a second
        // \row.
        if (m_cellEnd == m_text.size() && m_text.endsWith(u'\t'))
            m_text.chop(1); // the last cell's separator becomes the row's end
        append(u'\n');
    }

    // Output.

    int currentCodePage()
    {
        // Asked for every byte of text: the answer is kept until the font,
        // the font table or the document's code page changes.
        const int font = m_groups.back().font >= 0 ? m_groups.back().font : m_defaultFont;
        if (font != m_codePageFont || m_documentCodePage != m_codePageDocument) {
            // No entry, or an entry of 0 from codePageOfCharset(), leaves the choice to the
            // document's page.
            const int fontPage = font >= 0 ? m_fontCodePages.value(font, 0) : 0;
            m_codePageNumber = fontPage > 0 ? fontPage : m_documentCodePage;
            m_codePageFont = font;
            m_codePageDocument = m_documentCodePage;
        }
        return m_codePageNumber;
    }

    void setFontCodePage(int codePage)
    {
        m_fontCodePages.insert(m_fontEntry, codePage);
        // The document's page is never 0, so the next call sees a difference and looks the font up
        // again.
        m_codePageDocument = 0; // recompute currentCodePage()
    }

    // The converter for a page, created on first use; null when neither that page nor the default
    // one can be had. The last answer is kept apart because neighbouring bytes mostly ask for the
    // same page.
    CodePage *codePage(int number)
    {
        if (number == m_lastCodePageNumber)
            return m_lastCodePage;
        auto found = m_codePages.find(number);
        if (found == m_codePages.end()) {
            std::optional<CodePage> page = CodePage::windows(number);
            if (!page && number != defaultCodePage)
                page = CodePage::windows(defaultCodePage);
            // A failure is stored too, so it is not tried again for every byte.
            found = m_codePages.emplace(number, std::move(page)).first;
        }
        m_lastCodePageNumber = number;
        m_lastCodePage = found->second ? &*found->second : nullptr;
        return m_lastCodePage;
    }

    void appendByte(unsigned char byte)
    {
        if (byte == 0)
            return;
        const int number = currentCodePage();
        CodePage *page = codePage(number);
        if (!page) {
            append(char16_t(byte)); // no converters at all: read as Latin-1
            return;
        }
        // One byte is one character here and needs no waiting. append() first writes any
        // multi-byte run that came before it.
        if (page->isSingleByte()) {
            append(page->character(byte));
            return;
        }
        // Multi-byte pages need the whole run: a character's bytes may come
        // partly as \'hh and partly as plain text.
        if (!m_pendingBytes.isEmpty() && m_pendingCodePage != number)
            flushBytes();
        m_pendingCodePage = number;
        m_pendingBytes.append(char(byte));
    }

    void flushBytes()
    {
        if (m_pendingBytes.isEmpty())
            return;
        // If both are waiting, the surrogate is the older one, because append() flushes the bytes
        // before it stores a surrogate. It must therefore be written first.
        flushSurrogate();
        if (CodePage *page = codePage(m_pendingCodePage))
            page->appendDecoded(m_pendingBytes, m_text);
        m_pendingBytes.clear();
    }

    // Appends one UTF-16 unit; surrogates are kept only as whole pairs.
    void append(char16_t unit)
    {
        // Bytes that came earlier must be decoded before this unit is written, or the text would
        // change its order.
        flushBytes();
        if (unit == 0)
            return;
        if (QChar::isHighSurrogate(unit)) {
            // A second high surrogate in a row leaves the first without a partner, so that one
            // becomes U+FFFD.
            flushSurrogate();
            m_highSurrogate = unit;
            return;
        }
        if (QChar::isLowSurrogate(unit)) {
            if (m_highSurrogate) {
                m_text.append(QChar(m_highSurrogate));
                m_text.append(QChar(unit));
                m_highSurrogate = 0;
            } else {
                // A low surrogate with no high one waiting is replaced as well.
                m_text.append(QChar(replacement));
            }
            return;
        }
        // Any other unit shows that a waiting high surrogate will get no partner.
        flushSurrogate();
        m_text.append(QChar(unit));
    }

    void flushSurrogate()
    {
        if (!m_highSurrogate)
            return;
        m_text.append(QChar(replacement));
        m_highSurrogate = 0;
    }

    QByteArrayView m_input;
    qsizetype m_position = 0;
    bool m_finished = false;

    std::vector<Group> m_groups;
    qsizetype m_overflow = 0; // groups opened beyond maximumDepth
    int m_fallback = 0; // tokens still to skip after a \uN

    int m_documentCodePage = defaultCodePage;
    int m_defaultFont = -1;
    // Kept outside Group, so closing a brace in the font table does not reset it; the next \fN
    // does.
    int m_fontEntry = -1; // the font the font table is describing
    QHash<int, int> m_fontCodePages;
    int m_codePageFont = -1;
    int m_codePageDocument = 0; // 0: currentCodePage() not yet known
    int m_codePageNumber = defaultCodePage;
    std::map<int, std::optional<CodePage>> m_codePages; // nodes stay put: pointers below remain valid
    int m_lastCodePageNumber = 0;
    CodePage *m_lastCodePage = nullptr;

    QString m_text;
    QByteArray m_pendingBytes;
    // The page of every byte in m_pendingBytes; appendByte() flushes before a run could mix pages.
    int m_pendingCodePage = defaultCodePage;
    char16_t m_highSurrogate = 0;
    // Length of m_text just after the last cell's tab. -1 equals no length, so a \row before any
    // \cell removes nothing.
    qsizetype m_cellEnd = -1;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

} // namespace

// RTF without visible text gives an empty string, not nullopt.
std::optional<QString> plainText(const QByteArray &rtf)
{
    qsizetype start = 0;
    while (start < rtf.size() && isSpace(rtf[start]))
        ++start;
    // `start` is at most the size, so the slice is valid even for empty or blank input, which then
    // fails the test. Passing it guarantees the opening brace that read() needs.
    if (!QByteArrayView(rtf).sliced(start).startsWith("{\\rtf"))
        return std::nullopt;
    return Reader(rtf).read(start);
}

} // namespace pastiva::RtfReader
