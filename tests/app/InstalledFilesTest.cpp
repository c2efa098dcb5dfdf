#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/InstalledFiles.h"
#include "platform/store/TempDir.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

// The game's folders beside the program (the build tree) win over an installed tree's share/railblade;
// a plain file of that name is not a folder; with neither there is no answer.
TEST(InstalledFiles, BesideTheProgramThenTheInstalledShareFolder) {
    TempDir root;
    const fs::path bin = root / "bin";
    fs::create_directories(bin);
    fs::create_directories(root / "share/railblade/assets");
    fs::create_directories(root / "share/railblade/java");
    fs::create_directories(bin / "java");
    std::ofstream(bin / "assets") << "not a folder";

    EXPECT_EQ(findInstalled(bin, "assets"), (root / "share/railblade/assets").lexically_normal());
    EXPECT_EQ(findInstalled(bin, "java"), (bin / "java").lexically_normal());
    EXPECT_EQ(findInstalled(bin, "sounds"), fs::path());
    EXPECT_EQ(findInstalled(fs::path(), "assets"), fs::path());
}

TEST(InstalledFiles, TheBuiltProgramFindsTheSourcesAssetsBesideIt) {
    const fs::path built = fs::path(RAILBLADE_BINARY).parent_path();
    EXPECT_EQ(fs::canonical(findInstalled(built, "assets")),
              fs::canonical(fs::path(RAILBLADE_SOURCE_DIR) / "assets"));
}

}  // namespace
}  // namespace rb::test
