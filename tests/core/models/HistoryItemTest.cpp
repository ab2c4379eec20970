/*
 * Checks how one copied item behaves: when it supersedes another, how its contents are looked up
 * and decoded into text, file addresses or an image, and how a title is cut from the text. The
 * tests build items from a list of type and bytes pairs through the small helpers at the top and
 * share no state. The order of that list matters, because lookups go through it from the front.
 * Tests of images named by a file address write real files into a temporary directory that goes
 * away with the test.
 */
#include "core/models/HistoryItem.h"

#include "core/models/ImageFile.h"
#include "platform/PasteboardType.h"
#include "support/TestData.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// The optional keeps absent bytes apart from empty ones, a difference that lookups and comparisons
// below depend on.
HistoryItemContent content(const QString &type, std::optional<QByteArray> value)
{
    return HistoryItemContent(type, std::move(value));
}

HistoryItemPtr item(HistoryItem::Contents contents)
{
    return HistoryItem::create(std::move(contents));
}

QByteArray png(int width = 4, int height = 3)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so they are set before encoding.
    image.fill(Qt::red);
    return test::pngBytes(image);
}

TEST(HistoryItemTest, StartsAsOneCopyMadeNow)
{
    // Read before the item exists, so the comparison below shows that the item took its time from
    // the clock when it was created.
    const auto before = QDateTime::currentDateTimeUtc();
    const auto copy = item({content(PasteboardType::string(), "a")});
    EXPECT_EQ(copy->numberOfCopies(), 1);
    EXPECT_EQ(copy->firstCopiedAt(), copy->lastCopiedAt());
    EXPECT_GE(copy->firstCopiedAt(), before);
    EXPECT_TRUE(copy->title().isEmpty());
    EXPECT_FALSE(copy->pin() || copy->application());
}

TEST(HistoryItemTest, SupersedesWhatItHoldsByteForByte)
{
    const auto text = item({content(PasteboardType::string(), "a")});
    const auto textAndRtf
        = item({content(PasteboardType::string(), "a"), content(PasteboardType::rtf(), "{\\rtf1 a}")});
    // The relation has a direction: the richer copy supersedes the plain one because it holds the
    // same string, while the plain one lacks the rich text.
    EXPECT_TRUE(textAndRtf->supersedes(*text));
    EXPECT_FALSE(text->supersedes(*textAndRtf));
    EXPECT_FALSE(item({content(PasteboardType::string(), "b")})->supersedes(*text));
    // Equal bytes under another type are no match; type and value must both agree.
    EXPECT_FALSE(item({content(PasteboardType::html(), "a")})->supersedes(*text));

    // Marker types do not make two copies different.
    const auto written = item({content(PasteboardType::string(), "a"), content(PasteboardType::fromPastiva(), ""),
        content(PasteboardType::source(), "org.gnome.TextEditor")});
    EXPECT_TRUE(text->supersedes(*written));
    EXPECT_TRUE(written->supersedes(*text));

    // With its marker set aside, this item has nothing left to be matched, so even an item without
    // contents supersedes it.
    const auto onlyTransient = item({content(PasteboardType::modified(), "3")});
    EXPECT_TRUE(item({})->supersedes(*onlyTransient));
    EXPECT_TRUE(text->supersedes(*onlyTransient));

    // Absent bytes match absent bytes, not empty ones.
    const auto absent = item({content(PasteboardType::string(), std::nullopt)});
    EXPECT_TRUE(item({content(PasteboardType::string(), std::nullopt)})->supersedes(*absent));
    EXPECT_FALSE(item({content(PasteboardType::string(), "")})->supersedes(*absent));
}

TEST(HistoryItemTest, LooksUpContentInListOrder)
{
    const auto copy = item({content(u"x"_s, std::nullopt), content(u"x"_s, "second"), content(u"y"_s, "y")});
    EXPECT_EQ(copy->contentData({u"x"_s}), std::nullopt); // the first match decides, even without bytes
    // Asking for y first makes no difference: the search follows the item's own list, where the x
    // without bytes stands before y.
    EXPECT_EQ(copy->contentData({u"y"_s, u"x"_s}), std::nullopt);
    EXPECT_EQ(copy->contentData({u"y"_s}), QByteArray("y"));
    // Collecting all matches passes over the x without bytes instead of stopping there.
    EXPECT_EQ(copy->allContentData({u"x"_s, u"y"_s}), (QList<QByteArray>{"second", "y"}));
}

