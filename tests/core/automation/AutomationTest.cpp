/*
 * Drives the automation commands (select, delete, get, clear) against a history kept in a
 * temporary home, checking both the answer and what the command left behind. Items enter through
 * the fixture's `copy` or are put straight into the history; a command then finds its item by
 * number, newest first, or through the current selection. The answer is a variant of a result and
 * a failure, read with `std::get` or `std::get_if`. Where `get` writes an image, the tests go on
 * to the file system and check bytes, modes and links.
 */
#include "core/automation/Automation.h"

#include "support/HistoryFixture.h"

#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

using namespace std::chrono_literals;
using test::item;

class AutomationTest : public test::HistoryFixture {
protected:
    QString documents() const { return m_home.path() + u"/Documents"_s; }
    // Works for the result of any command, since T is deduced from the variant passed in. A
    // success gives false because `get_if` returns null for it, and so does a failure with another
    // error or another message: both must match.
    template <typename T> static bool notFound(const Automation::Result<T> &result)
    {
        const auto *failure = std::get_if<Automation::Failure>(&result);
        return failure && failure->error == Automation::Error::notFound
            && failure->message == u"Clipboard item not found"_s;
    }

    // Base class members are built before this one, so the history, the settings and the home
    // folder already exist when their accessors run here.
    Automation m_automation{history(), defaults(), documents()};
};

TEST_F(AutomationTest, AddressesItemsByTheirShownNumber)
{
    for (const char *text : {"one", "two", "three", "four", "five"})
        copy(text);
    // The newest copy is number 1, so of five copies "five" is 1 and "one" is 5.
    const auto selected = m_automation.select(5);
    ASSERT_TRUE(std::holds_alternative<QString>(selected));
    EXPECT_EQ(std::get<QString>(selected), u"one"_s);
    EXPECT_EQ(m_pasteboard.writes().size(), 1);
    // Valid numbers run from 1 to 5 here. One past the end, zero and a negative number must all
    // come back as "not found" and not reach the list as an index.
    EXPECT_TRUE(notFound(m_automation.select(6)));
    EXPECT_TRUE(notFound(m_automation.select(0)));
    EXPECT_TRUE(notFound(m_automation.deleteItem(-1)));

    // Numbers follow the list as currently filtered.
    history().setSearchQuery(u"thr"_s);
    m_clock.advance(1s);
    // Of the five titles "three" is the one that matches "thr", so it is number 1 while the filter
    // holds, although it was copied third. Deleting by its place in the unfiltered list would
    // remove another item.
    ASSERT_TRUE(std::holds_alternative<Automation::Done>(m_automation.deleteItem(1)));
    history().setSearchQuery(QString());
    m_clock.advance(1s);
    EXPECT_EQ(titles(history().items()).size(), 4);
    EXPECT_FALSE(titles(history().items()).contains(u"three"_s));
}

