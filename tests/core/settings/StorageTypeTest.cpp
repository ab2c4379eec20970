/*
 * Fixes the type names in each storage group and their order, and checks that all is the files,
 * images and text groups joined in that order.
 */
#include "core/settings/StorageType.h"

#include <gtest/gtest.h>

using namespace pastiva;
using namespace Qt::StringLiterals;

namespace {

TEST(StorageTypeTest, GroupsInOrder)
{
    EXPECT_EQ(StorageType::files(), QStringList{u"public.file-url"_s});
    EXPECT_EQ(StorageType::images(), (QStringList{u"public.png"_s, u"public.tiff"_s}));
    EXPECT_EQ(StorageType::text(), (QStringList{u"public.html"_s, u"public.rtf"_s, u"public.utf8-plain-text"_s}));
    EXPECT_EQ(StorageType::all(), StorageType::files() + StorageType::images() + StorageType::text());
}

} // namespace
