/*
 * Turns HTML source into plain text in one pass, without building a tree. read() looks at one
 * character at a time and hands tags to readTag(), references to readEntity() and the rest to
 * whiteSpace() or text(); each of them moves m_at forward or relies on read() having done so.
 * Breaks and spaces are not written when met but kept pending, and text() writes them just before
 * the next character. That is how runs collapse and why nothing is left hanging at the end.
 * enough() ends the pass early when a character limit is set.
 */
#include "core/text/HtmlTextReader.h"

#include "core/text/Graphemes.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace pastiva {

namespace {

// The no-break space is left out on purpose of this test: it must reach text() and not be
// collapsed with ordinary white space.
bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// ASCII digits only, which is what the number conversion in readEntity() can parse.
bool isDigit(QChar c, bool hex)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (hex && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')));
}

// The hyphen and colon keep compound names whole. Without them "title-bar" would be read as
// "title" and its content skipped, and "p:x" would break the line like "p".
bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u':' || c == u'_';
}

// Elements whose start and end break the line, as a browser lays them out.
const QSet<QString> &blockElements()
{
    // "td" and "th" are here, so each table cell gets a line of its own. "br" is not, because
    // successive <br> tags add up while block boundaries merge.
    static const QSet<QString> names{u"address"_s, u"article"_s, u"aside"_s, u"blockquote"_s, u"caption"_s, u"center"_s,
        u"dd"_s, u"details"_s, u"dialog"_s, u"dir"_s, u"div"_s, u"dl"_s, u"dt"_s, u"fieldset"_s, u"figcaption"_s,
        u"figure"_s, u"footer"_s, u"form"_s, u"h1"_s, u"h2"_s, u"h3"_s, u"h4"_s, u"h5"_s, u"h6"_s, u"header"_s, u"hr"_s,
        u"li"_s, u"main"_s, u"menu"_s, u"nav"_s, u"ol"_s, u"p"_s, u"pre"_s, u"section"_s, u"summary"_s, u"table"_s,
        u"td"_s, u"th"_s, u"tr"_s, u"ul"_s};
    return names;
}

// Elements whose content is not text for a reader.
const QSet<QString> &rawTextElements()
{
    static const QSet<QString> names{u"script"_s, u"style"_s, u"title"_s, u"template"_s};
    return names;
}

