// A long session of mixed use as a user has it, with the program stalled at
// random moments as a loaded machine stalls it: the preview keeps appearing.
#include "e2e/RunningPastiva.h"

#include <QImage>
#include <QThread>

#include <csignal>
#include <random>

using namespace Qt::StringLiterals;

namespace {

using pastiva::test::waitFor;

const auto popupTitle = u"Pastiva"_s;
const auto previewTitle = u"Pastiva preview"_s;

class PreviewSessionTest : public pastiva::test::RunningPastiva {
protected:
    PreviewSessionTest()
        : RunningPastiva(pastiva::test::XvfbServer::WindowManager::openbox)
    {
    }

    void press(const QString &keys) const { xdotool({u"key"_s, keys}); }
    bool shown(const QString &title) const { return shownWindow(title) != 0; }
    void openPopup()
    {
        // Where the popup opens: clear of the click that closes it.
        xdotool({u"mousemove"_s, u"600"_s, u"300"_s});
        press(u"super+shift+c"_s);
        ASSERT_TRUE(waitFor([&] { return activeWindowName() == popupTitle; })) << "the popup did not take the keyboard";
    }
    // The program stops for a moment while the user goes on.
    void stalled(const std::function<void()> &meanwhile, int milliseconds)
    {
        ::kill(pid_t(m_pastiva.processId()), SIGSTOP);
        meanwhile();
        QThread::msleep(milliseconds);
        ::kill(pid_t(m_pastiva.processId()), SIGCONT);
    }
    void copyImage()
    {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const auto path = m_home.path() + u"/picture.png"_s;
        image.save(path);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        offer(file.readAll(), u"image/png"_s);
    }
};

TEST_F(PreviewSessionTest, PreviewsKeepAppearingThroughALongSessionWithStalls)
{
    start();
    ASSERT_EQ(pastiva({u"defaults"_s, u"write"_s, u"previewDelay"_s, u"200"_s}).status, 0);
    for (int i = 0; i < 8; ++i)
        copy(QByteArray("item ") + QByteArray::number(i));
    copyImage();
    ASSERT_TRUE(waitFor([&] { return titles().size() == 9; }));

    std::mt19937 random(26);
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    const QStringList keys{u"Down"_s, u"Up"_s, u"Down"_s, u"Next"_s, u"Prior"_s, u"x"_s, u"BackSpace"_s};
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        openPopup();
        for (int step = 0; step < 6; ++step) {
            switch (pick(5)) {
            case 0:
                stalled([&] { press(keys[pick(int(keys.size()))]); }, 100 + pick(300));
                break;
            case 1:
                // The pointer over the rows, then back to the keys.
                xdotool({u"mousemove"_s, QString::number(450 + pick(200)), QString::number(350 + pick(150))});
                break;
            case 2:
                offer(QByteArray("copied meanwhile ") + QByteArray::number(round * 10 + step), u"UTF8_STRING"_s);
                break;
            case 3:
                // Long enough for the preview, or not.
                press(keys[pick(int(keys.size()))]);
                QThread::msleep(pick(2) ? 50 : 400);
                break;
            default:
                stalled([] {}, 200 + pick(400));
                break;
            }
        }
        // Whatever came before, a row the keyboard rests on gets its preview.
        press(u"Escape"_s);
        ASSERT_TRUE(waitFor([&] { return !shown(popupTitle); }));
        openPopup();
        // Whatever was typed goes (Super+U empties the search); then a step down.
        press(u"super+u"_s);
        press(u"Down"_s);
        EXPECT_TRUE(waitFor([&] { return shown(previewTitle); })) << "no preview in round " << round;
        // Closed as users close it: Escape, the hotkey or a click elsewhere.
        switch (pick(3)) {
        case 0:
            press(u"Escape"_s);
            break;
        case 1:
            press(u"super+shift+c"_s);
            break;
        default:
            // Left of where the popup opens.
            xdotool({u"mousemove"_s, u"5"_s, u"1000"_s, u"click"_s, u"1"_s});
            break;
        }
        ASSERT_TRUE(waitFor([&] { return !shown(popupTitle); }));
        EXPECT_FALSE(shown(previewTitle)) << "the preview outlived the popup";
    }
}

} // namespace
