// Writes COUNT distinct screenshot-like PNG files of WIDTH x HEIGHT into a
// folder, for the benchmark scripts that copy images:
//   screenshot_writer FOLDER COUNT WIDTH HEIGHT
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    // Must come before the application object, which picks its platform plugin when constructed;
    // "offscreen" draws without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: screenshot_writer FOLDER COUNT WIDTH HEIGHT\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // toInt() gives 0 for text that is no number, so a mistyped COUNT writes no files and still
    // returns 0.
    const int count = QByteArray(argv[2]).toInt();
    const int width = QByteArray(argv[3]).toInt();
    const int height = QByteArray(argv[4]).toInt();
    QDir().mkpath(folder);
    for (int n = 0; n < count; ++n) {
        // A fixed seed per file: the pictures differ from one another, yet file n draws from the
        // same random sequence on every run.
        QRandomGenerator random(quint32(n + 1));
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(0xf6, 0xf5, 0xf4));
        QPainter painter(&image);
        for (int i = 0; i < 40; ++i) {
            // bounded() excludes its upper limit, and the + 1 keeps that limit above zero for tiny
            // images. A width of 800 gives blocks 0 to 200 pixels wide.
            painter.fillRect(random.bounded(width), random.bounded(height), random.bounded(width / 4 + 1),
                random.bounded(height / 8 + 1), QColor::fromRgb(random.generate() | 0xff000000));
        }
        QFont font(u"DejaVu Sans"_s);
        font.setPixelSize(18);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // Baselines start at 40 and step by 30: a height of 100 gets lines at 40 and 70, a height
        // of 40 or less none.
        for (int y = 40; y < height; y += 30)
            painter.drawText(
                24, y, u"Screenshot %1, line %2: the quick brown fox jumps over the lazy dog"_s.arg(n).arg(y));
        painter.end();
        image.save(folder + u"/shot-%1.png"_s.arg(n), "PNG");
    }
    return 0;
}
