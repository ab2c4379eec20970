#include "core/clipboard/Clipboard.h"

#include "core/notifications/Notifier.h"
#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"
#include "core/storage/Storage.h"
#include "platform/PasteboardType.h"
#include "platform/fake/FakeKeyCodeMapper.h"
#include "platform/fake/FakeKeyboardSimulator.h"
#include "platform/fake/FakeNotificationService.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeSoundPlayer.h"
#include "platform/fake/FakeWindowFocus.h"
#include "support/FakeClock.h"
#include "support/FakeScheduler.h"
#include "support/TemporaryHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// The default data is non-blank on purpose: a string entry made without a value counts as real
// text and is not dropped as blank.
PasteboardEntry entry(const QString &type, std::optional<QByteArray> data = QByteArray("x"))
{
    return {type, std::move(data)};
}

// One pasteboard item with a single string entry. A copy can hold several such items, so `copy`
// takes a list.
PasteboardItem text(const QByteArray &value)
{
    return {{entry(PasteboardType::string(), value)}};
}

class ClipboardTest : public testing::Test {
protected:
    ClipboardTest()
    {
        QString error;
        m_storage = Storage::open(Storage::urlIn(m_home.dataHome()), nullptr, &error);
        m_clipboard = std::make_unique<Clipboard>(m_pasteboard, m_defaults, m_storage->mainContext());
        m_clipboard->onNewCopy([this](const HistoryItemPtr &item) { m_captured << item; });
        m_clipboard->setServices({nullptr, &m_mapper, &m_keyboard, &m_focus}); // for pasting
    }

    // Another program copies; the monitor polls.
    void copy(const QList<PasteboardItem> &items, const QString &application = {})
    {
        // An empty application name becomes nullopt, which stands for a copy with no known front
        // application. That is a different case from an application that is not on a list.
        m_pasteboard.simulateCopy(
            items, application.isEmpty() ? std::nullopt : std::optional(ApplicationInfo{application, {}, {}}));
        m_clipboard->checkForChangesInPasteboard();
    }
    // Types of one captured item in stored order. A negative index means the latest: with two
    // captures, -1 reads index 1. At least one capture must exist, since `at` has a bounds
    // precondition.
    QStringList capturedTypes(qsizetype index = -1) const
    {
        const auto &item = m_captured.at(index < 0 ? m_captured.size() - 1 : index);
        QStringList types;
        for (const auto &content : item->contents())
            types << content.type();
        return types;
    }
    // T is deduced from the key and from the value, so both must agree exactly; this is why
    // callers spell out QStringList or StringSet. The ASSERT ends this helper and not the test
    // that called it.
    template <typename T> void set(const Key<T> &key, const T &value)
    {
        ASSERT_TRUE(m_defaults.setValue(key, value).ok());
    }

    test::TemporaryHome m_home;
    Defaults m_defaults{m_home.configHome() + u"/Pastiva"_s};
    std::unique_ptr<Storage> m_storage;
    FakePasteboard m_pasteboard;
    FakeKeyCodeMapper m_mapper;
    FakeKeyboardSimulator m_keyboard;
    FakeWindowFocus m_focus;
    test::FakeScheduler m_scheduler; // outlives the clipboard, which cancels what it scheduled
    std::unique_ptr<Clipboard> m_clipboard;
    QList<HistoryItemPtr> m_captured;
};

TEST_F(ClipboardTest, RecordsEachChangeOnceInOrder)
{
    copy({text("first")});
    // A second poll with no copy in between must add nothing: the change count is still 1.
    m_clipboard->checkForChangesInPasteboard();
    ASSERT_EQ(m_captured.size(), 1);
    EXPECT_EQ(m_captured[0]->title(), u"first"_s);
    EXPECT_EQ(m_storage->mainContext().count(), 1);
    EXPECT_EQ(m_pasteboard.recordedChangeCounts(), QList<qint64>{1});

    // Two copies between polls are both recorded, in order.
    m_pasteboard.simulateCopy({text("second")});
    m_pasteboard.simulateCopy({text("third")}, ApplicationInfo{u"org.gnome.TextEditor"_s, {}, {}});
    m_clipboard->checkForChangesInPasteboard();
    ASSERT_EQ(m_captured.size(), 3);
    EXPECT_EQ(m_captured[1]->title(), u"second"_s);
    EXPECT_EQ(m_captured[2]->title(), u"third"_s);
    EXPECT_EQ(m_captured[2]->application(), u"org.gnome.TextEditor"_s);
    EXPECT_EQ(m_clipboard->changeCount(), 3);
}

