// A window with one line edit, for paste tests: prints its window id (decimal)
// on a line once it is shown, then for every line "text" read on standard
// input prints the line edit's text on a line. Quits when standard input closes.
#include <QApplication>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLineEdit edit;
    edit.setWindowTitle(QStringLiteral("line edit window"));
    edit.resize(300, 40);
    edit.show();
    edit.activateWindow();
    std::printf("%llu\n", static_cast<unsigned long long>(edit.winId()));
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char buffer[256];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            input.setEnabled(false);
            QApplication::quit();
            return;
        }
        for (ssize_t i = 0; i < count; ++i) {
            if (buffer[i] == '\n') {
                std::printf("%s\n", edit.text().toUtf8().constData());
                std::fflush(stdout);
            }
        }
    });
    return QApplication::exec();
}
