#pragma once

#include <QString>

namespace pastiva::Terminal {

// Plain output for the command line, in the locale's encoding.
void out(const QString &text);
void error(const QString &text);

} // namespace pastiva::Terminal
