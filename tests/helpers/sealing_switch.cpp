// Seals the history at PATH with the key KEY (hex) under the id "test"
// ("seal"), or makes it plain ("open"), and ends itself with SIGKILL right
// after STEP (rewritten, committed, checkpointed, vacuumed), as a crash
// there would; "none" runs it to the end.
//   sealing_switch PATH KEY seal|open STEP
#include "core/storage/Sealer.h"
#include "core/storage/SealingSwitch.h"
#include "core/storage/SqliteDatabase.h"

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    using pastiva::SealingSwitch;
    if (argc != 5)
        return 2;
    QString error;
    const auto database = pastiva::SqliteDatabase::open(QString::fromLocal8Bit(argv[1]), &error);
    const auto sealer = pastiva::Sealer::withKey(QByteArray::fromHex(argv[2]));
    if (!database || !sealer) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    const bool seal = std::strcmp(argv[3], "seal") == 0;
    if (!seal)
        database->setSealer(sealer);
    const QByteArray stop = argv[4];
    const auto reached = [&stop](SealingSwitch::Step step) {
        const char *const names[] = {"rewritten", "committed", "checkpointed", "vacuumed"};
        if (stop == names[static_cast<int>(step)])
            std::raise(SIGKILL);
    };
    if (!SealingSwitch::run(*database, seal ? sealer : nullptr, QStringLiteral("test"), &error, reached)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
