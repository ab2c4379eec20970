#pragma once

#include "core/settings/Defaults.h"

#include <QStringList>

namespace pastiva {

// One of the groups of StorageType as the enabled types setting keeps it.
// Switching a kind keeps all of it or none: a kind kept only in part (set by
// hand or from the command line) stays so until the user switches it.
class StorageKind final {
public:
    enum class Kept { none, partly, wholly };

    explicit StorageKind(QStringList types);

    const QStringList &types() const { return m_types; }
    Kept kept(const Defaults &defaults) const;
    // A kind wholly kept is no longer kept; one kept partly or not at all is
    // then kept whole. The other kinds stay as they are.
    Defaults::WriteResult toggle(Defaults &defaults) const;

private:
    QStringList m_types;
};

} // namespace pastiva
