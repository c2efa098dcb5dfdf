#include <gtest/gtest.h>

#include <string>

#include "platform/scene/AssetName.h"

namespace rb {
namespace {

TEST(AssetName, NamesStayInsideTheirFolder) {
    for (const char* good : {"rail", "enemy_sword", "Level40", "world-2/pillar", "a.b", "x1/y2/z3"}) {
        EXPECT_TRUE(isAssetName(good)) << good;
    }
    const std::string bad[] = {"",           "/etc/passwd", "../../x",       "..",           ".",
                               "a/../b",     "a/./b",       ".hidden",       "a/",           "a//b",
                               "a\\b",       "C:x",         std::string("a\0b", 3), "名字", "a b",
                               std::string(kMaxAssetName + 1, 'a')};
    for (const std::string& name : bad) {
        EXPECT_FALSE(isAssetName(name)) << name;
        const auto fault = assetNameFault("mesh", name);
        ASSERT_TRUE(fault) << name;
        EXPECT_EQ(fault->rfind("mesh name \"", 0), 0u) << *fault;
        EXPECT_EQ(fault->find('\n'), std::string::npos) << *fault;
    }
    EXPECT_EQ(assetNameFault("mesh", "rail"), std::nullopt);
}

}  // namespace
}  // namespace rb
