#pragma once
#include <QString>
namespace pastiva::Graphemes {
qsizetype count(QStringView text);
QString shortened(const QString &text, qsizetype n);
} // namespace pastiva::Graphemes
