/*
 * Checks the translation between the targets of a clipboard owner and the stored pasteboard types,
 * in both directions and without a clipboard. Reading goes from offered names to requests, from
 * requests to answers and from answers to items; the two read helpers play the owner in between.
 * Writing goes from items to offers, with a second form that adds the older X11 text targets. The
 * round trip test joins the two by feeding the offers back as answers.
 */
#include "platform/TargetTranslation.h"

#include "support/TestData.h"

#include <QMap>

#include <gtest/gtest.h>

#include <algorithm>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

// What an owner returns for one target. The type is kept apart from the target asked for because
// they may differ: a request for TEXT can be answered as STRING, and the type then decides the
// encoding.
struct Served {
    QByteArray type;
    QByteArray data;
};

// An owner that offers `offered` and converts only what `served` holds.
QList<PasteboardItem> read(const QList<QByteArray> &offered, const QMap<QByteArray, Served> &served)
{
    QList<TargetAnswer> answers;
    for (const auto &request : TargetTranslation::requestsFor(offered)) {
        // Starts as a refusal: the first candidate's name, no type and no data. It stays so when
        // the owner serves none of the candidates.
        TargetAnswer answer{request.candidates.front(), {}, std::nullopt};
        for (const auto &candidate : request.candidates) {
            if (served.contains(candidate)) {
                // Candidates are tried in the order of the request, so the first one served wins
                // and later ones are not asked for.
                answer = TargetAnswer{candidate, served[candidate].type, served[candidate].data};
                break;
            }
        }
        answers << answer;
    }
    return TargetTranslation::itemsFrom(answers);
}

// Every offered target served under its own name as type.
QList<PasteboardItem> read(const QMap<QByteArray, QByteArray> &offered)
{
    // The keys of a QMap are sorted, so the targets are offered in alphabetical order whatever
    // order a test writes them in. Tests that depend on the order of the offer use the other
    // overload.
    QMap<QByteArray, Served> served;
    for (auto it = offered.begin(); it != offered.end(); ++it)
        served.insert(it.key(), Served{it.key(), it.value()});
    return read(offered.keys(), served);
}

using test::item;

// A file is an item of its own with the URL as its single entry.
PasteboardItem file(const QByteArray &uri)
{
    return item({{u"public.file-url"_s, uri}});
}

const QString text = u"public.utf8-plain-text"_s;

} // namespace

TEST(TargetTranslationTest, PlainTextTargetsCollapseIntoOneTypeTheBestOneWins)
{
    // The names are offered in a poor order on purpose: the candidates must come out by quality,
    // not by position. TARGETS and TIMESTAMP describe the selection and lead to no request, and
    // neither COMPOUND_TEXT nor the UTF-16 form is asked for.
    const QList<QByteArray> offered{"TARGETS", "TIMESTAMP", "text/plain", "STRING", "TEXT", "COMPOUND_TEXT",
        "text/plain;charset=UTF-8", "UTF8_STRING", "text/plain;charset=utf-16"};
    const auto requests = TargetTranslation::requestsFor(offered);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].candidates,
        (QList<QByteArray>{"UTF8_STRING", "text/plain;charset=UTF-8", "text/plain", "STRING", "TEXT"}));
}