// Uses a pasteboard of its own, because the copy must be there before the Clipboard is constructed
// and the fixture's clipboard already exists. Of the two copies one is counted, the later one.
TEST_F(ClipboardTest, WhatWasThereAtStartIsNotACopy)
{
    FakePasteboard pasteboard;
    pasteboard.simulateCopy({text("before start")});
    Clipboard clipboard(pasteboard, m_defaults, m_storage->mainContext());
    int captured = 0;
    clipboard.onNewCopy([&](const HistoryItemPtr &) { ++captured; });
    clipboard.checkForChangesInPasteboard();
    pasteboard.simulateCopy({text("after")});
    clipboard.checkForChangesInPasteboard();
    EXPECT_EQ(captured, 1);
}

TEST_F(ClipboardTest, IgnoringEventsSkipsOneOrEveryChange)
{
    set(Keys::ignoreEvents, true);
    set(Keys::ignoreOnlyNextEvent, true);
    // With both settings on, one copy is skipped and both settings switch themselves off, so the
    // next copy is recorded.
    copy({text("skipped")});
    EXPECT_TRUE(m_captured.isEmpty());
    EXPECT_FALSE(m_defaults.value(Keys::ignoreEvents));
    EXPECT_FALSE(m_defaults.value(Keys::ignoreOnlyNextEvent));
    copy({text("recorded")});
    EXPECT_EQ(m_captured.size(), 1);

    set(Keys::ignoreEvents, true);
    // With `ignoreEvents` alone nothing resets it: both copies are skipped and the setting stays
    // on.
    copy({text("a")});
    copy({text("b")});
    EXPECT_EQ(m_captured.size(), 1);
    EXPECT_TRUE(m_defaults.value(Keys::ignoreEvents));

    // An outside tool switching capture back on just before a copy is seen.
    ASSERT_TRUE(Defaults(m_home.configHome() + u"/Pastiva"_s).setValue(Keys::ignoreEvents, false).ok());
    // The line above writes through a second Defaults object on the same path, as another process
    // would. The clipboard's own object must notice the new value before this copy is judged.
    copy({text("c")});
    EXPECT_EQ(m_captured.size(), 2);
    // And switching it off.
    ASSERT_TRUE(Defaults(m_home.configHome() + u"/Pastiva"_s).setValue(Keys::ignoreEvents, true).ok());
    copy({text("password")});
    EXPECT_EQ(m_captured.size(), 2);
}

