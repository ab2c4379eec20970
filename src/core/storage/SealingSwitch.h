#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace pastiva {

class Sealer;
class SqliteDatabase;

// Turns a history file sealed or plain: every title, application id and
// content rewritten in one transaction with the mark of its key, so that a
// crash at any moment leaves the file whole, either as it was or as it
// becomes. Then what the rewrite left behind (the write-ahead log, free
// pages) is wiped from the disk.
class SealingSwitch final {
public:
    // The moments after which the file is already whole, for tests that end
    // the program there.
    enum class Step { rewritten, committed, checkpointed, vacuumed };
    using StepHook = std::function<void(Step)>;

    // Seals the file with `to` under `keyId`, or with `to` none makes it
    // plain; the database's sealer is `to` once it succeeded. A value that
    // does not open with the present sealer fails it, leaving all as it was.
    static bool run(SqliteDatabase &database, std::shared_ptr<const Sealer> to, const QString &keyId, QString *error,
        const StepHook &reached = {});
};

} // namespace pastiva