TEST(TargetTranslationTest, ReadsTextFromTheFirstTargetTheOwnerConverts)
{
    struct Case {
        const char *name;
        QList<QByteArray> offered;
        QMap<QByteArray, Served> served;
        QByteArray stored;
    };
    // Text is stored as UTF-8. The type of the answer tells whether to convert: the Latin-1 byte
    // e9 under STRING becomes c3 a9, while c3 a9 under UTF8_STRING is left as it is. Converting by
    // the requested name TEXT would get one of the two wrong.
    const QList<Case> cases{
        {"UTF-8 preferred", {"STRING", "UTF8_STRING"},
            {{"STRING", {"STRING", "a"}}, {"UTF8_STRING", {"UTF8_STRING", "b"}}}, "b"},
        {"refused UTF8_STRING falls back", {"UTF8_STRING", "text/plain"}, {{"text/plain", {"text/plain", "c"}}}, "c"},
        {"STRING is Latin-1", {"STRING"}, {{"STRING", {"STRING", "caf\xe9"}}}, "caf\xc3\xa9"},
        {"TEXT answered as STRING is Latin-1", {"TEXT"}, {{"TEXT", {"STRING", "\xe9"}}}, "\xc3\xa9"},
        {"TEXT answered as UTF-8 stays", {"TEXT"}, {{"TEXT", {"UTF8_STRING", "\xc3\xa9"}}}, "\xc3\xa9"},
        {"invalid UTF-8 stays as it came", {"UTF8_STRING"}, {{"UTF8_STRING", {"UTF8_STRING", "a\xff\xfe"}}},
            "a\xff\xfe"},
    };
    for (const auto &c : cases) {
        const auto items = read(c.offered, c.served);
        ASSERT_EQ(items.size(), 1) << c.name;
        EXPECT_EQ(items[0], item({{text, c.stored}})) << c.name;
    }
}

TEST(TargetTranslationTest, RefusedTargetsKeepTheirTypeWithoutData)
{
    // The owner offers two types and serves neither. Both must still appear, so that an item tells
    // a refused type from one that was never offered.
    const auto items = read({"UTF8_STRING", "text/html"}, {});
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].entries, (QList<PasteboardEntry>{{text, std::nullopt}, {u"public.html"_s, std::nullopt}}));
}

TEST(TargetTranslationTest, MapsRichTextImagesAndMarkersKeepsOthersUnderTheirNames)
{
    // The length is given because the bytes contain NULs, at which a plain literal would be cut.
    // They are a little-endian byte order mark and "<b>" in UTF-16.
    const QByteArray utf16Html("\xff\xfe<\0b\0>\0", 8);
    const auto items = read({
        {"text/html", utf16Html},
        {"application/rtf", "{\\rtf1 a}"},
        {"text/richtext", "{\\rtf1 b}"},
        {"x-kde-passwordManagerHint", "secret"},
        {"com.norvell.Pastiva", ""},
        {"chromium/x-web-custom-data", "c"},
        {"TARGETS", ""},
        {"SAVE_TARGETS", ""},
        {"BITMAP", ""},
        {"application/x-qt-image", "q"},
        {"application/x-qt-windows-mime;value=\"Rich Text Format\"", "q"},
        {"application/x-kde-cutselection", "1"},
    });
    ASSERT_EQ(items.size(), 1);
    QStringList types = items[0].types();
    types.sort();
    // Twelve targets leave five types: the two rich text targets share one, and the six from
    // TARGETS on are dropped. The types are sorted first because their order is not the point
    // here.
    EXPECT_EQ(types,
        (QStringList{u"chromium/x-web-custom-data"_s, u"com.norvell.Pastiva"_s, u"org.nspasteboard.ConcealedType"_s,
            u"public.html"_s, u"public.rtf"_s}));
    // HTML is stored byte for byte, still in UTF-16 with its mark; only plain text is converted.
    EXPECT_EQ(items[0].entry(u"public.html"_s)->data, utf16Html);
    // Of two targets for the same type the first one counts, here application/rtf with "a".
    EXPECT_EQ(items[0].entry(u"public.rtf"_s)->data, "{\\rtf1 a}");
    EXPECT_EQ(items[0].entry(u"org.nspasteboard.ConcealedType"_s)->data, "secret");
}

