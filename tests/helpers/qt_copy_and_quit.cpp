// A Qt program that copies TEXT and quits at once, as a user copying from an
// editor and closing it. Qt asks the clipboard manager to save the copy on
// the way out. Run it with QT_QPA_PLATFORM=xcb.
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 2)
        return 2;
    QGuiApplication::clipboard()->setText(QString::fromLocal8Bit(argv[1]));
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return application.exec();
}
