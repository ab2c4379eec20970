#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace pastiva {

// Where the description of the newest release is fetched from. The call
// returns at once; `done` runs later on the calling (main) thread, exactly once.
class UpdateFeed {
public:
    struct Result {
        QByteArray body;
        QString error; // in words for the user; empty when the body arrived
        bool ok() const { return error.isEmpty(); }
    };
    using Callback = std::function<void(const Result &result)>;

    virtual ~UpdateFeed() = default;
    virtual void fetch(const QUrl &address, Callback done) = 0;
};

} // namespace pastiva