TEST(TargetTranslationTest, ReadsOnlyThePngWhenAnOwnerOffersOne)
{
    struct Case {
        const char *name;
        QList<QByteArray> offered;
        QList<QByteArray> requested;
    };
    const QList<Case> cases{
        {"png among encodings", {"image/bmp", "image/png", "image/jpeg", "image/x-icon", "text/plain"},
            {"text/plain", "image/png"}},
        {"no png: as offered", {"image/jpeg", "image/tiff", "image/heic", "image/bmp"},
            {"image/jpeg", "image/tiff", "image/heic", "image/bmp"}},
    };
    for (const auto &c : cases) {
        QList<QByteArray> requested;
        for (const auto &request : TargetTranslation::requestsFor(c.offered))
            requested << request.candidates;
        // Only the set of targets asked for matters here, so both sides are sorted before they are
        // compared.
        std::sort(requested.begin(), requested.end());
        auto expected = c.requested;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(requested, expected) << c.name;
    }
    // The same rule through a whole read: the owner would serve four encodings, yet the item holds
    // only the PNG.
    const auto items = read({{"image/jpeg", "j"}, {"image/tiff", "t"}, {"image/heic", "h"}, {"image/png", "p"}});
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0], item({{u"public.png"_s, "p"}}));
    const auto withoutPng = read({{"image/jpeg", "j"}, {"image/tiff", "t"}, {"image/heic", "h"}});
    ASSERT_EQ(withoutPng.size(), 1);
    QStringList types = withoutPng[0].types();
    types.sort();
    EXPECT_EQ(types, (QStringList{u"public.heic"_s, u"public.jpeg"_s, u"public.tiff"_s}));
}

TEST(TargetTranslationTest, EachListedFileBecomesAnItemAfterTheOtherTypes)
{
    struct Case {
        const char *name;
        QMap<QByteArray, QByteArray> offered;
        QList<QByteArray> files;
    };
    // In a URI list, lines starting with # and empty lines name no file, and either line ending is
    // accepted. In the GNOME form the first line is the verb, copy or cut, and the files follow.
    // Escapes such as %20 are kept, since the stored value is the URL and not a path. The last
    // list is 25 bytes long with its NUL, which must not end up in the second URL.
    const QList<Case> cases{
        {"uri list, CRLF, comments", {{"text/uri-list", "# copied\r\nfile:///a\r\nfile:///b%20c\r\n\r\n"}},
            {"file:///a", "file:///b%20c"}},
        {"uri list, LF", {{"text/uri-list", "file:///a\nfile:///d"}}, {"file:///a", "file:///d"}},
        {"GNOME's form as fallback", {{"x-special/gnome-copied-files", "copy\nfile:///a\nfile:///b"}},
            {"file:///a", "file:///b"}},
        {"uri list preferred", {{"text/uri-list", "file:///u\r\n"}, {"x-special/gnome-copied-files", "cut\nfile:///g"}},
            {"file:///u"}},
        // pcmanfm ends its list with a NUL.
        {"NUL at the end", {{"text/uri-list", QByteArray("file:///a\r\nfile:///p.png\0", 25)}},
            {"file:///a", "file:///p.png"}},
    };
    for (const auto &c : cases) {
        // Text is added to each case to show that its item comes first and the files follow in the
        // order of the list.
        auto offered = c.offered;
        offered.insert("UTF8_STRING", "names");
        QList<PasteboardItem> expected{item({{text, "names"}})};
        for (const auto &uri : c.files)
            expected << file(uri);
        EXPECT_EQ(read(offered), expected) << c.name;
    }
    // With files alone there must be no empty item in front of them.
    EXPECT_EQ(read({{"text/uri-list", "file:///only"}}), QList<PasteboardItem>{file("file:///only")});
}

