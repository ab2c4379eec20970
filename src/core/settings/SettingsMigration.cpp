/*
 * Does nothing when its name is already recorded as true in the migrations map; otherwise it
 * writes three show switches as the inverse of the hide switches, drops the old entries and
 * records its name last.
 */
#include "core/settings/SettingsMigration.h"

#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"

namespace pastiva {

void migrateUserDefaults(Defaults &defaults)
{
    const auto name = QStringLiteral("2024-07-01-version-2");
    if (defaults.value(Keys::migrations).value(name, false))
        return;
    (void)defaults.reset(Keys::migrations);
    const auto legacy = [&](const char *key) {
        const auto stored = defaults.storedValue(QString::fromLatin1(key));
        return stored.isBool() && stored.toBool(); // missing reads as false
    };
    (void)defaults.setValue(Keys::showFooter, !legacy("hideFooter"));
    (void)defaults.setValue(Keys::showSearch, !legacy("hideSearch"));
    (void)defaults.setValue(Keys::showTitle, !legacy("hideTitle"));
    // Dropped only now because the three inversions above still read them.
    for (const char *key : {"hideFooter", "hideSearch", "hideTitle"})
        (void)defaults.store(QString::fromLatin1(key), QJsonValue::Undefined);
    auto migrations = defaults.value(Keys::migrations);
    migrations.insert(name, true);
    (void)defaults.setValue(Keys::migrations, migrations);
}

} // namespace pastiva
