/*
 * Reads the source tree as text and checks which folder may include which. includesUnder turns the
 * files of one folder into a list of includes, and the tests hold the header paths against fixed
 * lists; one more test compares two written module tables. Nothing is preprocessed, so an include
 * in a branch that is not built counts too. The source tree must be at RAILBLADE_SOURCE_DIR when
 * the tests run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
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

// The header named by an #include line, or "".
std::string includedHeader(const std::string& line) {
    // Blanks may stand before and after the hash, so #  include "run/Path.h" gives run/Path.h. A
    // line that names no header in quotes or angle brackets, or does not close it, gives an empty
    // string.
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return "";
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
    i = line.find_first_of("<\"", i + 7);
    if (i == std::string::npos) return "";
    const std::size_t end = line.find_first_of(">\"", i + 1);
    return end == std::string::npos ? "" : line.substr(i + 1, end - i - 1);
}

// Every #include of the sources under src/<folder>.
std::vector<Include> includesUnder(const std::string& folder) {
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
            const std::string header = includedHeader(text);
            if (!header.empty()) out.push_back({fs::relative(entry.path(), src).string(), line, header});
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

// The tests below walk this list, so a new game folder goes unchecked until it is added here. The
// last test also needs a row for it.
const std::vector<std::string> kGameFolders = {"core",  "run",     "enemies", "economy",
                                               "skins", "screens", "host"};

TEST(Layering, TheEngineIncludesNoGameOrFrontEndHeader) {
    std::vector<std::string> game;
    // The slash keeps the match to the whole folder name: run/ meets run/Path.h but not
    // runner/Path.h.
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
    const auto isBackend = [](const std::string& header) {
        if (header.rfind("platform/", 0) != 0) return false;
        for (const char* backend : {"/bullet/", "/gl/", "/sdl/", "/sqlite/", "/jni/"}) {
            if (header.find(backend) != std::string::npos) return true;
        }
        return false;
    };
    const std::vector<std::string> libraries = {"SDL",     "bt",   "Bullet",   "LinearMath",
                                                "sqlite3", "GL/",  "GLES",     "EGL",
                                                "jni",     "stb_", "ft2build", "freetype"};
    int checked = 0;
    for (const auto& folder : kGameFolders) {
        if (!fs::exists(fs::path(RAILBLADE_SOURCE_DIR) / "src" / folder)) continue;
        for (const Include& inc : includesUnder(folder)) {
            ++checked;
            EXPECT_FALSE(isBackend(inc.header))
                << inc.file << ":" << inc.line << " includes the backend header " << inc.header;
            EXPECT_FALSE(startsWithAny(inc.header, libraries))
                << inc.file << ":" << inc.line << " includes the library header " << inc.header;
        }
    }
    // Absent folders are skipped above, so this fails the test if no include at all was read.
    EXPECT_GT(checked, 0);
}

// Words of a text, split at spaces.
std::set<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::set<std::string> out;
    for (std::string w; in >> w;) out.insert(w);
    return out;
}

// The module table of docs/architecture.md says what src/platform/modules.txt, which the build follows,
// declares: every module, each with the modules it uses.
TEST(Layering, TheDocumentedModuleTableIsTheDeclaredOne) {
    const fs::path root = RAILBLADE_SOURCE_DIR;
    std::map<std::string, std::set<std::string>> declared;
    std::ifstream table(root / "src/platform/modules.txt");
    for (std::string line; std::getline(table, line);) {
        const std::size_t colon = line.find(':');
        if (line.empty() || line[0] == '#' || colon == std::string::npos) continue;
        declared[line.substr(0, colon)] = words(line.substr(colon + 1));
    }
    ASSERT_FALSE(declared.empty());

    std::map<std::string, std::set<std::string>> documented;
    std::ifstream doc(root / "docs/architecture.md");
    bool inTable = false;
    for (std::string line; std::getline(doc, line);) {
        // Each third-level heading sets the flag anew, so rows are read under the one heading
        // only. Rows that do not start with a name in backticks, such as a header row, are passed
        // over.
        if (line.rfind("### ", 0) == 0) inTable = line == "### Engine modules";
        if (!inTable || line.rfind("| `", 0) != 0) continue;
        // | `a`, `b` | what they hold | uses |
        const std::string names = line.substr(2, line.find(" |", 2) - 2);
        // The last cell lies between the last two bars. For a row ending in "| x y |" the search
        // starts at the third character from the end, which passes over the closing bar and finds
        // the one before x; the next line then cuts the closing " |" and leaves "x y". The row
        // must therefore end in exactly a space and a bar.
        std::string uses = line.substr(line.rfind(" |", line.size() - 3) + 3);
        uses = uses.substr(0, uses.size() - 2);
        // A dash marks a module that uses nothing; kept as a word it would differ from the empty
        // set declared.
        if (uses == "\u2014") uses.clear();
        // at stands on an opening backtick and end on its closing one; moving at to end makes the
        // next search find the next opening one. For names a and b, parted by a comma and a space,
        // the pairs are 0 and 2, then 5 and 7.
        for (std::size_t at = names.find('`'); at != std::string::npos; at = names.find('`', at + 1)) {
            const std::size_t end = names.find('`', at + 1);
            documented[names.substr(at + 1, end - at - 1)] = words(uses);
            at = end;
        }
    }
    EXPECT_EQ(documented, declared);
}

// Which game folders each game folder may include (docs/architecture.md, "Game folders"): the game's
// events stay on the raising class, so some folders reach each other both ways, but no further; none
// reaches the front ends.
TEST(Layering, GameFoldersReachOnlyTheFoldersTheTableNames) {
    const std::map<std::string, std::set<std::string>> reach = {
        {"core", {}},
        {"host", {}},
        {"run", {"economy", "enemies", "screens", "skins"}},
        {"enemies", {"run"}},
        {"economy", {"core", "enemies", "host", "run", "skins"}},
        {"skins", {"core", "economy", "host", "run", "screens"}},
        {"screens", {"core", "economy", "enemies", "host", "run", "skins"}},
    };
    // Together with at() below, this keeps the table and the folder list in step: at() throws for
    // a folder without a row.
    ASSERT_EQ(reach.size(), kGameFolders.size());
    for (const auto& folder : kGameFolders) {
        if (!fs::exists(fs::path(RAILBLADE_SOURCE_DIR) / "src" / folder)) continue;
        const std::set<std::string>& allowed = reach.at(folder);  // "app" is in no row
        for (const Include& inc : includesUnder(folder)) {
            const std::string target = inc.header.substr(0, inc.header.find('/'));
            // A header without a slash, such as string, is its own target and is skipped like
            // platform: only the game folders and app are judged. app is let through to the check,
            // where it fails because no row allows it.
            if (target == folder || (!reach.contains(target) && target != "app")) continue;
            EXPECT_TRUE(allowed.contains(target))
                << inc.file << ":" << inc.line << " includes " << inc.header << ": " << folder
                << " may not reach " << target << " (docs/architecture.md, Game folders)";
        }
    }
}

}  // namespace
}  // namespace rb::test
