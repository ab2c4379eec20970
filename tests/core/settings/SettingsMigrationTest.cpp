/*
 * Prepares a settings store with an old hide switch, runs migrateUserDefaults twice, and checks
 * that the first run writes the show switches and the second leaves them alone.
 */
#include "core/settings/SettingsMigration.h"

#include "core/settings/Defaults.h"
#include "core/settings/Keys.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

TEST(SettingsMigrationTest, TurnsHideSwitchesIntoShowSwitchesOnce)
{
    QTemporaryDir directory;
    Defaults defaults(directory.path());
    ASSERT_TRUE(defaults.store(u"hideSearch"_s, true).ok());
    // An entry under another name does not stop the migration, and it is gone from the map
    // afterwards.
    ASSERT_TRUE(defaults.setValue(Keys::migrations, MigrationMap{{u"older"_s, true}}).ok());
    // Starts as false so that the true expected below must come from the migration: no hide switch
    // was stored for the footer, which counts as shown.
    ASSERT_TRUE(defaults.setValue(Keys::showFooter, false).ok());

    migrateUserDefaults(defaults);
    EXPECT_FALSE(defaults.value(Keys::showSearch));
    EXPECT_TRUE(defaults.value(Keys::showFooter));
    EXPECT_TRUE(defaults.value(Keys::showTitle));
    EXPECT_TRUE(defaults.storedValue(u"hideSearch"_s).isUndefined());
    EXPECT_EQ(defaults.value(Keys::migrations), (MigrationMap{{u"2024-07-01-version-2"_s, true}}));

    // A second start changes nothing.
    ASSERT_TRUE(defaults.setValue(Keys::showFooter, false).ok());
    // A repeated migration would set showFooter back to true, undoing a choice made since.
    migrateUserDefaults(defaults);
    EXPECT_FALSE(defaults.value(Keys::showFooter));
}
