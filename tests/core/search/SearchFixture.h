#pragma once

#include "core/presentation/CharacterRange.h"
#include "core/presentation/HistoryItemDecorator.h"

#include <QString>

#include <memory>
#include <ostream>
#include <string>

namespace pastiva {

// Failures show ranges as [start, end).
inline void PrintTo(const CharacterRange &range, std::ostream *out)
{
    *out << '[' << range.start << ", " << range.end << ')';
}

namespace test {

inline std::shared_ptr<HistoryItemDecorator> decorator(const QString &title)
{
    // Search reads titles only.
    auto item = HistoryItem::create();
    item->setTitle(title);
    return std::make_shared<HistoryItemDecorator>(item);
}

// A test name from a case's description.
inline std::string caseName(const char *description)
{
    std::string name(description);
    for (auto &c : name) {
        if (c == ' ')
            c = '_';
    }
    return name;
}

} // namespace test
} // namespace pastiva
