/*
 * Redirects four environment variables into one temporary directory and puts the saved values back
 * on destruction.
 */
#include "support/TemporaryHome.h"

#include <QStandardPaths>

namespace pastiva::test {

namespace {
// Saved values are matched to names by index, so the length must agree with m_saved and with both
// loops.
const char *const variables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
}

TemporaryHome::TemporaryHome()
{
    for (int i = 0; i < 4; ++i)
        m_saved[i] = qgetenv(variables[i]);
    qputenv("HOME", QFile::encodeName(path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(path() + QStringLiteral("/cache")));
}

TemporaryHome::~TemporaryHome()
{
    for (int i = 0; i < 4; ++i)
        qputenv(variables[i], m_saved[i]);
}

} // namespace pastiva::test