TEST_F(ClipboardTest, SkipsCopiesByTypeAndApplication)
{
    struct Case {
        const char *name;
        QList<PasteboardItem> items;
        QString application;
        bool recorded;
    };
    // A concealed, transient or user-ignored type drops the whole copy, even with ordinary text
    // beside it. Blank text is dropped when it is alone, but kept when a rich representation comes
    // with it.
    const Case cases[] = {
        {"concealed", {{{entry(PasteboardType::string()), entry(PasteboardType::concealed())}}}, {}, false},
        {"transient", {{{entry(PasteboardType::string()), entry(PasteboardType::transient())}}}, {}, false},
        {"user-ignored type", {{{entry(PasteboardType::string()), entry(u"com.agilebits.onepassword"_s)}}}, {}, false},
        {"no kept type", {{{entry(u"x-special/other"_s)}}}, {}, false},
        {"blank text", {text(" \n\t ")}, {}, false},
        {"blank text with rich text",
            {{{entry(PasteboardType::string(), " "), entry(PasteboardType::html(), "<b>x</b>")}}}, {}, true},
        {"no front application", {text("x")}, {}, true},
        {"listed application", {text("x")}, u"org.keepassxc.KeePassXC"_s, false},
        {"other application", {text("x")}, u"firefox"_s, true},
    };
    set(Keys::ignoredApps, QStringList{u"org.keepassxc.KeePassXC"_s});
    for (const auto &c : cases) {
        // Captures pile up over the cases, so each one compares the size before and after instead
        // of expecting a fixed total.
        const auto before = m_captured.size();
        copy(c.items, c.application);
        EXPECT_EQ(m_captured.size() > before, c.recorded) << c.name;
    }

    // Only the listed applications, when the list is inverted.
    set(Keys::ignoreAllAppsExceptListed, true);
    set(Keys::ignoredApps, QStringList{});
    const auto before = m_captured.size();
    // Inverted with an empty list, no named application may be recorded, so firefox is skipped.
    // The copy after it names no application and is recorded all the same.
    copy({text("x")}, u"firefox"_s);
    EXPECT_EQ(m_captured.size(), before);
    copy({text("x")});
    EXPECT_EQ(m_captured.size(), before + 1);
}

// A clipboard keeper offers a concealed copy's bytes again, unmarked, once
// its program quits: that echo stays concealed, as long as no other copy came
// between and it holds nothing the concealed copy did not.
TEST_F(ClipboardTest, TheUnmarkedEchoOfAConcealedCopyIsNotKept)
{
    const PasteboardItem secret{{entry(PasteboardType::string(), "hunter2"), entry(PasteboardType::html(), "<p>h</p>"),
        entry(PasteboardType::concealed(), std::nullopt)}};
    struct Case {
        const char *name;
        QList<QList<PasteboardItem>> copies; // after the concealed copy
        QList<QByteArray> kept;
    };
    const QList<Case> cases{
        {"its text again", {{text("hunter2")}}, {}},
        {"its text twice", {{text("hunter2")}, {text("hunter2")}}, {}},
        {"all its types", {{{{entry(PasteboardType::string(), "hunter2"), entry(PasteboardType::html(), "<p>h</p>")}}}},
            {}},
        {"other text", {{text("hunter3")}}, {"hunter3"}},
        {"its text with more", {{{{entry(PasteboardType::string(), "hunter2"), entry(PasteboardType::rtf(), "r")}}}},
            {"hunter2"}},
        {"its text after another copy", {{text("other")}, {text("hunter2")}}, {"other", "hunter2"}},
    };
    for (const auto &[name, copies, kept] : cases) {
        m_captured.clear();
        copy({text("before")});
        copy({secret});
        for (const auto &items : copies)
            copy(items);
        QList<QByteArray> texts;
        for (qsizetype i = 1; i < m_captured.size(); ++i)
            texts << m_captured.at(i)->contents().front().value().value_or(QByteArray());
        EXPECT_EQ(texts, kept) << name;
    }
}

TEST_F(ClipboardTest, KeepsOnlyEnabledAndMeaningfulTypes)
{
    set(Keys::enabledPasteboardTypes, StringSet{});
    copy({text("nothing is kept")});
    EXPECT_TRUE(m_captured.isEmpty());

    set(Keys::enabledPasteboardTypes,
        StringSet{PasteboardType::string(), PasteboardType::rtf(), PasteboardType::html()});
    copy({{{entry(PasteboardType::png())}}});
    EXPECT_TRUE(m_captured.isEmpty());
    // Two pasteboard items in one copy: the file reference is not an enabled type and falls away,
    // the text item still makes a history item.
    copy({{{entry(PasteboardType::fileURL(), "file:///tmp/a.txt")}}, text("a.txt")});
    ASSERT_EQ(m_captured.size(), 1);
    EXPECT_EQ(capturedTypes(), QStringList{PasteboardType::string()});

    set(Keys::enabledPasteboardTypes, Keys::enabledPasteboardTypes.defaultValue());
    // With the default types back, three of the eight offered types stay, in the order offered:
    // the string, the source and text/x-custom. The dynamic, the Microsoft and the PDF types are
    // left out although string data came with them.
    copy({{{entry(PasteboardType::string()), entry(u"dyn.ah62d4rv4gu8y"_s), entry(u"com.microsoft.ole.source.1"_s),
        entry(PasteboardType::microsoftLinkSource()), entry(PasteboardType::microsoftObjectLink()),
        entry(u"application/pdf"_s), entry(PasteboardType::source(), "libreoffice"), entry(u"text/x-custom"_s)}}});
    EXPECT_EQ(capturedTypes(), (QStringList{PasteboardType::string(), PasteboardType::source(), u"text/x-custom"_s}));
}

