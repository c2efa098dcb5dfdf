/*
 * Checks which strings count as asset names and that the mesh library holds to the same rule. The
 * first test runs accepted and refused names through isAssetName and assetNameFault, which must
 * agree; the second passes paths to MeshLibrary and expects the refusal to come back as an error
 * text instead of a mesh.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/MeshLibrary.h"
#include "platform/scene/AssetName.h"

namespace rb {
namespace {

TEST(AssetName, NamesStayInsideTheirFolder) {
    for (const char* good : {"rail", "enemy_sword", "Level40", "world-2/pillar", "a.b", "x1/y2/z3"}) {
        EXPECT_TRUE(isAssetName(good)) << good;
    }
    // Held as std::string so that the embedded NUL survives: as a plain C string that entry would
    // shrink to "a". The last entry is one character over the limit.
    const std::string bad[] = {"",
                               "/etc/passwd",
                               "../../x",
                               "..",
                               ".",
                               "a/../b",
                               "a/./b",
                               ".hidden",
                               "a/",
                               "a//b",
                               "a\\b",
                               "C:x",
                               std::string("a\0b", 3),
                               "名字",
                               "a b",
                               std::string(kMaxAssetName + 1, 'a')};
    for (const std::string& name : bad) {
        EXPECT_FALSE(isAssetName(name)) << name;
        const auto fault = assetNameFault("mesh", name);
        ASSERT_TRUE(fault) << name;
        EXPECT_EQ(fault->rfind("mesh name \"", 0), 0u) << *fault;
        // Names are quoted in the message, which must still stay on one line.
        EXPECT_EQ(fault->find('\n'), std::string::npos) << *fault;
    }
    EXPECT_EQ(assetNameFault("mesh", "rail"), std::nullopt);
}

// A name that is a path opens nothing, even when the file it points at exists.
TEST(AssetName, MeshLibraryOpensNoPath) {
    MeshLibrary library(RAILBLADE_ASSET_DIR);
    const std::string outside = std::string(RAILBLADE_ASSET_DIR) + "/meshes/rail";  // absolute, exists
    for (const std::string& name : {outside, std::string("../meshes/rail"), std::string("/etc/hostname")}) {
        const MeshLibrary::Result r = library.get(name);
        EXPECT_FALSE(r.mesh) << name;
        EXPECT_NE(r.error.find("is not an asset name"), std::string::npos) << r.error;
    }
    // The plain name loads, so the refusals above come from the name and not from a missing file.
    EXPECT_TRUE(library.get("rail").mesh);
}

}  // namespace
}  // namespace rb