TEST(TargetTranslationTest, OffersStoredTypesUnderTheTargetsProgramsAskFor)
{
    // One item with many types and two files, as the history would hold them. The entries
    // ConcealedType and TARGETS must not be offered: the one marks the content as secret, the
    // other would clash with the selection's own target.
    const QList<PasteboardItem> items{
        item({{text, "t"}, {u"public.html"_s, "h"}, {u"public.rtf"_s, "r"}, {u"public.png"_s, "p"},
            {u"public.tiff"_s, "i"}, {u"public.jpeg"_s, "j"}, {u"public.heic"_s, "e"},
            {u"org.nspasteboard.ConcealedType"_s, "secret"}, {u"com.norvell.Pastiva"_s, ""},
            {u"org.nspasteboard.source"_s, "firefox"}, {u"TARGETS"_s, "x"}}),
        file("file:///a"),
        file("file:///b"),
    };
    // One stored type may serve several targets: text has three names and rich text two. The files
    // of separate items are gathered in single lists at the end. The URI list ends each line with
    // CR LF, while the GNOME form starts with the verb and has no line break after the last file.
    // The cut selection marker "0" says that the files were copied.
    const QList<TargetOffer> expected{
        {"UTF8_STRING", "t"},
        {"text/plain;charset=utf-8", "t"},
        {"text/plain", "t"},
        {"text/html", "h"},
        {"text/rtf", "r"},
        {"text/richtext", "r"},
        {"image/png", "p"},
        {"image/tiff", "i"},
        {"image/jpeg", "j"},
        {"image/heic", "e"},
        {"com.norvell.Pastiva", ""},
        {"org.nspasteboard.source", "firefox"},
        {"text/uri-list", "file:///a\r\nfile:///b\r\n"},
        {"x-special/gnome-copied-files", "copy\nfile:///a\nfile:///b"},
        {"application/x-kde-cutselection", "0"},
    };
    EXPECT_EQ(TargetTranslation::offersFor(items), expected);
}

// A URL stored with the NUL before it was stripped on reading is served without.
TEST(TargetTranslationTest, OffersStoredFileUrlsWithoutATrailingNul)
{
    // The URL is 13 characters long, so a length of 15 includes two NULs. It comes first in the
    // list, where a NUL left in place would cut off the second file for a reader that stops there.
    const auto offers = TargetTranslation::offersFor({file(QByteArray("file:///p.png\0\0", 15)), file("file:///q")});
    ASSERT_GE(offers.size(), 2);
    EXPECT_EQ(offers[0], (TargetOffer{"text/uri-list", "file:///p.png\r\nfile:///q\r\n"}));
    EXPECT_EQ(offers[1], (TargetOffer{"x-special/gnome-copied-files", "copy\nfile:///p.png\nfile:///q"}));
}

// Programs from before UTF8_STRING ask for STRING (Latin-1), TEXT (any
// encoding the owner names) or COMPOUND_TEXT (ISO 2022, with UTF-8 segments
// for what Latin-1 lacks).
TEST(TargetTranslationTest, OffersX11sOlderTextTargetsConvertedFromTheText)
{
    // The columns are the stored UTF-8 text and what STRING, TEXT and COMPOUND_TEXT make of it.
    struct Case {
        QByteArray text;
        QByteArray string;
        TargetOffer textOffer;
        QByteArray compound;
    };
    // A text that fits Latin-1 goes out as TEXT of type STRING; any other goes as COMPOUND_TEXT,
    // so that nothing is lost. In the second case ESC % G opens a UTF-8 segment for the two Greek
    // letters and ESC % @ closes it, after which " = é" is Latin-1 again, with é as e9. STRING has
    // no such escape and puts one question mark per character, also for the emoji of four bytes.
    const Case cases[] = {
        {"caf\xc3\xa9", "caf\xe9", {"TEXT", "caf\xe9", "STRING"}, "caf\xe9"},
        {"\xcf\x80\xcf\x81 = \xc3\xa9", "?? = \xe9", {"TEXT", "\x1b%G\xcf\x80\xcf\x81\x1b%@ = \xe9", "COMPOUND_TEXT"},
            "\x1b%G\xcf\x80\xcf\x81\x1b%@ = \xe9"},
        {"\xf0\x9f\x98\x80", "?", {"TEXT", "\x1b%G\xf0\x9f\x98\x80\x1b%@", "COMPOUND_TEXT"},
            "\x1b%G\xf0\x9f\x98\x80\x1b%@"},
    };
    for (const auto &c : cases) {
        // The older targets come after the three UTF-8 ones and before the other types.
        const QList<TargetOffer> expected{
            {"UTF8_STRING", c.text},
            {"text/plain;charset=utf-8", c.text},
            {"text/plain", c.text},
            {"STRING", c.string},
            c.textOffer,
            {"COMPOUND_TEXT", c.compound},
            {"text/html", "h"},
        };
        EXPECT_EQ(TargetTranslation::x11OffersFor({item({{text, c.text}, {u"public.html"_s, "h"}})}), expected)
            << c.text.toStdString();
    }
    // An item without text gets none of the older text targets.
    EXPECT_EQ(
        TargetTranslation::x11OffersFor({item({{u"public.png"_s, "p"}})}), (QList<TargetOffer>{{"image/png", "p"}}));
}

