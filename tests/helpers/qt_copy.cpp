// A Qt program that copies, as a user copying in a Qt application (KeePassXC
// marks its copies with x-kde-passwordManagerHint this way):
//
//   qt_copy [--quit] MIME TEXT|@FILE [MIME TEXT|@FILE]...
//
// Shows a small window, prints "focused" once it has the keyboard focus, and at
// the first key pressed in it (Ctrl+C, say) copies every type with its bytes in
// one offer and prints "copied" (GNOME takes a copy only from the focused
// client, with the serial of a recent input event). Unlike GTK 4, Qt serves a
// type whose name has no "/". --quit quits right after the copy, as a user closing the
// application; otherwise it serves the copy until its standard input closes.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QRasterWindow>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <utility>

namespace {

QMimeData *mimeData(const QStringList &arguments)
{
    auto *data = new QMimeData;
    for (qsizetype i = 0; i + 1 < arguments.size(); i += 2) {
        const QString &value = arguments.at(i + 1);
        QByteArray bytes = value.toUtf8();
        if (value.startsWith(u'@')) {
            QFile file(value.mid(1));
            if (!file.open(QIODevice::ReadOnly))
                std::exit(2);
            bytes = file.readAll();
        }
        data->setData(arguments.at(i), bytes);
    }
    return data;
}

void say(const char *line)
{
    std::puts(line);
    std::fflush(stdout);
}

class CopyWindow final : public QRasterWindow {
public:
    std::function<void()> onKey;

protected:
    void keyPressEvent(QKeyEvent *) override
    {
        if (onKey)
            std::exchange(onKey, nullptr)();
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool quit = arguments.removeAll(QStringLiteral("--quit")) > 0;
    if (arguments.isEmpty() || arguments.size() % 2 != 0)
        return 2;
    CopyWindow window;
    window.setTitle(QStringLiteral("qt-copy"));
    window.resize(200, 80);
    bool focused = false;
    QObject::connect(&application, &QGuiApplication::focusWindowChanged, &window, [&](QWindow *now) {
        if (!focused && now == &window) {
            focused = true;
            say("focused");
        }
    });
    window.onKey = [&] {
        QGuiApplication::clipboard()->setMimeData(mimeData(arguments));
        say("copied");
        // Let the compositor hear of the copy before the program goes.
        if (quit)
            QTimer::singleShot(200, &application, &QCoreApplication::quit);
    };
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    input.setEnabled(!quit);
    QObject::connect(&input, &QSocketNotifier::activated, &application, &QCoreApplication::quit);
    window.show();
    return application.exec();
}
