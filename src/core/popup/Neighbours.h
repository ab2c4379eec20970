#pragma once

#include <QList>
#include <QUuid>

#include <optional>

namespace pastiva {

// The element after (or before) the first one with `id`, in any list of
// elements that have an id(); none at the ends or when no element has it.
template <typename List> auto itemAfter(const List &list, const QUuid &id) -> std::optional<typename List::value_type>
{
    for (qsizetype i = 0; i + 1 < list.size(); ++i) {
        if (list[i]->id() == id)
            return list[i + 1];
    }
    return std::nullopt;
}

template <typename List> auto itemBefore(const List &list, const QUuid &id) -> std::optional<typename List::value_type>
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i]->id() == id)
            return i > 0 ? std::optional(list[i - 1]) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace pastiva
