#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace rb::test {
namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file;  // relative to src/
    int line = 0;
    std::string header;
};

// Every #include of the sources under src/<folder>.
std::vector<Include> includesUnder(const std::string& folder) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    const fs::path src = fs::path(RAILBLADE_SOURCE_DIR) / "src";
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(src / folder)) {
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(entry.path());
        std::string text;
        int line = 0;
        while (std::getline(in, text)) {
            ++line;
            std::smatch m;
            if (std::regex_search(text, m, kInclude))
                out.push_back({fs::relative(entry.path(), src).string(), line, m[1]});
        }
    }
    return out;
}

bool startsWithAny(const std::string& s, const std::vector<std::string>& prefixes) {
    for (const auto& p : prefixes) {
        if (s.rfind(p, 0) == 0) return true;
    }
    return false;
}

const std::vector<std::string> kGameFolders = {"core",  "run",     "enemies", "economy",
                                               "skins", "screens", "host"};

TEST(Layering, TheEngineIncludesNoGameOrFrontEndHeader) {
    std::vector<std::string> game;
    for (const auto& f : kGameFolders) game.push_back(f + "/");
    game.push_back("app/");
    const std::vector<Include> includes = includesUnder("platform");
    ASSERT_FALSE(includes.empty());
    for (const Include& inc : includes) {
        EXPECT_FALSE(startsWithAny(inc.header, game))
            << inc.file << ":" << inc.line << " includes " << inc.header;
    }
}

// Game code speaks to the engine's interfaces: no backend (bullet/, gl/, sdl/, sqlite/, jni/) and no
// library the engine wraps.
TEST(Layering, GameCodeIncludesNoBackendOrWrappedLibrary) {
    static const std::regex kBackend(R"(^platform/.*/(bullet|gl|sdl|sqlite|jni)/)");
    const std::vector<std::string> libraries = {"SDL", "bt",   "Bullet", "LinearMath", "sqlite3",
                                                "GL/", "GLES", "EGL",    "jni",        "stb_"};
    int checked = 0;
    for (const auto& folder : kGameFolders) {
        if (!fs::exists(fs::path(RAILBLADE_SOURCE_DIR) / "src" / folder)) continue;
        for (const Include& inc : includesUnder(folder)) {
            ++checked;
            EXPECT_FALSE(std::regex_search(inc.header, kBackend))
                << inc.file << ":" << inc.line << " includes the backend header " << inc.header;
            EXPECT_FALSE(startsWithAny(inc.header, libraries))
                << inc.file << ":" << inc.line << " includes the library header " << inc.header;
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace rb::test
