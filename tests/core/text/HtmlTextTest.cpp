/*
 * Checks how HtmlText turns clipboard HTML bytes into a string and then into the text a reader
 * would see. Decoding is tested on its own first, across encodings, marks, charset declarations
 * and malformed bytes; the later tests go through plainText, which takes the same raw bytes and
 * gives no value when they cannot be decoded. The rest covers white space, entities and broken
 * markup, very large input with a length limit, and a linked style sheet that must stay unread.
 */
#include "core/text/HtmlText.h"

#include "support/QtPrinting.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

QByteArray encoded(const QString &text, QStringConverter::Encoding encoding, bool byteOrderMark)
{
    QStringEncoder encoder(
        encoding, byteOrderMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    // encode() returns a lazy object that refers to the local encoder; converting it to the
    // QByteArray return type does the encoding before the encoder is destroyed.
    return encoder.encode(text);
}

struct DecodeCase {
    const char *name;
    QByteArray html;
    // No value means the bytes must be refused, which differs from the empty string expected for
    // empty input.
    std::optional<QString> source;
};

TEST(HtmlTextTest, DecodesTheEncodingsClipboardsUse)
{
    const QString page = u"<p>Gr\u00FC\u00DFe \u65E5\u672C \U0001F600</p>"_s;
    // Expected strings hold neither byte-order mark nor NUL terminator, so decoding must drop
    // both. A declaration that can be read byte by byte cannot itself be UTF-16, so that case
    // falls back to UTF-8, as does an unknown charset name. The lone surrogate needs the _ba
    // literal, which keeps embedded NULs where a plain char pointer would end at the first; after
    // the mark its units are "<", 0xD800 and "p".
    const DecodeCase cases[] = {
        {"UTF-8", page.toUtf8(), page},
        {"UTF-8 with a byte-order mark", encoded(page, QStringConverter::Utf8, true), page},
        {"UTF-16 LE with a byte-order mark", encoded(page, QStringConverter::Utf16LE, true), page},
        {"UTF-16 BE with a byte-order mark", encoded(page, QStringConverter::Utf16BE, true), page},
        {"UTF-16 LE without a mark", encoded(page, QStringConverter::Utf16LE, false), page},
        {"UTF-16 BE without a mark", encoded(page, QStringConverter::Utf16BE, false), page},
        {"NUL terminator", page.toUtf8() + '\0', page},
        {"UTF-16 NUL terminator", encoded(page, QStringConverter::Utf16LE, true) + QByteArray(2, '\0'), page},
        {"empty", QByteArray(), u""_s},
        {"meta charset", "<meta charset=\"windows-1251\"><p>\xcf\xf0\xe8\xe2\xe5\xf2</p>",
            u"<meta charset=\"windows-1251\"><p>Привет</p>"_s},
        {"meta http-equiv", "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-2\">\xb1",
            u"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-2\">ą"_s},
        {"meta charset names UTF-16 for 8-bit bytes", "<meta charset='utf-16'>\xc3\xa9", u"<meta charset='utf-16'>é"_s},
        {"unknown charset", "<meta charset=\"no-such-set\">\xc3\xa9", u"<meta charset=\"no-such-set\">é"_s},
        {"invalid UTF-8", "<p>\xff\xfe\xfd garbage \xc3</p>", std::nullopt},
        {"bytes the named set lacks", "<meta charset=\"shift_jis\">\x82", std::nullopt},
        {"odd UTF-16", encoded(page, QStringConverter::Utf16LE, true) + 'x', std::nullopt},
        {"lone surrogate", "\xff\xfe<\0\x00\xd8p\0"_ba, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HtmlText::decode(c.html), c.source) << c.name;
}

TEST(HtmlTextTest, GivesTheTextAReaderSees)
{
    struct Case {
        const char *name;
        QByteArray html;
        QString text;
    };
    // A block's end and the next one's start give one line break between them, not two, and none
    // is left at either end of the text. An image leaves no gap, and the fragment markers vanish
    // like other comments.
    const Case cases[] = {
        {"Chromium fragment", "<meta charset='utf-8'><p style=\"margin: 0\">Hello&nbsp;<b>world</b></p><p>Second</p>",
            u"Hello world\nSecond"_s},
        {"Firefox fragment",
            "<html><body>\n<!--StartFragment--><ul><li>one</li><li>two</li></ul>line<br>break<!--EndFragment-->\n"
            "</body>\n</html>",
            u"one\ntwo\nline\nbreak"_s},
        {"image left out", "<p>before<img src=\"data:image/png;base64,iVBORw0KGgo=\">after</p>", u"beforeafter"_s},
        {"entities", "<p>&lt;tag&gt; &amp; &eacute; &#x1F600;</p>", u"<tag> & \u00E9 \U0001F600"_s},
        {"scripts and styles are not text", "<style>p{}</style><script>var x;</script><p>text</p>", u"text"_s},
    };
    // Comparing optionals keeps a refused decode from passing as an empty text.
    for (const auto &c : cases)
        EXPECT_EQ(HtmlText::plainText(c.html), std::optional<QString>(c.text)) << c.name;

    const QString firefox = u"<html><body>Gr\u00FC\u00DFe&nbsp;\u65E5\u672C</body></html>"_s;
    // plainText has to decode first: these UTF-16 bytes hold a NUL in every ASCII character.
    EXPECT_EQ(
        HtmlText::plainText(encoded(firefox, QStringConverter::Utf16LE, true)), u"Gr\u00FC\u00DFe \u65E5\u672C"_s);
    EXPECT_EQ(HtmlText::plainText("<p>\xff</p>"), std::nullopt);
}

TEST(HtmlTextTest, ReadsMarkupAsItComesFromAnyProgram)
{
    struct Case {
        const char *name;
        QByteArray html;
        QString text;
    };
    // Block edges merge into one line break, while each br adds its own. A "<" before a space or
    // digit is plain text, but one before a letter opens a tag, and if that never closes the rest
    // is dropped. An unterminated numeric reference is still decoded, an unterminated named one
    // stays as written, and code points that are no valid character, such as 0 and 0xD800, become
    // U+FFFD.
    const Case cases[] = {
        {"white space collapses", "  <p>\n a \t  b </p>  ", u"a b"_s},
        {"preformatted keeps it", "<pre>a  b\r\n c</pre>d", u"a  b\n c\nd"_s},
        {"line breaks add up", "a<br><br/>b", u"a\n\nb"_s},
        {"cells and rows", "<table><tr><td>1</td><td>2</td></tr><tr><td>3</td></tr></table>", u"1\n2\n3"_s},
        {"comments, declarations", "<!DOCTYPE html><?xml x?>a<!-- <p>b</p> -->c", u"ac"_s},
        {"a quoted > in an attribute", "<a title=\"x > y\" href='>'>link</a>", u"link"_s},
        {"a < that starts no tag", "1 < 2 <3", u"1 < 2 <3"_s},
        {"unknown and unterminated entities", "&bogus; &amp &#65;&#x42 &#0; &#xD800;",
            u"&bogus; &amp AB \uFFFD \uFFFD"_s},
        {"upper-case tags", "<SCRIPT>x</SCRIPT><P>a</P><P>b", u"a\nb"_s},
        {"unclosed script", "a<script>b", u"a"_s},
        {"unclosed tag", "a<b", u"a"_s},
        {"unclosed comment", "a<!-- b", u"a"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HtmlText::plainText(c.html), std::optional<QString>(c.text)) << c.name;
}

// Nesting costs a document model the square of its depth; a title is read in
// one pass, and only as far as it needs.
TEST(HtmlTextTest, DeepNestingAndLongMarkupGiveTheirTextInOnePass)
{
    constexpr int depth = 100'000; // 1 MB of markup
    const QByteArray nested = "<div>"_ba.repeated(depth) + "deep" + "</div>"_ba.repeated(depth);
    EXPECT_EQ(HtmlText::plainText(nested), u"deep"_s);

    // Each paragraph reads "word & more", 11 characters and a line break, so the full text runs to
    // about 2.4 million characters.
    const QByteArray paragraphs = "<p><b>word</b> &amp; more</p>"_ba.repeated(200'000);
    const auto title = HtmlText::plainText(paragraphs, 1000);
    // The checks below dereference the title, so the test must stop here if there is none.
    ASSERT_TRUE(title);
    EXPECT_GT(title->size(), 1000);
    // The limit is a point to stop reading after, not an exact length: the title may run past 1000
    // but must stay far below the full text.
    EXPECT_LT(title->size(), 4000);
    EXPECT_TRUE(HtmlText::plainText(paragraphs)->startsWith(*title));
    // Even a limit of 0 yields one character, so a cut text is always longer than its limit.
    EXPECT_EQ(HtmlText::plainText("<p>abc</p>", 0), u"a"_s);
}

// Clipboard HTML is outside input: a style sheet it links to could name a
// file that never ends (/dev/zero) or blocks (a FIFO). Here the sheet would
// keep the spaces; unread, they collapse.
TEST(HtmlTextTest, LoadsNothingTheHtmlRefersTo)
{
    QTemporaryDir directory;
    QFile sheet(directory.filePath(u"pre.css"_s));
    // Without a real sheet on disk the spaces would collapse anyway and the test would prove
    // nothing.
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("p.spaced { white-space: pre }");
    // Closing flushes the rule to disk, so anything that did load the sheet would find it
    // complete.
    sheet.close();
    // The encoded file URL keeps special characters in the temporary path from breaking the quoted
    // attribute.
    const QByteArray link = "<link rel=\"stylesheet\" type=\"text/css\" href=\""
        + QUrl::fromLocalFile(sheet.fileName()).toEncoded() + "\">";
    EXPECT_EQ(HtmlText::plainText("<html><head>" + link + "</head><body><p class=\"spaced\">a    b</p></body></html>"),
        u"a b"_s);
}

} // namespace