TEST(HistoryItemTest, ReadsModifiedAsASignedDecimal)
{
    // The number of twenty nines is beyond the largest qint64, 9223372036854775807, and gives no
    // value rather than a clamped one. Neither the leading space nor the fraction is accepted in
    // part.
    const std::pair<std::optional<QByteArray>, std::optional<qint64>> cases[] = {
        {"42", 42},
        {"+7", 7},
        {"-13", -13},
        {" 1", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto &[bytes, expected] : cases) {
        EXPECT_EQ(item({content(PasteboardType::modified(), bytes)})->modified(), expected)
            << (bytes ? bytes->toStdString() : "(none)");
    }
    EXPECT_EQ(item({})->modified(), std::nullopt);
}

TEST(HistoryItemTest, PreviewableTextFallsThroughOnlyOnEmptyText)
{
    // File addresses win over the string that came with them. Escapes such as %20 are decoded, the
    // entry that is no address is dropped, and the remaining paths are joined by line breaks.
    EXPECT_EQ(
        item({content(PasteboardType::fileURL(), "file:///tmp/a%20b.txt"),
                 content(PasteboardType::fileURL(), "not a url"), content(PasteboardType::fileURL(), "file:///tmp/c"),
                 content(PasteboardType::string(), "a b.txt")})
            ->previewableText(),
        u"/tmp/a b.txt\n/tmp/c"_s);
    // Spaces count as text here; it takes an empty string to let the HTML through in the next
    // check.
    EXPECT_EQ(item({content(PasteboardType::string(), "   ")})->previewableText(), u"   "_s);
    EXPECT_EQ(item({content(PasteboardType::string(), ""), content(PasteboardType::html(), "<b>bold</b>")})
                  ->previewableText(),
        u"bold"_s);
    // An image offers no text of its own, so a title that was set stands in for it.
    auto titled = item({content(PasteboardType::png(), png())});
    titled->setTitle(u"recognised"_s);
    EXPECT_EQ(titled->previewableText(), u"recognised"_s);
}

TEST(HistoryItemTest, DecodesImagesAndFileUrls)
{
    EXPECT_EQ(item({content(PasteboardType::string(), "x"), content(PasteboardType::png(), png(5, 2))})->image().size(),
        QSize(5, 2));
    // Bytes that cannot be decoded give a null image, so callers have to test for one.
    EXPECT_TRUE(item({content(PasteboardType::png(), "garbage")})->image().isNull());

    // A shared-clipboard copy that arrived as a file: the image is read from it.
    QTemporaryDir directory;
    const auto path = directory.path() + u"/photo.jpeg"_s;
    QImage(7, 3, QImage::Format_RGB32).save(path, "JPEG");
    const auto remote = item({content(PasteboardType::universalClipboard(), "1"),
        content(PasteboardType::fileURL(), QUrl::fromLocalFile(path).toEncoded())});
    EXPECT_EQ(remote->image().size(), QSize(7, 3));

    // Remote text keeps its text and has no file references.
    const auto remoteText = item({content(PasteboardType::universalClipboard(), "1"),
        content(PasteboardType::fileURL(), "file:///tmp/x"), content(PasteboardType::string(), "hello")});
    EXPECT_TRUE(remoteText->fileURLs().isEmpty());
    EXPECT_EQ(remoteText->previewableText(), u"hello"_s);

    // A file list's NUL kept by an earlier version is no part of the URL.
    const auto stored = item({content(PasteboardType::fileURL(), QByteArray("file:///tmp/p.png\0", 18))});
    EXPECT_EQ(stored->fileURLs(), QList<QUrl>{QUrl(u"file:///tmp/p.png"_s)});
}

// The file a shared-clipboard image names comes from whatever program owns the
// clipboard: only a regular file of an image's size is ever read.
TEST(HistoryItemTest, ReadsOnlyARegularFileAsTheImageOfAFileUrl)
{
    QTemporaryDir directory;
    const auto at = [&](const char *name) { return directory.path() + u'/' + QString::fromLatin1(name); };
    QImage(7, 3, QImage::Format_RGB32).save(at("photo.jpeg"), "JPEG");
    ASSERT_TRUE(QFile::link(at("photo.jpeg"), at("link.jpeg")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo.jpeg")).constData(), 0600), 0);
    // A link to a device next to a link to a regular file: what counts is the target, since
    // link.jpeg is accepted and this one is not.
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, at("zero.jpeg")));
    ASSERT_TRUE(QDir().mkdir(at("folder.jpeg")));
    QFile huge(at("huge.jpeg"));
    // Resizing sets the length, one byte past the limit, without the test having to write that
    // much data.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(ImageFile::maximumBytes + 1));
    huge.close();

    const struct {
        const char *name;
        QSize size;
    } cases[] = {
        {"photo.jpeg", {7, 3}},
        {"link.jpeg", {7, 3}},
        {"fifo.jpeg", {}}, // opening it waited for a writer for ever
        {"zero.jpeg", {}}, // reading it never ended
        {"folder.jpeg", {}},
        {"huge.jpeg", {}},
        {"missing.jpeg", {}},
    };
    for (const auto &c : cases) {
        const auto remote = item({content(PasteboardType::universalClipboard(), "1"),
            content(PasteboardType::fileURL(), QUrl::fromLocalFile(at(c.name)).toEncoded())});
        const QImage image = remote->image();
        // A null QImage reports a size of 0 by 0, whereas the empty entries in the table are
        // QSize(), which is -1 by -1. Mapping null to QSize() makes the two comparable.
        EXPECT_EQ(image.isNull() ? QSize() : image.size(), c.size) << c.name;
    }
}

// A title needs the first thousand characters, whatever the size of the copy.
TEST(HistoryItemTest, PreviewableTextOfALongCopyStopsAfterTheCharactersAsked)
{
    // Two million one-byte letters and one letter of two bytes: 2,000,002 bytes decode to
    // 2,000,001 characters, the size expected of the whole text below.
    const QByteArray text = QByteArray(2'000'000, 'a') + "\xc3\xa9";
    const auto plain = item({content(PasteboardType::string(), text)});
    const QString prefix = plain->previewableText(1001);
    // The number asked for is not an exact length. The prefix may run somewhat over it, but has to
    // stay far below the whole text.
    EXPECT_GT(prefix.size(), 1001);
    EXPECT_LT(prefix.size(), 10'000);
    EXPECT_EQ(plain->previewableText().size(), 2'000'001);
    // Characters of several bytes each, one cut at the end of a prefix: the
    // title is the one the whole text gives.
    const auto accents = item({content(PasteboardType::string(), QByteArray("e\xcc\x81\xcc\x81 ").repeated(1500))});
    EXPECT_EQ(HistoryItem::titleFromText(accents->previewableText(1001), false),
        HistoryItem::titleFromText(accents->previewableText(), false));
}

// A copy of files shows each of them by its path, in order; an address that
// names no local file stays whole.
TEST(HistoryItemTest, AFileListIsTitledByEveryPath)
{
    const auto files = item({content(PasteboardType::fileURL(), "file:///tmp/alpha.txt"),
        content(PasteboardType::fileURL(), "file:///tmp/beta%20two.txt"),
        content(PasteboardType::fileURL(), "https://example.invalid/a%20b"),
        content(PasteboardType::fileURL(), "file:///tmp/gamma.txt")});
    // The web address keeps its scheme and host, yet its %20 is shown as a space like those in the
    // paths.
    EXPECT_EQ(files->generateTitle(false),
        u"/tmp/alpha.txt\n/tmp/beta two.txt\nhttps://example.invalid/a b\n/tmp/gamma.txt"_s);
}

TEST(HistoryItemTest, TitlesFollowTheTitleRules)
{
    struct Case {
        QString text;
        bool symbols;
        QString title;
    };
    // With symbols on, spaces at the ends, tabs and line breaks become visible signs, while the
    // space inside "a b" stays as it is. With symbols off, the ends are trimmed instead.
    const Case cases[] = {
        {u"  a b  "_s, true, u"··a b··"_s},
        {u"  a b  "_s, false, u"a b"_s},
        {u"x\ty\nz"_s, true, u"x⇥y⏎z"_s},
        {u"\n x \n"_s, false, u"x"_s},
        {u"   "_s, true, u"···"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HistoryItem::titleFromText(c.text, c.symbols), c.title) << c.text.toStdString();

    // A title holds at most 1001 characters: 1500 are cut to that, and 1000 stay whole.
    EXPECT_EQ(HistoryItem::titleFromText(QString(1500, u'a'), true).size(), 1001);
    EXPECT_EQ(HistoryItem::titleFromText(QString(1000, u'a'), true).size(), 1000);
    // The cut counts what the user sees as characters: a family emoji is one.
    QString families;
    for (int i = 0; i < 1500; ++i)
        families += u"👨‍👩‍👧"_s;
    // One family is three emoji of two UTF-16 units each and two joiners, eight units in all. The
    // title is therefore 8008 units long and still counts as 1001 characters.
    EXPECT_EQ(HistoryItem::titleFromText(families, true), families.left(1001 * u"👨‍👩‍👧"_s.size()));
}

} // namespace
