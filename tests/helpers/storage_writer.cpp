// Stores COUNT text items in the user's history (under $XDG_DATA_HOME), saves,
// says "saved" on standard output, then waits to be killed.
#include "core/storage/Storage.h"
#include "platform/PasteboardType.h"

#include <QCoreApplication>

#include <unistd.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 1;
    // Opened as the program opens it, and refused with the program's words.
    QString error;
    const auto storage = pastiva::Storage::open(pastiva::Storage::standardUrl(), nullptr, &error);
    if (!storage) {
        std::fprintf(stderr, "Cannot load database: %s.\n", error.toLocal8Bit().constData());
        return 1;
    }
    auto &context = storage->mainContext();
    for (int i = 0; i < count; ++i) {
        auto item = pastiva::HistoryItem::create(
            {pastiva::HistoryItemContent(pastiva::PasteboardType::string(), "copy " + QByteArray::number(i))});
        item->setTitle(QStringLiteral("copy %1").arg(i));
        context.insert(item);
    }
    if (!context.save(&error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("saved\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
