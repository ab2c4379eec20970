// Writes COUNT settings named PREFIX0 ... PREFIX<COUNT-1> into the settings
// store in DIRECTORY, one write each, to race another writer.
#include "core/settings/Defaults.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: defaults_writer DIRECTORY PREFIX COUNT\n");
        return 2;
    }
    pastiva::Defaults defaults(QString::fromLocal8Bit(argv[1]));
    const auto prefix = QString::fromLocal8Bit(argv[2]);
    const int count = QByteArray(argv[3]).toInt();
    for (int i = 0; i < count; ++i) {
        if (!defaults.store(prefix + QString::number(i), i).ok())
            return 1;
    }
    return 0;
}