TEST_F(AutomationTest, GetsAnItemsContents)
{
    EXPECT_TRUE(notFound(m_automation.get(true, 1))); // nothing selected

    // One item with three representations: each must land in its own field, and the image and file
    // fields must stay empty.
    copy({item({{PasteboardType::string(), "rich"}, {PasteboardType::rtf(), "{\\rtf1 rich}"},
        {PasteboardType::html(), "<b>rich</b>"}})});
    auto entity = std::get<HistoryItemAppEntity>(m_automation.get(false, 1));
    EXPECT_EQ(entity.text, QByteArray("rich"));
    EXPECT_EQ(entity.richText, QByteArray("{\\rtf1 rich}"));
    EXPECT_EQ(entity.html, u"<b>rich</b>"_s);
    EXPECT_FALSE(entity.image || entity.file);

    // An image is written as it is stored, whatever its format.
    // (Only JPEG is not recorded with the default types; stored as if enabled.)
    const auto jpeg = HistoryItem::create({HistoryItemContent(PasteboardType::jpeg(), "\xff\xd8 jpeg bytes")});
    m_storage->mainContext().insert(jpeg);
    history().add(jpeg);
    // This time the item is found through the selection, by its id, where the calls with false go
    // by number.
    m_appState->setSelection(history().items().first()->id());
    entity = std::get<HistoryItemAppEntity>(m_automation.get(true, 1));
    ASSERT_TRUE(entity.image);
    EXPECT_EQ(*entity.image, documents() + u"/image.png"_s);
    EXPECT_FALSE(entity.text || entity.html || entity.richText || entity.file);
    QFile file(*entity.image);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xff\xd8 jpeg bytes"));
    struct stat info { };
    // Checks the permissions on disk: 0600 lets the owner read and write and nobody else. The mask
    // takes off the file-type bits that `st_mode` also carries.
    ASSERT_EQ(::stat(QFile::encodeName(*entity.image).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    copy({item({{PasteboardType::fileURL(), "file:///tmp/report.pdf"}, {PasteboardType::string(), "\xff invalid"}})});
    entity = std::get<HistoryItemAppEntity>(m_automation.get(false, 1));
    EXPECT_EQ(entity.file, QUrl(u"file:///tmp/report.pdf"_s));
    // Not UTF-8: readable where it can be, and the exact bytes beside it.
    EXPECT_EQ(entity.text, QString(u"\uFFFD invalid"_s).toUtf8());
    EXPECT_EQ(entity.textBytes, QByteArray("\xff invalid"));
}

// Encodes text as UTF-16 bytes, with or without a leading byte-order mark. The encoder returns a
// lazy object that refers to `encoder` and `text`; the declared return type turns it into a
// QByteArray while both still exist.
QByteArray utf16(const QString &text, QStringConverter::Encoding encoding, bool byteOrderMark)
{
    auto encoder
        = QStringEncoder(encoding, byteOrderMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

TEST_F(AutomationTest, GetGivesEachValueWholeInItsOwnEncoding)
{
    using Encoding = QStringConverter::Encoding;
    // Fields after `bytes` are the expected answer. One left out or given as {} is nullopt, and
    // the loop compares those too, so a case also states which fields must be absent.
    struct Case {
        const char *name;
        QString type;
        QByteArray bytes;
        std::optional<QByteArray> text = std::nullopt; // UTF-8
        std::optional<QByteArray> textBytes = std::nullopt;
        std::optional<QString> html = std::nullopt;
        std::optional<QUrl> file = std::nullopt;
        std::optional<QUrl> url = std::nullopt;
    };
    // The NUL case passes its length, 7, because a QByteArray built from a plain literal would
    // stop at the NUL and hold 3 bytes. In the invalid case each of the two bad bytes becomes one
    // U+FFFD, with the original four bytes in `textBytes`. A leading byte-order mark is dropped
    // from the text without filling `textBytes`, as those bytes are valid UTF-8.
    const Case cases[] = {
        {"a NUL in the text", PasteboardType::string(), QByteArray("abc\0def", 7), QByteArray("abc\0def", 7)},
        {"invalid UTF-8", PasteboardType::string(), "ab\xff\xfe", QString(u"ab\uFFFD\uFFFD"_s).toUtf8(),
            QByteArray("ab\xff\xfe")},
        {"a byte-order mark before the text", PasteboardType::string(),
            "\xEF\xBB\xBF"
            "text",
            QByteArray("text")},
        {"UTF-16LE HTML with a byte-order mark", PasteboardType::html(),
            utf16(u"<b>wide</b>"_s, Encoding::Utf16LE, true), {}, {}, u"<b>wide</b>"_s},
        {"UTF-16LE HTML", PasteboardType::html(), utf16(u"<b>wide</b>"_s, Encoding::Utf16LE, false), {}, {},
            u"<b>wide</b>"_s},
        {"UTF-16BE HTML", PasteboardType::html(), utf16(u"<b>wide</b>"_s, Encoding::Utf16BE, false), {}, {},
            u"<b>wide</b>"_s},
        {"HTML naming its charset", PasteboardType::html(), "<meta charset=\"windows-1252\"><p>caf\xe9</p>", {}, {},
            u"<meta charset=\"windows-1252\"><p>caf\u00e9</p>"_s},
        {"a web address", PasteboardType::fileURL(), "http://example.invalid/x", {}, {}, {}, {},
            QUrl(u"http://example.invalid/x"_s)},
        {"a file", PasteboardType::fileURL(), "file:///tmp/a%20b.txt", {}, {}, {}, QUrl(u"file:///tmp/a%20b.txt"_s)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto copied = HistoryItem::create({HistoryItemContent(c.type, c.bytes)});
        m_storage->mainContext().insert(copied);
        history().add(copied);
        // The item just added is the newest and therefore number 1, so earlier cases can stay in
        // the history.
        const auto result = m_automation.get(false, 1);
        ASSERT_TRUE(std::holds_alternative<HistoryItemAppEntity>(result));
        const auto &entity = std::get<HistoryItemAppEntity>(result);
        EXPECT_EQ(entity.text, c.text);
        EXPECT_EQ(entity.textBytes, c.textBytes);
        EXPECT_EQ(entity.html, c.html);
        EXPECT_EQ(entity.file, c.file);
        EXPECT_EQ(entity.url, c.url);
    }
}

TEST_F(AutomationTest, TheImageFileIsPrivateAndReplacesWhatWasThere)
{
    const auto jpeg = HistoryItem::create({HistoryItemContent(PasteboardType::jpeg(), "\xff\xd8 jpeg bytes")});
    m_storage->mainContext().insert(jpeg);
    history().add(jpeg);

    // Whatever the umask, the folders we make are the user's alone.
    const mode_t umask = ::umask(0);
    // With a umask of 0 a folder keeps exactly the mode it is made with, so the 0700 checked below
    // must come from the code that makes it. The umask belongs to the whole process and is put
    // back before the first assertion: a failing ASSERT returns at once and would leave it changed
    // for later tests.
    const auto made = m_automation.get(false, 1);
    ::umask(umask);
    ASSERT_TRUE(std::holds_alternative<HistoryItemAppEntity>(made));
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(documents()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A link put where the image goes is replaced; what it points to is not written.
    const auto image = documents() + u"/image.png"_s;
    const auto target = m_home.path() + u"/precious"_s;
    QFile precious(target);
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    precious.write("precious");
    precious.close();
    // The image from the first `get` has to go first, as `symlink` fails when the name is taken.
    ASSERT_TRUE(QFile::remove(image));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(image).constData()), 0);
    ASSERT_TRUE(std::holds_alternative<HistoryItemAppEntity>(m_automation.get(false, 1)));
    ASSERT_TRUE(precious.open(QIODevice::ReadOnly));
    EXPECT_EQ(precious.readAll(), QByteArray("precious"));
    // `lstat` looks at the name itself. `stat` would follow a link that was still there and report
    // a regular file, hiding the very case tested.
    ASSERT_EQ(::lstat(QFile::encodeName(image).constData(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    QFile written(image);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("\xff\xd8 jpeg bytes"));
}

TEST_F(AutomationTest, SelectSaysWhenTheClipboardCouldNotBeTaken)
{
    copy("chosen");
    ASSERT_TRUE(defaults().setValue(Keys::pasteByDefault, true).ok());
    // The refusal starts after "chosen" is in the history. Pasting is switched on too, and the
    // refused write must still come back as a failure, not as the selected text.
    m_pasteboard.refuseWrites(true);
    const auto selected = m_automation.select(1);
    const auto *failure = std::get_if<Automation::Failure>(&selected);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->error, Automation::Error::clipboardUnavailable);
    EXPECT_EQ(failure->message, u"Could not take the clipboard"_s);
    EXPECT_TRUE(m_pasteboard.writes().isEmpty());
}

// The file a shared-clipboard image names is the copying program's choice: a
// FIFO there gives no image rather than a `get` that never returns.
TEST_F(AutomationTest, GetsNoImageFromAFileThatIsNoRegularFile)
{
    const QString fifo = m_home.path() + u"/photo.jpeg"_s;
    // Opening a FIFO for reading blocks until some process opens it for writing, and none does
    // here. The name ends in .jpeg, so the name alone would pass for an image.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    copy({item({{PasteboardType::universalClipboard(), "1"},
        {PasteboardType::fileURL(), QUrl::fromLocalFile(fifo).toEncoded()}})});
    const auto entity = std::get<HistoryItemAppEntity>(m_automation.get(false, 1));
    // The file reference is still reported; it is the image that is left out.
    EXPECT_EQ(entity.file, QUrl::fromLocalFile(fifo));
    EXPECT_FALSE(entity.image);
}

TEST_F(AutomationTest, ClearsOnlyWhenConfirmedOrUnasked)
{
    copy("a");
    copy("b");
    pin(u"a"_s);
    // The argument says whether the user confirmed. False, with the alert not suppressed, gives a
    // failure and leaves both items in place.
    const auto declined = m_automation.clear(false);
    ASSERT_TRUE(std::holds_alternative<Automation::Failure>(declined));
    EXPECT_EQ(std::get<Automation::Failure>(declined).error, Automation::Error::declined);
    EXPECT_EQ(history().all().size(), 2);

    EXPECT_TRUE(std::holds_alternative<Automation::Done>(m_automation.clear(true)));
    EXPECT_EQ(titles(history().all()), QStringList{u"a"_s}); // pins survive

    copy("c");
    ASSERT_TRUE(defaults().setValue(Keys::suppressClearAlert, true).ok());
    // The same unconfirmed call now goes through, because the setting does away with the question.
    // "c" is removed and the pinned "a" is the one item left.
    EXPECT_TRUE(std::holds_alternative<Automation::Done>(m_automation.clear(false)));
    EXPECT_EQ(history().all().size(), 1);
}

} // namespace
