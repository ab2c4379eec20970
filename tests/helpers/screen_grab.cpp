// Saves a part of the X screen as PNG: screen_grab <x> <y> <width> <height>
// <file>, in the screen's pixels. For the tray tests, which compare the icon
// before and after a click, and for the screenshot scripts.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    const auto arguments = QCoreApplication::arguments();
    if (arguments.size() != 6)
        return 2;
    const auto number = [&](int index) { return arguments.at(index).toInt(); };
    const auto grab = QGuiApplication::primaryScreen()->grabWindow(0, number(1), number(2), number(3), number(4));
    return grab.save(arguments.at(5), "PNG") ? 0 : 1;
}