TEST_F(ClipboardTest, IgnorePatternsSkipMatchingText)
{
    set(Keys::ignoreRegexp, QStringList{u"^\\d{6}$"_s, u"secret"_s});
    // The first pattern is anchored and needs exactly six digits. The second is not, so "secret"
    // is found inside "top secret".
    copy({text("123456")});
    copy({text("top secret")});
    copy({text("kept")});
    // Only the matching item of a copy is dropped: its file reference stays.
    copy({text("secret"), {{entry(PasteboardType::fileURL(), "file:///tmp/f")}}});
    // "kept" is the first capture; the second is the last copy without its text, which leaves the
    // file reference alone.
    ASSERT_EQ(m_captured.size(), 2);
    EXPECT_EQ(capturedTypes(), QStringList{PasteboardType::fileURL()});

    // A pattern that runs out of time protects the secret rather than the copy.
    set(Keys::ignoreRegexp, QStringList{u"(a+)+$"_s});
    // The pattern cannot match, because "!" follows the last "a", but finding that out means
    // trying a huge number of ways to split 4000 letters. The matcher gives up, and giving up
    // counts as a match: an ordinary non-match would have recorded the text and made the count 3.
    copy({text(QByteArray(4000, 'a') + '!')});
    EXPECT_EQ(m_captured.size(), 2);
}

TEST_F(ClipboardTest, SecretsAreHeldBackWithANoticeThatDoesNotShowThem)
{
    FakeNotificationService service;
    FakeSoundPlayer sounds;
    Notifier notifier(service, sounds, m_defaults);
    m_clipboard->setServices({&notifier, &m_mapper, &m_keyboard, &m_focus});
    const QByteArray token = "ghp_Z1y2X3w4V5u6T7s8R9q0P1o2N3m4L5k6J7i8";

    copy({text("export GITHUB_TOKEN=" + token)});
    EXPECT_TRUE(m_captured.isEmpty());
    EXPECT_EQ(m_storage->mainContext().count(), 0);
    EXPECT_TRUE(m_pasteboard.recordedChangeCounts().isEmpty()); // not offered again once its owner quits
    for (int turn = 0; turn < 3; ++turn) // authorisation, then delivery
        QCoreApplication::processEvents();
    ASSERT_EQ(service.delivered().size(), 1);
    EXPECT_EQ(service.delivered()[0].body, u"Not kept: looks like a GitHub token"_s);
    EXPECT_EQ(service.delivered()[0].actions, (QList<NotificationAction>{{u"keep"_s, u"Keep it this once"_s}}));

    set(Keys::ignoreSecrets, false);
    copy({text(token)});
    EXPECT_EQ(m_captured.size(), 1);
}

