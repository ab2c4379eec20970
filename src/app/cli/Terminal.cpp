/*
 * Writes and flushes at once, so that a prompt without a line break shows before input is read.
 */
#include "app/cli/Terminal.h"

#include <cstdio>

namespace pastiva::Terminal {

void out(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

void error(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace pastiva::Terminal
