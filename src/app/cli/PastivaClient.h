#pragma once

#include <QDBusMessage>
#include <QString>
#include <QVariantList>

#include <optional>

namespace pastiva {

// The command line's side of the session bus: calls a method of the running
// program and turns what goes wrong into a message and an exit status.
class PastivaClient final {
public:
    // Exit status when no Pastiva is running to answer.
    static constexpr int notRunning = 3;

    // The reply, or none after printing why on standard error; `status` is
    // then the exit status to return.
    std::optional<QDBusMessage> call(const QString &method, const QVariantList &arguments, int *status) const;

    // A NUMBER argument: a whole number, or none after a usage message.
    static std::optional<int> number(const QString &text);
};

} // namespace pastiva