TEST_F(ClipboardTest, AHeldBackSecretIsKeptOnceWhenAskedWhileItsNoticeLasts)
{
    FakeNotificationService service;
    FakeSoundPlayer sounds;
    Notifier notifier(service, sounds, m_defaults);
    m_clipboard->setServices({&notifier, &m_mapper, &m_keyboard, &m_focus, &m_scheduler});
    const auto delivered = [&](qsizetype count) {
        for (int turn = 0; turn < 3 && service.delivered().size() < count; ++turn)
            QCoreApplication::processEvents();
        return service.delivered().size() == count;
    };

    copy({text("card 4111 1111 1111 1111")}, u"org.gnome.TextEditor"_s);
    ASSERT_TRUE(delivered(1));
    EXPECT_TRUE(service.chooseAction(0, u"keep"_s));
    ASSERT_EQ(m_captured.size(), 1);
    EXPECT_EQ(m_captured[0]->contents()[0].value(), QByteArray("card 4111 1111 1111 1111"));
    EXPECT_EQ(m_captured[0]->application(), u"org.gnome.TextEditor"_s);
    EXPECT_EQ(m_storage->mainContext().count(), 1);

    // A minute later the copy is gone from memory: the notice does nothing.
    copy({text("DE89 3704 0044 0532 0130 00")});
    ASSERT_TRUE(delivered(2));
    m_scheduler.advance(Clipboard::heldBackLifetime);
    service.chooseAction(1, u"keep"_s);
    EXPECT_EQ(m_captured.size(), 1);

    // Only the last secret is held: an older notice keeps nothing.
    copy({text("sk_live_4eC39HqLyjWDarjtT1zdp7dc")});
    copy({text("npm_a1B2c3D4e5F6g7H8i9J0k1L2m3N4o5P6q7R8")});
    ASSERT_TRUE(delivered(4));
    service.chooseAction(2, u"keep"_s);
    EXPECT_EQ(m_captured.size(), 1);
    service.chooseAction(3, u"keep"_s);
    ASSERT_EQ(m_captured.size(), 2);
    EXPECT_EQ(m_captured[1]->contents()[0].value(), QByteArray("npm_a1B2c3D4e5F6g7H8i9J0k1L2m3N4o5P6q7R8"));
}

// A password manager puts a password on the clipboard, then empties it or
// puts back what was there: that copy is taken back; others stay.
TEST_F(ClipboardTest, ACopyItsOwnerTakesBackIsReportedAndNoOther)
{
    using namespace std::chrono_literals;
    test::FakeClock clock;
    m_clipboard->setServices({nullptr, &m_mapper, &m_keyboard, &m_focus, &m_scheduler, &clock});
    QStringList takenBack;
    QObject::connect(
        m_clipboard.get(), &Clipboard::copyTakenBack, [&](const HistoryItemPtr &item) { takenBack << item->title(); });
    const PasteboardItem ours{{entry(PasteboardType::string(), "before"), entry(PasteboardType::fromPastiva(), "")}};
    const struct {
        const char *name;
        QList<PasteboardItem> next; // the change after the password
        std::chrono::seconds after;
        bool takenBack;
    } cases[] = {
        {"emptied", {}, 1s, true},
        {"emptied by writing blank text", {text("")}, 45s, true},
        {"the text before put back", {text("before")}, 90s, true},
        {"the text before put back after a moment", {text("before")}, 5s, true},
        {"the text before copied again at once, by a person", {text("before")}, 4s, false},
        {"too late", {}, 91s, false},
        {"a new copy", {text("after")}, 10s, false},
        {"we wrote the text before back (chosen in the popup)", {ours}, 10s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        takenBack.clear();
        copy({text("before")});
        copy({text("pa55word")});
        clock.advance(c.after);
        copy(c.next);
        EXPECT_EQ(takenBack, c.takenBack ? QStringList{u"pa55word"_s} : QStringList{});
        copy({text("reset")});
        clock.advance(100s);
    }

    // Only the change right after it: another copy between keeps it.
    takenBack.clear();
    copy({text("before")});
    copy({text("pa55word")});
    copy({text("other")});
    clock.advance(10s);
    copy({text("before")});
    EXPECT_EQ(takenBack, QStringList{});
}

TEST_F(ClipboardTest, AnInvalidStoredPatternIsSkippedAndTheOthersApply)
{
    // Written by hand or by an older version: the store refuses it today.
    QDir().mkpath(QFileInfo(m_defaults.path()).path());
    // Written straight to the file, since `setValue` would refuse the unclosed pattern. Truncating
    // replaces whatever settings were there.
    QFile file(m_defaults.path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"ignoreRegexp": ["(unclosed", "secret"]})");
    file.close();

    // Static because the message handler is a plain function pointer, so its lambda can capture
    // nothing. It is reset by hand as the initialiser runs once per process, even if the test is
    // repeated.
    static int warnings = 0;
    warnings = 0;
    const auto previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &) {
        if (type == QtWarningMsg)
            ++warnings;
    });
    copy({text("my secret two")});
    copy({text("my secret three")});
    copy({text("harmless")});
    // Restored before the assertions, so that a failure does not leave the counting handler
    // installed for later tests.
    qInstallMessageHandler(previous);

    ASSERT_EQ(m_captured.size(), 1);
    EXPECT_EQ(m_captured[0]->title(), u"harmless"_s);
    // Three copies were checked against the broken pattern, yet it is reported once and not at
    // each copy. The valid pattern after it still dropped both secrets.
    EXPECT_EQ(warnings, 1);
}

