#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Test failures show Qt strings as text rather than as the bytes of each QChar.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        *out << (i ? ", " : " ");
        PrintTo(list[i], out);
    }
    *out << " }";
}
QT_END_NAMESPACE