// An owner may offer hundreds of types; the ones kept are those the history
// shows and writes back, wherever they were offered.
TEST(TargetTranslationTest, KeepsThePreferredTypesOfTooManyInOfferOrder)
{
    QList<QByteArray> offered;
    for (int i = 0; i < 100; ++i)
        offered << "application/x-many-" + QByteArray::number(i);
    offered << "image/png"
            << "x-kde-passwordManagerHint"
            << "UTF8_STRING"
            << "text/plain";
    // Put in the middle of the unknown types, to show that a preferred type keeps its place in the
    // order and is not moved to the front or the end.
    offered.insert(50, "text/html");
    // The limit counts requests, not targets: UTF8_STRING and text/plain are candidates of one
    // request and take one place. HTML, PNG, the password hint and the text take four of the
    // eight, which leaves four for the earliest unknown types, 0 to 3. The result is in the order
    // of the offer again, so these four come before the HTML.
    const auto kept = TargetTranslation::preferred(TargetTranslation::requestsFor(offered), 8);
    const QList<TargetRequest> expected{{{"application/x-many-0"}}, {{"application/x-many-1"}},
        {{"application/x-many-2"}}, {{"application/x-many-3"}}, {{"text/html"}}, {{"image/png"}},
        {{"x-kde-passwordManagerHint"}}, {{"UTF8_STRING", "text/plain"}}};
    EXPECT_EQ(kept, expected);
    // Below the limit the list comes back unchanged, b still before a.
    const auto few = TargetTranslation::requestsFor({"org.example.b", "org.example.a"});
    EXPECT_EQ(TargetTranslation::preferred(few, 8), few);
}

TEST(TargetTranslationTest, OffersNothingForAbsentDataAndTheFirstOfTwoEqualTargets)
{
    // A selection can serve a target only once, so the second item's text and custom/type give way
    // to those of the first. The entry without data is not offered, as there would be nothing to
    // answer with.
    const QList<PasteboardItem> items{
        item({{text, "first"}, {u"custom/type"_s, "1"}}),
        PasteboardItem{{PasteboardEntry{u"other/type"_s, std::nullopt}, PasteboardEntry{text, "second"},
            PasteboardEntry{u"custom/type"_s, "2"}}},
    };
    const QList<TargetOffer> expected{
        {"UTF8_STRING", "first"},
        {"text/plain;charset=utf-8", "first"},
        {"text/plain", "first"},
        {"custom/type", "1"},
    };
    EXPECT_EQ(TargetTranslation::offersFor(items), expected);
}

TEST(TargetTranslationTest, WhatWeOfferReadsBackAsWhatWasWritten)
{
    const QList<PasteboardItem> written{
        item({{text, "names"}, {u"public.html"_s, "<b>x</b>"}, {u"com.norvell.Pastiva"_s, ""}, {u"public.png"_s, "p"}}),
        file("file:///home/u/a.txt"),
        file("file:///home/u/b%20c.txt"),
    };
    // Both forms must read back the same: the added STRING, TEXT and COMPOUND_TEXT may not lead to
    // a second text or win over UTF8_STRING.
    for (const auto &offers : {TargetTranslation::offersFor(written), TargetTranslation::x11OffersFor(written)}) {
        QList<QByteArray> offered;
        QMap<QByteArray, Served> answers;
        for (const auto &offer : offers) {
            offered << offer.target;
            // An empty type in an offer stands for the target's own name, so it is filled in here
            // as an owner would do when answering.
            answers.insert(offer.target, Served{offer.type.isEmpty() ? offer.target : offer.type, offer.data});
        }
        // The comparison covers order, the empty marker entry and the escaped file name.
        EXPECT_EQ(read(offered, answers), written);
    }
}