TEST_F(ClipboardTest, IgnoredTypesMatchTheDesktopsNamesToo)
{
    struct Case {
        QString ignored;
        QString copiedType;
        bool recorded;
    };
    // People type the names `xclip -t TARGETS` shows.
    const Case cases[] = {
        {u"text/html"_s, PasteboardType::html(), false},
        {u"public.html"_s, PasteboardType::html(), false},
        {u"UTF8_STRING"_s, PasteboardType::string(), false},
        {u"text/plain"_s, PasteboardType::string(), false},
        {u"image/png"_s, PasteboardType::png(), false},
        {u"text/uri-list"_s, PasteboardType::fileURL(), false},
        {u"x-kde-passwordManagerHint"_s, PasteboardType::concealed(), false},
        {u"text/x-custom"_s, u"text/x-custom"_s, false}, // stored under its own name
        {u"text/html"_s, PasteboardType::string(), true},
        {u"image/png"_s, PasteboardType::tiff(), true},
    };
    for (const auto &c : cases) {
        set(Keys::ignoredPasteboardTypes, StringSet{c.ignored});
        const auto before = m_captured.size();
        // Plain text goes along in each case and would be recorded by itself, so a missing capture
        // shows that the ignored name matched the second type. The same bytes serve for images
        // too: what counts here is the type name.
        copy({{{entry(PasteboardType::string(), "text"), entry(c.copiedType, "<b>x</b>")}}});
        EXPECT_EQ(m_captured.size() > before, c.recorded)
            << c.ignored.toStdString() << " " << c.copiedType.toStdString();
    }
}

TEST_F(ClipboardTest, WritesItemsBackWithMarkersAndCapturesTheWrite)
{
    copy({{{entry(PasteboardType::string(), "plain"), entry(PasteboardType::rtf(), "{\\rtf1 plain}"),
             entry(PasteboardType::html(), "<p>plain</p>")}}},
        u"org.gnome.TextEditor"_s);
    const auto item = m_captured.last();

    // The second argument asks for the formatting to be removed: RTF and HTML disappear, and the
    // two markers are added. The source marker carries the application the item was copied from.
    m_clipboard->copy(item, true);
    ASSERT_EQ(m_pasteboard.writes().size(), 1);
    const auto written = m_pasteboard.writes().last();
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].types(),
        (QStringList{PasteboardType::string(), PasteboardType::fromPastiva(), PasteboardType::source()}));
    EXPECT_EQ(written[0].entry(PasteboardType::fromPastiva())->data, QByteArray(""));
    EXPECT_EQ(written[0].entry(PasteboardType::source())->data, QByteArray("org.gnome.TextEditor"));

    // No poll is made here. Running the event loop is enough to capture the clipboard's own write,
    // which becomes the second item.
    QCoreApplication::processEvents(); // the write is captured at once
    EXPECT_EQ(m_captured.size(), 2);

    // Without text nothing is removed; files become items of their own.
    const auto files = HistoryItem::create({HistoryItemContent(PasteboardType::fileURL(), "file:///a"),
        HistoryItemContent(PasteboardType::fileURL(), "file:///b"), HistoryItemContent(PasteboardType::png(), "png")});
    // The item has no string, so the image survives the removal of formatting. Three pasteboard
    // items result: the first has the image and the markers, then comes one for each file, in
    // their original order.
    m_clipboard->copy(files, true);
    const auto fileWrite = m_pasteboard.writes().last();
    ASSERT_EQ(fileWrite.size(), 3);
    EXPECT_EQ(fileWrite[0].types(),
        (QStringList{PasteboardType::png(), PasteboardType::fromPastiva(), PasteboardType::source()}));
    EXPECT_EQ(fileWrite[1].entry(PasteboardType::fileURL())->data, QByteArray("file:///a"));
    EXPECT_EQ(fileWrite[2].entry(PasteboardType::fileURL())->data, QByteArray("file:///b"));
}

