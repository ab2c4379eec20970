#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace pastiva::test {

// An environment variable set for the lifetime of this object, and then put
// back as it was (or unset, when it was not set).
class ScopedVariable final {
public:
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_saved(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }
    Q_DISABLE_COPY_MOVE(ScopedVariable)

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_saved;
};

} // namespace pastiva::test
