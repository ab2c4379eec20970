#include "core/automation/Automation.h"

#include "support/HistoryFixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

using namespace std::chrono_literals;
using test::item;

class AutomationTest : public test::HistoryFixture {
protected:
    QString documents() const { return m_home.path() + u"/Documents"_s; }
    template <typename T> static bool notFound(const Automation::Result<T> &result)
    {
        const auto *failure = std::get_if<Automation::Failure>(&result);
        return failure && failure->error == Automation::Error::notFound
            && failure->message == u"Clipboard item not found"_s;
    }

    Automation m_automation{history(), defaults(), documents()};
};

TEST_F(AutomationTest, AddressesItemsByTheirShownNumber)
{
    for (const char *text : {"one", "two", "three", "four", "five"})
        copy(text);
    const auto selected = m_automation.select(5);
    ASSERT_TRUE(std::holds_alternative<QString>(selected));
    EXPECT_EQ(std::get<QString>(selected), u"one"_s);
    EXPECT_EQ(m_pasteboard.writes().size(), 1);
    EXPECT_TRUE(notFound(m_automation.select(6)));
    EXPECT_TRUE(notFound(m_automation.select(0)));
    EXPECT_TRUE(notFound(m_automation.deleteItem(-1)));

    // Numbers follow the list as currently filtered.
    history().setSearchQuery(u"thr"_s);
    m_clock.advance(1s);
    ASSERT_TRUE(std::holds_alternative<Automation::Done>(m_automation.deleteItem(1)));
    history().setSearchQuery(QString());
    m_clock.advance(1s);
    EXPECT_EQ(titles(history().items()).size(), 4);
    EXPECT_FALSE(titles(history().items()).contains(u"three"_s));
}

TEST_F(AutomationTest, GetsAnItemsContents)
{
    EXPECT_TRUE(notFound(m_automation.get(true, 1))); // nothing selected

    copy({item({{PasteboardType::string(), "rich"}, {PasteboardType::rtf(), "{\\rtf1 rich}"},
        {PasteboardType::html(), "<b>rich</b>"}})});
    auto entity = std::get<HistoryItemAppEntity>(m_automation.get(false, 1));
    EXPECT_EQ(entity.text, u"rich"_s);
    EXPECT_EQ(entity.richText, u"{\\rtf1 rich}"_s);
    EXPECT_EQ(entity.html, u"<b>rich</b>"_s);
    EXPECT_FALSE(entity.image || entity.file);

    // An image is written as it is stored, whatever its format.
    // (Only JPEG is not recorded with the default types; stored as if enabled.)
    const auto jpeg = HistoryItem::create({HistoryItemContent(PasteboardType::jpeg(), "\xff\xd8 jpeg bytes")});
    m_storage->mainContext().insert(jpeg);
    history().add(jpeg);
    m_appState->setSelection(history().items().first()->id());
    entity = std::get<HistoryItemAppEntity>(m_automation.get(true, 1));
    ASSERT_TRUE(entity.image);
    EXPECT_EQ(*entity.image, documents() + u"/image.png"_s);
    EXPECT_FALSE(entity.text || entity.html || entity.richText || entity.file);
    QFile file(*entity.image);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xff\xd8 jpeg bytes"));
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(*entity.image).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    copy({item({{PasteboardType::fileURL(), "file:///tmp/report.pdf"}, {PasteboardType::string(), "\xff invalid"}})});
    entity = std::get<HistoryItemAppEntity>(m_automation.get(false, 1));
    EXPECT_EQ(entity.file, QUrl(u"file:///tmp/report.pdf"_s));
    EXPECT_FALSE(entity.text); // not UTF-8: absent, and the action still succeeds
}

TEST_F(AutomationTest, ClearsOnlyWhenConfirmedOrUnasked)
{
    copy("a");
    copy("b");
    pin(u"a"_s);
    const auto declined = m_automation.clear(false);
    ASSERT_TRUE(std::holds_alternative<Automation::Failure>(declined));
    EXPECT_EQ(std::get<Automation::Failure>(declined).error, Automation::Error::declined);
    EXPECT_EQ(history().all().size(), 2);

    EXPECT_TRUE(std::holds_alternative<Automation::Done>(m_automation.clear(true)));
    EXPECT_EQ(titles(history().all()), QStringList{u"a"_s}); // pins survive

    copy("c");
    ASSERT_TRUE(defaults().setValue(Keys::suppressClearAlert, true).ok());
    EXPECT_TRUE(std::holds_alternative<Automation::Done>(m_automation.clear(false)));
    EXPECT_EQ(history().all().size(), 1);
}

} // namespace
