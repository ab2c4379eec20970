/*
 * Feeds RTF to RtfReader::plainText and compares the text that comes back, an optional that is
 * empty when the input is not RTF at all. Short cases written inline cover single rules of the
 * format, including damaged and truncated input, which still yields the text read so far. Separate
 * tests cover refused input, nesting far beyond what documents use, and whole documents read from
 * the data folder.
 */
#include "core/text/RtfReader.h"

#include "support/QtPrinting.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// The name is printed when a case fails. The input is held as bytes, since some cases carry raw
// 8-bit characters or NULs.
struct Case {
    const char *name;
    QByteArray rtf;
    QString text;
};

TEST(RtfReaderTest, ReadsThePlainText)
{
    // Raw literals keep the RTF readable; ordinary ones are used where a case needs real line
    // breaks or bytes. The NUL case passes its length, 16, because a QByteArray made from a bare
    // char pointer would end at the first NUL.
    const Case cases[] = {
        {"plain", R"({\rtf1 Hello})", u"Hello"_s},
        {"one space ends a control word", R"({\rtf1\b bold\b0  text})", u"bold text"_s},
        {"breaks and tabs", R"({\rtf1 a\par b\line c\tab d\sect e\page f})", u"a\nb\nc\td\ne\nf"_s},
        {"backslash before a line break", "{\\rtf1 a\\\nb\\\r\nc}", u"a\nb\nc"_s},
        {"line breaks in the source", "{\\rtf1 a\r\nb\nc}", u"abc"_s},
        {"escaped symbols", R"({\rtf1 \{x\} \\})", u"{x} \\"_s},
        {"special characters", R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
            u"\u2014\u2013\u2022\u2018\u2019\u201C\u201D"_s},
        {"non-breaking space and hyphen, optional hyphen", R"({\rtf1 a\~b\_c\-d})", u"a b-cd"_s},
        {"table", R"({\rtf1\trowd\cellx1000\cellx2000 a\cell b\cell\row\trowd c\cell d\cell\row})", u"a\tb\nc\td\n"_s},
        {"field result", R"({\rtf1 see {\field{\*\fldinst HYPERLINK "https://example.org"}{\fldrslt here}}.})",
            u"see here."_s},
        {"tables, sheets and information",
            R"({\rtf1{\fonttbl{\f0\fswiss Arial;}}{\colortbl;\red0\green0\blue0;})"
            R"({\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}}Body})",
            u"Body"_s},
        {"starred groups", R"({\rtf1 a{\*\generator Writer;}b{\*\unknown x{nested}}c})", u"abc"_s},
        {"picture, object, headers, footers, footnote",
            R"({\rtf1 a{\pict\pngblip 89504e47}b{\object{\objdata 01}}c{\header h}{\footerl f}{\footnote n}d})",
            u"abcd"_s},
        {"binary data may hold braces", "{\\rtf1 a{\\pict\\bin4 }{}}}b\\bin3 xyzc}", u"abc"_s},
        {"unicode with fallback", R"({\rtf1 caf\u233\'e9 cr\u232?me})", u"caf\u00E9 cr\u00E8me"_s},
        {"fallback of a hex byte", R"({\rtf1 it\u8217\'92s})", u"it\u2019s"_s},
        {"no fallback", R"({\rtf1\uc0 \u233 x})", u"\u00E9x"_s},
        {"two-byte fallback", R"({\rtf1\uc2 \u12354\'82\'a0!})", u"\u3042!"_s},
        {"fallback length is scoped to its group", R"({\rtf1{\uc2 \u233 ab}\u233 cd})", u"\u00E9\u00E9d"_s},
        {"fallback stops at a group", R"({\rtf1\uc3 \u233{x}})", u"\u00E9x"_s},
        {"negative values wrap", R"({\rtf1 \u-255?})", u"\uFF01"_s},
        {"surrogate pair", R"({\rtf1 \u-10179?\u-8704?})", u"\U0001F600"_s},
        {"lone surrogate", R"({\rtf1 \u-10179?x})", u"\uFFFDx"_s},
        {"code point beyond 16 bits", R"({\rtf1 \u128512?})", u"\U0001F600"_s},
        {"bytes in the default code page", R"({\rtf1\ansi \'93quoted\'94})", u"\u201Cquoted\u201D"_s},
        {"raw 8-bit bytes", "{\\rtf1 \x93q\x94}", u"\u201Cq\u201D"_s},
        {"document code page", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})", u"Привет"_s},
        {"Mac character set", R"({\rtf1\mac \'8e})", u"é"_s},
        {"PC character set", R"({\rtf1\pc \'82})", u"é"_s},
        {"Shift-JIS with a plain trail byte", R"({\rtf1\ansi\ansicpg932 \'83e\'96\'7b})", u"テ本"_s},
        {"font character sets",
            R"({\rtf1\ansi\deff0{\fonttbl{\f0\fnil\fcharset0 Arial;}{\f1\fnil\fcharset204 Arial Cyr;}})"
            R"(\f1 \'cf\'f0\'e8{\f0 \'e9}\'e9\plain\'e9})",
            u"Приéйé"_s},
        {"default font's character set", R"({\rtf1\ansi\deff1{\fonttbl{\f1\fcharset161 Greek;}}\'e1})", u"α"_s},
        {"font code page", R"({\rtf1{\fonttbl{\f0\cpg1253 Greek;}}\f0\'e1})", u"α"_s},
        {"unknown code page", R"({\rtf1\ansicpg99999 \'e9})", u"é"_s},
        {"leading white space", " \r\n\t{\\rtf1 ok}", u"ok"_s},
        {"text after the document", R"({\rtf1 a}b)", u"a"_s},
        {"extra closing braces", R"({\rtf1 a}}})", u"a"_s},
        {"truncated in a group", R"({\rtf1 ab{\b c)", u"abc"_s},
        {"truncated after a backslash", R"({\rtf1 abc\)", u"abc"_s},
        {"truncated in a hex byte", R"({\rtf1 a\')", u"a"_s},
        {"truncated in binary data", "{\\rtf1 a\\bin99 xyz", u"a"_s},
        {"negative binary length", "{\\rtf1 a\\bin-5 b}", u"ab"_s},
        {"huge parameter", R"({\rtf1 a\uc99999999999999999999 \u233 bcd})", u"a\u00E9"_s},
        {"NUL bytes", QByteArray("{\\rtf1 a\0b\\'00c}", 16), u"abc"_s},
    };
    // Comparing with an optional makes a refusal fail the case, where an empty string could pass
    // for one with no text.
    for (const auto &c : cases)
        EXPECT_EQ(RtfReader::plainText(c.rtf), std::optional<QString>(c.text)) << c.name;
}

