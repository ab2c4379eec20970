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
    return encoder.encode(text);
}

struct DecodeCase {
    const char *name;
    QByteArray html;
    std::optional<QString> source;
};

TEST(HtmlText, DecodesTheEncodingsClipboardsUse)
{
    const QString page = u"<p>Gr\u00FC\u00DFe \u65E5\u672C \U0001F600</p>"_s;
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

TEST(HtmlText, GivesTheTextAReaderSees)
{
    struct Case {
        const char *name;
        QByteArray html;
        QString text;
    };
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
    for (const auto &c : cases)
        EXPECT_EQ(HtmlText::plainText(c.html), std::optional<QString>(c.text)) << c.name;

    const QString firefox = u"<html><body>Gr\u00FC\u00DFe&nbsp;\u65E5\u672C</body></html>"_s;
    EXPECT_EQ(
        HtmlText::plainText(encoded(firefox, QStringConverter::Utf16LE, true)), u"Gr\u00FC\u00DFe \u65E5\u672C"_s);
    EXPECT_EQ(HtmlText::plainText("<p>\xff</p>"), std::nullopt);
}

// Clipboard HTML is outside input: a style sheet it links to could name a
// file that never ends (/dev/zero) or blocks (a FIFO). Here the sheet would
// keep the spaces; unread, they collapse.
TEST(HtmlText, LoadsNothingTheHtmlRefersTo)
{
    QTemporaryDir directory;
    QFile sheet(directory.filePath(u"pre.css"_s));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("p.spaced { white-space: pre }");
    sheet.close();
    const QByteArray link = "<link rel=\"stylesheet\" type=\"text/css\" href=\""
        + QUrl::fromLocalFile(sheet.fileName()).toEncoded() + "\">";
    EXPECT_EQ(HtmlText::plainText("<html><head>" + link + "</head><body><p class=\"spaced\">a    b</p></body></html>"),
        u"a b"_s);
}

} // namespace
