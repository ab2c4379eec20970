/*
 * Tests how a group of pasteboard types is reported and switched inside the single set of enabled
 * types. A StorageKind is built from one of StorageType's lists; kept compares that list with the
 * enabledPasteboardTypes setting, and toggle rewrites the setting. The rows share one settings
 * store, but each overwrites the set first and so does not depend on the row before.
 */
#include "core/settings/StorageKind.h"

#include "core/settings/Keys.h"
#include "core/settings/StorageType.h"
#include "platform/PasteboardType.h"
#include "support/QtPrinting.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

TEST(StorageKindTest, ShowsHowMuchOfAKindIsKeptAndSwitchesItWhole)
{
    test::TemporaryHome home;
    Defaults defaults(home.configHome() + u"/Pastiva"_s);
    using Kept = StorageKind::Kept;
    const auto png = PasteboardType::png(), tiff = PasteboardType::tiff(), plain = PasteboardType::string(),
               html = PasteboardType::html(), rtf = PasteboardType::rtf(), file = PasteboardType::fileURL();
    // A partly kept kind is completed, not emptied: with png and plain enabled, switching images
    // adds tiff and leaves plain alone. A wholly kept kind is taken out, and types of other kinds
    // stay as they were.
    const struct {
        const char *name;
        StringSet enabled;
        const QStringList &kind;
        Kept kept;
        StringSet switched;
    } cases[] = {
        {"all kept", {png, tiff, plain, html, rtf, file}, StorageType::images(), Kept::wholly,
            {plain, html, rtf, file}},
        {"one image type kept", {png, plain}, StorageType::images(), Kept::partly, {png, tiff, plain}},
        {"one text type kept", {png, plain}, StorageType::text(), Kept::partly, {png, plain, html, rtf}},
        {"no file kept", {png, plain}, StorageType::files(), Kept::none, {png, plain, file}},
        {"nothing kept", {}, StorageType::text(), Kept::none, {plain, html, rtf}},
        // Keeping nothing is a choice of its own, not a return to the default.
        {"only text kept", {plain, html, rtf}, StorageType::text(), Kept::wholly, {}},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(defaults.setValue(Keys::enabledPasteboardTypes, c.enabled).ok());
        const StorageKind kind(c.kind);
        // Must be asked before toggle, which changes the setting that the answer is worked out
        // from.
        EXPECT_EQ(kind.kept(defaults), c.kept) << c.name;
        EXPECT_TRUE(kind.toggle(defaults).ok()) << c.name;
        EXPECT_EQ(defaults.value(Keys::enabledPasteboardTypes), c.switched) << c.name;
    }
}

} // namespace
