// The sword skin models and their pictures: every skin id the screens offer has a model that loads and a
// picture of it, and no two models look alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "core/SaveKeys.h"
#include "platform/render/MeshLibrary.h"

namespace rb {
namespace {

// Skins 1 to 11 are offered in the menu; skin 0 is the default. The launch repairs a saved skin id against
// this count, so it must be the content's.
constexpr int kSkinCount = keys::kSkinCount;

struct Look {
    std::set<std::tuple<int, int, int>> colours;
    glm::ivec3 size{0};
    bool operator==(const Look&) const = default;
};

Look lookOf(const MeshData& mesh) {
    Look look;
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        lo = glm::min(lo, mesh.positions[i]);
        hi = glm::max(hi, mesh.positions[i]);
        const glm::vec4 c = mesh.colors[i] * 255.0f + 0.5f;
        look.colours.insert({static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b)});
    }
    look.size = glm::ivec3((hi - lo) * 100.0f + 0.5f);  // centimetres
    return look;
}

TEST(SkinContent, EverySkinHasItsOwnModelAndAPictureOfIt) {
    const std::filesystem::path assets = RAILBLADE_ASSET_DIR;
    MeshLibrary meshes(assets);
    std::vector<Look> looks;
    for (int id = 0; id < kSkinCount; ++id) {
        const std::string name = "sword_skin_" + std::to_string(id);
        const MeshLibrary::Result model = meshes.get(name);
        ASSERT_TRUE(model.mesh) << model.error;
        const Look look = lookOf(*model.mesh);
        EXPECT_GE(look.colours.size(), 3u) << name << ": blade, guard and grip colours";
        // About a sword's length along +Z, the grip at the origin.
        EXPECT_GT(look.size.z, 120) << name;
        EXPECT_LT(look.size.z, 190) << name;
        for (std::size_t other = 0; other < looks.size(); ++other) {
            EXPECT_NE(look, looks[other]) << name << " looks like skin " << other;
        }
        looks.push_back(look);

        const std::string picture =
            (assets / "ui" / "skins" / ("skin_" + std::to_string(id) + ".png")).string();
        int w = 0, h = 0, channels = 0;
        stbi_uc* pixels = stbi_load(picture.c_str(), &w, &h, &channels, 4);
        ASSERT_NE(pixels, nullptr) << picture << ": " << stbi_failure_reason();
        EXPECT_EQ(w, h) << picture;
        std::size_t covered = 0;
        for (int i = 0; i < w * h; ++i) covered += pixels[i * 4 + 3] > 128 ? 1u : 0u;
        EXPECT_EQ(pixels[3], 0) << picture << ": the corners are transparent";
        EXPECT_GT(covered, static_cast<std::size_t>(w * h) / 40) << picture << ": the sword fills part of it";
        EXPECT_LT(covered, static_cast<std::size_t>(w * h) / 2) << picture;
        stbi_image_free(pixels);
    }
    EXPECT_FALSE(meshes.get("sword_skin_" + std::to_string(kSkinCount)).mesh) << "a skin beyond the count";
}

}  // namespace
}  // namespace rb