// The named character references of HTML 4, which is what clipboard HTML
// uses in practice; an unknown name stays as written.
const QHash<QString, char32_t> &namedEntities()
{
    static const QHash<QString, char32_t> entities = [] {
        QHash<QString, char32_t> table{{u"quot"_s, 34}, {u"amp"_s, 38}, {u"apos"_s, 39}, {u"lt"_s, 60}, {u"gt"_s, 62},
            {u"OElig"_s, 338}, {u"oelig"_s, 339}, {u"Scaron"_s, 352}, {u"scaron"_s, 353}, {u"Yuml"_s, 376},
            {u"fnof"_s, 402}, {u"circ"_s, 710}, {u"tilde"_s, 732}, {u"thetasym"_s, 977}, {u"upsih"_s, 978},
            {u"piv"_s, 982}, {u"ensp"_s, 8194}, {u"emsp"_s, 8195}, {u"thinsp"_s, 8201}, {u"zwnj"_s, 8204},
            {u"zwj"_s, 8205}, {u"lrm"_s, 8206}, {u"rlm"_s, 8207}, {u"ndash"_s, 8211}, {u"mdash"_s, 8212},
            {u"lsquo"_s, 8216}, {u"rsquo"_s, 8217}, {u"sbquo"_s, 8218}, {u"ldquo"_s, 8220}, {u"rdquo"_s, 8221},
            {u"bdquo"_s, 8222}, {u"dagger"_s, 8224}, {u"Dagger"_s, 8225}, {u"bull"_s, 8226}, {u"hellip"_s, 8230},
            {u"permil"_s, 8240}, {u"prime"_s, 8242}, {u"Prime"_s, 8243}, {u"lsaquo"_s, 8249}, {u"rsaquo"_s, 8250},
            {u"oline"_s, 8254}, {u"frasl"_s, 8260}, {u"euro"_s, 8364}, {u"image"_s, 8465}, {u"weierp"_s, 8472},
            {u"real"_s, 8476}, {u"trade"_s, 8482}, {u"alefsym"_s, 8501}, {u"larr"_s, 8592}, {u"uarr"_s, 8593},
            {u"rarr"_s, 8594}, {u"darr"_s, 8595}, {u"harr"_s, 8596}, {u"crarr"_s, 8629}, {u"lArr"_s, 8656},
            {u"uArr"_s, 8657}, {u"rArr"_s, 8658}, {u"dArr"_s, 8659}, {u"hArr"_s, 8660}, {u"forall"_s, 8704},
            {u"part"_s, 8706}, {u"exist"_s, 8707}, {u"empty"_s, 8709}, {u"nabla"_s, 8711}, {u"isin"_s, 8712},
            {u"notin"_s, 8713}, {u"ni"_s, 8715}, {u"prod"_s, 8719}, {u"sum"_s, 8721}, {u"minus"_s, 8722},
            {u"lowast"_s, 8727}, {u"radic"_s, 8730}, {u"prop"_s, 8733}, {u"infin"_s, 8734}, {u"ang"_s, 8736},
            {u"and"_s, 8743}, {u"or"_s, 8744}, {u"cap"_s, 8745}, {u"cup"_s, 8746}, {u"int"_s, 8747},
            {u"there4"_s, 8756}, {u"sim"_s, 8764}, {u"cong"_s, 8773}, {u"asymp"_s, 8776}, {u"ne"_s, 8800},
            {u"equiv"_s, 8801}, {u"le"_s, 8804}, {u"ge"_s, 8805}, {u"sub"_s, 8834}, {u"sup"_s, 8835}, {u"nsub"_s, 8836},
            {u"sube"_s, 8838}, {u"supe"_s, 8839}, {u"oplus"_s, 8853}, {u"otimes"_s, 8855}, {u"perp"_s, 8869},
            {u"sdot"_s, 8901}, {u"lceil"_s, 8968}, {u"rceil"_s, 8969}, {u"lfloor"_s, 8970}, {u"rfloor"_s, 8971},
            {u"lang"_s, 9001}, {u"rang"_s, 9002}, {u"loz"_s, 9674}, {u"spades"_s, 9824}, {u"clubs"_s, 9827},
            {u"hearts"_s, 9829}, {u"diams"_s, 9830}};
        // U+00A0 to U+00FF, in order.
        const std::array latin1{u"nbsp", u"iexcl", u"cent", u"pound", u"curren", u"yen", u"brvbar", u"sect", u"uml",
            u"copy", u"ordf", u"laquo", u"not", u"shy", u"reg", u"macr", u"deg", u"plusmn", u"sup2", u"sup3", u"acute",
            u"micro", u"para", u"middot", u"cedil", u"sup1", u"ordm", u"raquo", u"frac14", u"frac12", u"frac34",
            u"iquest", u"Agrave", u"Aacute", u"Acirc", u"Atilde", u"Auml", u"Aring", u"AElig", u"Ccedil", u"Egrave",
            u"Eacute", u"Ecirc", u"Euml", u"Igrave", u"Iacute", u"Icirc", u"Iuml", u"ETH", u"Ntilde", u"Ograve",
            u"Oacute", u"Ocirc", u"Otilde", u"Ouml", u"times", u"Oslash", u"Ugrave", u"Uacute", u"Ucirc", u"Uuml",
            u"Yacute", u"THORN", u"szlig", u"agrave", u"aacute", u"acirc", u"atilde", u"auml", u"aring", u"aelig",
            u"ccedil", u"egrave", u"eacute", u"ecirc", u"euml", u"igrave", u"iacute", u"icirc", u"iuml", u"eth",
            u"ntilde", u"ograve", u"oacute", u"ocirc", u"otilde", u"ouml", u"divide", u"oslash", u"ugrave", u"uacute",
            u"ucirc", u"uuml", u"yacute", u"thorn", u"yuml"};
        // The position in the list gives the code point, so the order must not change: "copy" is
        // at index 9, hence 0xA0 + 9 = U+00A9.
        for (std::size_t i = 0; i < latin1.size(); ++i)
            table.insert(QString::fromUtf16(latin1[i]), char32_t(0xA0 + i));
        // U+0391 to U+03A9 and U+03B1 to U+03C9, with the gap at U+03A2.
        const std::array greek{u"Alpha", u"Beta", u"Gamma", u"Delta", u"Epsilon", u"Zeta", u"Eta", u"Theta", u"Iota",
            u"Kappa", u"Lambda", u"Mu", u"Nu", u"Xi", u"Omicron", u"Pi", u"Rho", u"", u"Sigma", u"Tau", u"Upsilon",
            u"Phi", u"Chi", u"Psi", u"Omega"};
        for (std::size_t i = 0; i < greek.size(); ++i) {
            const QString upper = QString::fromUtf16(greek[i]);
            if (upper.isEmpty())
                continue;
            // Both cases come from one index: "Sigma" is at 18, giving U+03A3 and, as "sigma",
            // U+03C3.
            table.insert(upper, char32_t(0x391 + i));
            table.insert(upper.toLower(), char32_t(0x3B1 + i));
        }
        // The final sigma sits in the lower-case row at the place the loop skips (0x3B1 + 17), so
        // it is added by hand.
        table.insert(u"sigmaf"_s, 0x3C2);
        return table;
    }();
    return entities;
}

