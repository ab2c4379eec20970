#include "platform/AnyTrayHostPresence.h"

#include <algorithm>
#include <utility>

namespace pastiva {

AnyTrayHostPresence::AnyTrayHostPresence(std::vector<std::unique_ptr<TrayHostPresence>> kinds, QObject *parent)
    : TrayHostPresence(parent)
    , m_kinds(std::move(kinds))
{
    for (const auto &kind : m_kinds) {
        connect(kind.get(), &TrayHostPresence::appeared, this, [this, kind = kind.get()] { kindAppeared(*kind); });
        connect(kind.get(), &TrayHostPresence::settled, this, &AnyTrayHostPresence::kindSettled);
    }
    m_settled = isSettled();
}

AnyTrayHostPresence::~AnyTrayHostPresence() = default;

bool AnyTrayHostPresence::isPresent() const
{
    return std::ranges::any_of(m_kinds, [](const auto &kind) { return kind->isPresent(); });
}

bool AnyTrayHostPresence::isSettled() const
{
    return std::ranges::all_of(m_kinds, [](const auto &kind) { return kind->isSettled(); });
}

void AnyTrayHostPresence::kindAppeared(const TrayHostPresence &kind)
{
    // The others asked now: a host of theirs may have gone since.
    const bool othersPresent
        = std::ranges::any_of(m_kinds, [&](const auto &other) { return other.get() != &kind && other->isPresent(); });
    if (!othersPresent)
        emit appeared();
}

void AnyTrayHostPresence::kindSettled()
{
    // A kind tells of its host before it settles: whoever waits for the
    // first answer has seen the host by then.
    if (isSettled() && !std::exchange(m_settled, true))
        emit settled();
}

} // namespace pastiva
