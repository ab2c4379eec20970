// Copies made under GNOME on Wayland, recorded by Pastiva through the Xwayland
// bridge: every type whole, bursts in order, and a chosen item offered back to
// Wayland programs with every type.
#include "PastivaOnGnome.h"
#include "support/TestData.h"

#include <QImage>

namespace pastiva::test {
namespace {

using GnomeCaptureTest = PastivaOnGnome;

QByteArray picture()
{
    QImage image(64, 48, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 4, y * 5, (x ^ y) * 3, 255 - x));
    }
    return pngBytes(image);
}

struct Case {
    const char *name;
    Offer offer;
    // The stored types and their bytes.
    QMap<QString, QByteArray> stored;
};

const QByteArray html = "<p>r\xc3\xa9sum\xc3\xa9 <b>bold</b></p>";
const QByteArray uris = "file:///tmp/one%20file.txt\r\nfile:///tmp/two.txt\r\n";

TEST_F(GnomeCaptureTest, AGtkCopyIsRecordedWithEveryTypeWhole)
{
    const QByteArray png = picture();
    const std::vector<Case> cases{
        {"text", {{u"text/plain;charset=utf-8"_s, "plain \xe2\x9c\x93 text"}},
            {{u"public.utf8-plain-text"_s, "plain \xe2\x9c\x93 text"}}},
        {"HTML with its text", {{u"text/html"_s, html}, {u"text/plain;charset=utf-8"_s, "r\xc3\xa9sum\xc3\xa9 bold"}},
            {{u"public.html"_s, html}, {u"public.utf8-plain-text"_s, "r\xc3\xa9sum\xc3\xa9 bold"}}},
        {"image", {{u"image/png"_s, png}}, {{u"public.png"_s, png}}},
        {"files", {{u"text/uri-list"_s, uris}},
            {{u"public.file-url"_s, "file:///tmp/one%20file.txt\nfile:///tmp/two.txt"}}},
    };
    start();
    qsizetype recorded = 0;
    for (const auto &[name, offer, stored] : cases) {
        SCOPED_TRACE(name);
        copyFrom(Toolkit::gtk, offer);
        ASSERT_TRUE(waitForItems(++recorded)) << "not recorded";
        const auto contents = newestContents();
        for (auto it = stored.begin(); it != stored.end(); ++it)
            EXPECT_EQ(contents.value(it.key()), it.value()) << it.key().toStdString();
    }
}

// The other way through the bridge: an X11 program's copy under Xwayland.
TEST_F(GnomeCaptureTest, AnX11ProgramsCopyIsRecordedWithEveryType)
{
    start();

    copyFromX11({u"UTF8_STRING=from X11"_s, u"text/html=<i>from X11</i>"_s});

    ASSERT_TRUE(waitForItems(1));
    const auto contents = newestContents();
    EXPECT_EQ(contents.value(u"public.utf8-plain-text"_s), "from X11");
    EXPECT_EQ(contents.value(u"public.html"_s), "<i>from X11</i>");
}

TEST_F(GnomeCaptureTest, ALargeCopyIsRecordedWhole)
{
    QByteArray text;
    for (int line = 0; text.size() < 6 * 1024 * 1024; ++line)
        text += "line " + QByteArray::number(line) + " of a long copy\n";
    start();

    wlCopy(u"text/plain;charset=utf-8"_s, text);

    ASSERT_TRUE(waitForItems(1, 30000));
    EXPECT_TRUE(waitFor([&] { return newestContents().value(u"public.utf8-plain-text"_s) == text; }, 15000))
        << newestContents().value(u"public.utf8-plain-text"_s).size() << " of " << text.size() << " bytes";
}

// Through Xwayland a copy can be read only while it is the clipboard's, and
// GNOME tells Xwayland of Wayland copies from its main loop: when that loop
// stalls (once in a few hundred copies, some 80 ms), the copies made meanwhile
// reach X11 together and only the last can be read. bench/capture.sh --gnome
// counts what is kept; here every copy that is kept is whole and in order, and
// the last one always is.
TEST_F(GnomeCaptureTest, FiftyCopiesTwentyMillisecondsApartAreKeptInOrderWithTheLast)
{
    startAndWarmUp();

    copyFrom(Toolkit::gtk, {{u"text/plain;charset=utf-8"_s, "copy "}}, false,
        {u"--burst"_s, u"50"_s, u"--interval-ms"_s, u"20"_s});

    ASSERT_TRUE(waitFor([&] { return titles().value(0) == u"copy 49"_s; }, 30000))
        << titles().join(u", "_s).toStdString();
    const QStringList kept = titles();
    ASSERT_EQ(kept.last(), u"warming up"_s);
    int previous = 50;
    for (const auto &title : kept.mid(0, kept.size() - 1)) {
        SCOPED_TRACE(title.toStdString());
        ASSERT_TRUE(title.startsWith(u"copy "_s));
        const int number = title.mid(5).toInt();
        EXPECT_LT(number, previous) << kept.join(u", "_s).toStdString();
        previous = number;
    }
}

TEST_F(GnomeCaptureTest, AChosenItemIsOfferedBackToWaylandWithEveryType)
{
    start();
    copyFrom(Toolkit::gtk, {{u"text/html"_s, html}, {u"text/plain;charset=utf-8"_s, "chosen"}});
    ASSERT_TRUE(waitForItems(1));
    wlCopy(u"text/plain;charset=utf-8"_s, "later");
    ASSERT_TRUE(waitForItems(2));

    ASSERT_EQ(pastiva({u"select"_s, u"2"_s}).status, 0);

    ASSERT_TRUE(waitFor([&] { return wlPasteBytes(u"text/plain;charset=utf-8"_s) == "chosen"; }))
        << wlPasteBytes(u"text/plain;charset=utf-8"_s).toStdString();
    const QStringList types = wlPaste({u"--list-types"_s}).out.split(u'\n', Qt::SkipEmptyParts);
    for (const auto &[mime, bytes] : std::vector<std::pair<QString, QByteArray>>{{u"text/html"_s, html},
             {u"text/plain;charset=utf-8"_s, "chosen"}, {u"text/plain"_s, "chosen"}, {u"UTF8_STRING"_s, "chosen"}}) {
        SCOPED_TRACE(mime.toStdString());
        EXPECT_TRUE(types.contains(mime)) << types.join(u' ').toStdString();
        EXPECT_EQ(wlPasteBytes(mime), bytes);
    }
}

} // namespace
} // namespace pastiva::test