// Zero, surrogates and values past U+10FFFF are no characters a reference may name, so "&#0;" and
// "&#xD800;" both give U+FFFD.
char32_t validCodePoint(qulonglong value)
{
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return value == 0 || value > 0x10FFFF || surrogate ? char32_t(0xFFFD) : char32_t(value);
}

} // namespace

// `source` is a view and must outlive the reader. A negative `characters` means no limit.
// Otherwise the first count waits for characters + 1 units, since a shorter text cannot exceed the
// limit.
HtmlTextReader::HtmlTextReader(QStringView source, qsizetype characters)
    : m_source(source)
    , m_characters(characters)
    , m_nextCount(characters + 1)
{
}

// Breaks and spaces still pending when the loop ends are dropped: "<p>a</p><p>b</p>" gives "a", a
// line feed and "b", with nothing after it.
QString HtmlTextReader::read()
{
    while (m_at < m_source.size() && !enough()) {
        const QChar c = m_source[m_at];
        if (c == u'<') {
            readTag();
        } else if (c == u'&') {
            readEntity();
        } else {
            // Stepped over before the call, because whiteSpace() looks at m_at to see what follows
            // a carriage return.
            ++m_at;
            if (isSpace(c))
                whiteSpace(c);
            else
                text(c.unicode());
        }
    }
    return m_text;
}

// Consumes one comment, declaration or tag. Tags in neither element set, such as <b> or <img>,
// leave no trace, while the text between them is kept. An unclosed comment or tag takes the rest
// of the source.
void HtmlTextReader::readTag()
{
    const QStringView rest = m_source.sliced(m_at);
    if (rest.startsWith(u"<!--")) {
        const qsizetype end = rest.indexOf(u"-->", 4);
        m_at = end < 0 ? m_source.size() : m_at + end + 3;
        return;
    }
    const bool closing = rest.size() > 1 && rest[1] == u'/';
    const qsizetype nameStart = closing ? 2 : 1;
    const bool declaration = rest.size() > 1 && (rest[1] == u'!' || rest[1] == u'?');
    if (!declaration && (rest.size() <= nameStart || !rest[nameStart].isLetter())) {
        // A "<" that starts no tag is text.
        ++m_at;
        text(u'<');
        return;
    }
    qsizetype at = nameStart;
    while (at < rest.size() && isNameCharacter(rest[at]))
        ++at;
    const QString name = rest.sliced(nameStart, at - nameStart).toString().toLower();
    // The attributes, up to the ">" that is not inside a quoted value.
    QChar previous;
    // A quote opens a value only when the last non-space character was "=". So the ">" in title="x
    // > y" does not end the tag, and a stray apostrophe does not swallow what follows.
    while (at < rest.size() && rest[at] != u'>') {
        const QChar c = rest[at];
        if ((c == u'"' || c == u'\'') && previous == u'=') {
            const qsizetype close = rest.indexOf(c, at + 1);
            at = close < 0 ? rest.size() : close + 1;
            previous = QChar();
            continue;
        }
        if (!isSpace(c))
            previous = c;
        ++at;
    }
    // Past the ">", or exactly to the end of the source when there is none.
    m_at += std::min(at + 1, rest.size());
    if (declaration)
        return;
    if (name == u"br") {
        lineBreak();
    } else if (blockElements().contains(name)) {
        // A depth and not a flag, so nested <pre> elements work; a stray </pre> cannot take it
        // below zero.
        if (name == u"pre")
            m_preformatted = std::max(0, m_preformatted + (closing ? -1 : 1));
        blockBoundary();
    } else if (!closing && rawTextElements().contains(name)) {
        skipRawText(name);
    }
}

// Called with m_at just after the start tag. Stops at the end tag without consuming it; readTag()
// then reads it as a closing tag with no effect. Content such as "a<b" in a script is thus never
// taken for markup. Without an end tag the rest of the source is skipped.
void HtmlTextReader::skipRawText(QStringView name)
{
    const QString end = u"</"_s + name.toString();
    const qsizetype found = m_source.indexOf(end, m_at, Qt::CaseInsensitive);
    m_at = found < 0 ? m_source.size() : found;
}