// The signature has to come first: a letter or a UTF-8 byte order mark before it is refused, while
// leading white space is accepted in the cases above.
TEST(RtfReaderTest, RefusesWhatIsNotRtf)
{
    for (const QByteArray &bytes : {QByteArray(), QByteArray("hello"), QByteArray("{\\rt"), QByteArray("<html>"),
             QByteArray("x{\\rtf1 a}"), QByteArray("\xEF\xBB\xBF{\\rtf1 a}")})
        EXPECT_EQ(RtfReader::plainText(bytes), std::nullopt) << bytes.toStdString();
}

TEST(RtfReaderTest, DropsGroupsNestedTooDeeply)
{
    const auto nested = [](int depth, const char *inner) {
        return "{\\rtf1 " + QByteArray(depth, '{') + "\\uc5 " + inner + QByteArray(depth, '}') + "\\u233 xy}";
    };
    EXPECT_EQ(RtfReader::plainText(nested(1000, "deep")), u"deep\u00E9y"_s);
    // Deeper text is dropped, and so is what it sets: the \uc5 inside does not
    // reach the \u after the groups close.
    EXPECT_EQ(RtfReader::plainText(nested(200000, "deep")), u"\u00E9y"_s);
    // Here the groups never close; the text before them must still come out.
    EXPECT_EQ(RtfReader::plainText("{\\rtf1 a" + QByteArray(200000, '{')), u"a"_s);
}

// Documents as word processors on Linux put them on the clipboard (and one as
// Word writes it, which reaches Linux through shared clipboards); each
// <name>.rtf comes with the text expected of it in <name>.txt.
TEST(RtfReaderTest, ReadsWordProcessorDocuments)
{
    const QDir data(QStringLiteral(PASTIVA_TEST_SOURCES "/core/text/data"));
    const QStringList documents = data.entryList({u"*.rtf"_s}, QDir::Files);
    // A missing or empty folder would otherwise let the loop pass without comparing anything.
    ASSERT_GE(documents.size(), 3);
    for (const QString &document : documents) {
        QFile rtf(data.filePath(document));
        // Chopping three characters leaves the dot, so "a.rtf" becomes "a.txt".
        QFile text(data.filePath(document.chopped(3) + u"txt"_s));
        ASSERT_TRUE(rtf.open(QIODevice::ReadOnly)) << document.toStdString();
        ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << document.toStdString();
        // The whole file is compared, so a line break at the end of the .txt counts as expected
        // text.
        EXPECT_EQ(RtfReader::plainText(rtf.readAll()), QString::fromUtf8(text.readAll())) << document.toStdString();
    }
}

} // namespace
