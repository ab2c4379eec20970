#pragma once

#include "platform/UpdateFeed.h"

#include <QList>
#include <QObject>

namespace pastiva {

// An update feed in memory: answers later, from the event loop, with the
// result a test gave it.
class FakeUpdateFeed final : public UpdateFeed {
public:
    void setResult(Result result) { m_result = std::move(result); }
    const QList<QUrl> &fetched() const { return m_fetched; }

    void fetch(const QUrl &address, Callback done) override
    {
        m_fetched << address;
        QMetaObject::invokeMethod(
            &m_context, [result = m_result, done = std::move(done)] { done(result); }, Qt::QueuedConnection);
    }

private:
    Result m_result;
    QList<QUrl> m_fetched;
    QObject m_context;
};

} // namespace pastiva