// The decoded character goes straight to text(), so it is never read again as markup or collapsed
// as white space: "&lt;b&gt;" yields the visible text "<b>".
void HtmlTextReader::readEntity()
{
    const QStringView rest = m_source.sliced(m_at);
    qsizetype at = 1;
    if (rest.size() > 1 && rest[1] == u'#') {
        const bool hex = rest.size() > 2 && (rest[2] == u'x' || rest[2] == u'X');
        at = hex ? 3 : 2;
        const qsizetype digitsStart = at;
        // At most eight digits, so the value cannot overflow. For "&#8212;" the digits end at
        // index 6, the optional semicolon makes it 7, and m_at moves by 7.
        while (at < rest.size() && at - digitsStart < 8 && isDigit(rest[at], hex))
            ++at;
        if (at > digitsStart) {
            const qulonglong value = rest.sliced(digitsStart, at - digitsStart).toULongLong(nullptr, hex ? 16 : 10);
            if (at < rest.size() && rest[at] == u';')
                ++at;
            m_at += at;
            text(validCodePoint(value));
            return;
        }
    } else {
        // A name counts only with its semicolon, so "AT&T" stays as written. The bound keeps a
        // long run of letters after "&" from being scanned whole.
        while (at < rest.size() && at < 32 && rest[at].isLetterOrNumber() && rest[at].unicode() < 128)
            ++at;
        if (at < rest.size() && rest[at] == u';') {
            const auto found = namedEntities().constFind(rest.sliced(1, at - 1).toString());
            if (found != namedEntities().constEnd()) {
                m_at += at + 1;
                text(*found);
                return;
            }
        }
    }
    // No reference after all: only the "&" is consumed, and read() goes on with what follows it as
    // ordinary source.
    ++m_at;
    text(u'&');
}

// Writes what is pending, then the character. Breaks win over a space, and a space is dropped at
// the start of the text or of a line.
void HtmlTextReader::text(char32_t character)
{
    if (m_pendingBreaks > 0) {
        m_text.append(QString(m_pendingBreaks, u'\n'));
    } else if (m_pendingSpace && !m_text.isEmpty() && !m_text.endsWith(u'\n')) {
        m_text.append(u' ');
    }
    m_pendingBreaks = 0;
    m_pendingSpace = false;
    // A stand-in for an embedded object is no text.
    if (character == 0xFFFC)
        return;
    // Replaced only here, after white space was collapsed, so two no-break spaces in a row remain
    // two spaces.
    if (character == 0xA0)
        character = u' ';
    // A surrogate pair in the source arrives as two calls, one per half, and is joined again by
    // appending them in order. Only numeric references bring values above U+FFFF.
    if (character < 0x10000) {
        m_text.append(QChar(char16_t(character)));
    } else {
        const char32_t units[1]{character};
        m_text.append(QString::fromUcs4(units, 1));
    }
}

// Outside <pre>, a run of any length becomes one pending space. Inside it, spaces and tabs are
// written as they are and line ends become breaks.
void HtmlTextReader::whiteSpace(QChar character)
{
    if (m_preformatted == 0) {
        m_pendingSpace = true;
    } else if (character == u'\n') {
        lineBreak();
    } else if (character != u'\r') {
        // Of a CR LF pair only the line feed breaks the line; a carriage return on its own breaks
        // it too.
        text(character.unicode());
    } else if (m_at >= m_source.size() || m_source[m_at] != u'\n') {
        lineBreak();
    }
}

// Adds up, so two <br> tags in a row leave an empty line. One at the very start also counts,
// unlike a block boundary.
void HtmlTextReader::lineBreak()
{
    ++m_pendingBreaks;
    m_pendingSpace = false;
}

void HtmlTextReader::blockBoundary()
{
    // Raises the pending breaks to one at least and never adds to them: "</div></div><p>" makes a
    // single line feed, and a <br> just before a block end gives no extra one.
    if (!m_text.isEmpty())
        m_pendingBreaks = std::max(m_pendingBreaks, 1);
    m_pendingSpace = false;
}

// Runs before every step of read(), so it compares sizes first and counts characters only once
// m_nextCount units are there.
bool HtmlTextReader::enough()
{
    if (m_characters < 0 || m_text.size() < m_nextCount)
        return false;
    const qsizetype count = Graphemes::count(m_text);
    if (count > m_characters)
        return true;
    // Every character takes at least one unit; doubling keeps the counting
    // linear in all when characters take many units each.
    m_nextCount = m_text.size() + std::max(m_characters + 1 - count, m_text.size());
    return false;
}

} // namespace pastiva
