// The list under the mouse in the real program, on a private X server with a
// window manager: hovering a row selects it, the preview opens beside the
// popup without taking the keyboard, and a click copies the row.
#include "e2e/RunningPastiva.h"

#include <QRect>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

using pastiva::test::waitFor;

const auto popupTitle = u"Pastiva"_s;
const auto previewTitle = u"Pastiva preview"_s;

class ListMouseTest : public pastiva::test::RunningPastiva {
protected:
    ListMouseTest()
        : RunningPastiva(pastiva::test::XvfbServer::WindowManager::openbox)
    {
    }

    void SetUp() override
    {
        RunningPastiva::SetUp();
        start();
        ASSERT_EQ(pastiva({u"defaults"_s, u"write"_s, u"previewDelay"_s, u"300"_s}).status, 0);
        for (const auto *text : {"first copy", "second copy", "third copy"})
            copy(text);
    }

    QRect geometry(quint32 window) const
    {
        const auto text = run(u"xdotool"_s, {u"getwindowgeometry"_s, QString::number(window)}).out;
        const auto position = QRegularExpression(u"Position: (-?\\d+),(-?\\d+)"_s).match(text);
        const auto size = QRegularExpression(u"Geometry: (\\d+)x(\\d+)"_s).match(text);
        if (!position.hasMatch() || !size.hasMatch())
            return {};
        return {position.captured(1).toInt(), position.captured(2).toInt(), size.captured(1).toInt(),
            size.captured(2).toInt()};
    }
    void pointAt(QPoint point) const
    {
        xdotool({u"mousemove"_s, QString::number(point.x()), QString::number(point.y())});
    }
    QString selectedText() const { return pastiva({u"get"_s, u"--selected"_s}).out; }
    QString clipboard() const { return run(u"xclip"_s, {u"-o"_s, u"-selection"_s, u"clipboard"_s}).out; }
};

TEST_F(ListMouseTest, HoverSelectsThePreviewLeavesTheKeyboardAndAClickCopies)
{
    pointAt({300, 200});
    run(u"xdotool"_s, {u"key"_s, u"super+shift+c"_s});
    ASSERT_TRUE(waitFor([&] { return activeWindowName() == popupTitle; })) << "the popup did not open";
    const auto popup = geometry(shownWindow(popupTitle));
    ASSERT_FALSE(popup.isEmpty());
    // Selected once the program has taken in the activation the server
    // already reports.
    ASSERT_TRUE(waitFor([&] { return selectedText().contains(u"third copy"_s); }));

    // Down the popup until the pointer is over the second row.
    std::optional<QPoint> second;
    for (int y = popup.top() + 2; y < popup.bottom() && !second; y += 3) {
        const QPoint point(popup.left() + 100, y);
        pointAt(point);
        if (waitFor([&] { return selectedText().contains(u"second copy"_s); }, 150))
            second = point;
    }
    ASSERT_TRUE(second) << "hovering never selected the second row";

    // The preview opens beside the popup, and the popup keeps the keyboard.
    ASSERT_TRUE(waitFor([&] { return shownWindow(previewTitle) != 0; })) << "no preview";
    const auto preview = geometry(shownWindow(previewTitle));
    EXPECT_TRUE(preview.left() > popup.right() || preview.right() < popup.left())
        << preview.left() << " " << popup.right();
    EXPECT_EQ(activeWindowName(), popupTitle);

    xdotool({u"click"_s, u"1"_s});
    EXPECT_TRUE(waitFor([&] { return clipboard() == u"second copy"_s; })) << clipboard().toStdString();
    EXPECT_TRUE(waitFor([&] { return shownWindow(popupTitle) == 0 && shownWindow(previewTitle) == 0; }));
}

} // namespace
