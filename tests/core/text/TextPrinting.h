#pragma once

#include <QString>

#include <ostream>

QT_BEGIN_NAMESPACE
// Failures show the text rather than the bytes of each QChar.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