TEST_F(ClipboardTest, ClearingFormattingKeepsTextAndFilesOnly)
{
    const HistoryItem::Contents withText{HistoryItemContent(PasteboardType::fileURL(), "file:///a"),
        HistoryItemContent(PasteboardType::rtf(), "r"), HistoryItemContent(PasteboardType::string(), "a"),
        HistoryItemContent(PasteboardType::fileURL(), "file:///b")};
    QStringList types;
    for (const auto &content : Clipboard::clearFormatting(withText))
        types << content.type();
    EXPECT_EQ(types, (QStringList{PasteboardType::string(), PasteboardType::fileURL(), PasteboardType::fileURL()}));
    const HistoryItem::Contents image{
        HistoryItemContent(PasteboardType::png(), "p"), HistoryItemContent(PasteboardType::tiff(), "t")};
    EXPECT_EQ(Clipboard::clearFormatting(image).size(), 2u);
}

const auto ctrl = EventModifierFlags(EventModifier::ctrl);

TEST_F(ClipboardTest, PastingGivesTheKeyboardBackThenPostsCtrlV)
{
    const WindowId editor = 7, popup = 9;
    m_focus.setActiveWindow(editor);
    ASSERT_EQ(m_focus.frontWindow(), editor); // asked as the popup opens
    m_focus.addOwnWindow(popup);
    m_focus.setActiveWindow(popup);
    m_keyboard.setHeldModifiers(EventModifier::alt);
    m_keyboard.setReleaseWhileWaiting(true);

    m_clipboard->paste();
    ASSERT_EQ(m_keyboard.waits().size(), 1); // the chord's Alt is released first
    EXPECT_EQ(m_focus.activations(), QList<WindowId>{editor});
    ASSERT_EQ(m_keyboard.posted().size(), 1);
    EXPECT_EQ(m_keyboard.posted()[0].keyCode, X11KeyCode::v);
    EXPECT_EQ(m_keyboard.posted()[0].modifiers, ctrl);
}

TEST_F(ClipboardTest, PastingFollowsTheTargetAndTheLayout)
{
    const WindowId terminal = 3, xterm = 4;
    m_focus.setPasteTarget(terminal, PasteTarget::terminal);
    m_focus.setPasteTarget(xterm, PasteTarget::xterm);

    m_focus.setActiveWindow(terminal);
    m_clipboard->paste();
    EXPECT_EQ(m_keyboard.posted().last().modifiers, ctrl | EventModifier::shift);

    // xterm reads PRIMARY only: better no paste than the wrong text.
    m_focus.setActiveWindow(xterm);
    m_clipboard->paste();
    EXPECT_EQ(m_keyboard.posted().size(), 1);

    // A layout that puts V elsewhere: its own V; a non-Latin one: the QWERTY V.
    m_focus.setActiveWindow(std::nullopt);
    m_mapper.setMapping(55, {Qt::Key_X, u"x"_s});
    m_mapper.setMapping(53, {Qt::Key_V, u"v"_s});
    m_clipboard->paste();
    EXPECT_EQ(m_keyboard.posted().last().keyCode, 53u);
    m_mapper.setLayout(FakeKeyCodeMapper::russian());
    m_clipboard->paste();
    EXPECT_EQ(m_keyboard.posted().last().keyCode, X11KeyCode::v);
}

} // namespace
