/*
 * Holds one optional application behind a mutex, so that it can be set on one thread and read on
 * another.
 */
#pragma once

#include "platform/FrontApplication.h"

#include <QMutex>

namespace pastiva {

// The front application as the test sets it.
class FakeFrontApplication final : public FrontApplication {
public:
    void set(std::optional<ApplicationInfo> application)
    {
        QMutexLocker locker(&m_mutex);
        m_application = std::move(application);
    }

    std::optional<ApplicationInfo> current() const override
    {
        QMutexLocker locker(&m_mutex);
        // The copy is made while the mutex is still held.
        return m_application;
    }

private:
    mutable QMutex m_mutex;
    std::optional<ApplicationInfo> m_application;
};

} // namespace pastiva
