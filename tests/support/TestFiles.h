#pragma once
// Small file and environment helpers shared by the tests that read saved files or run long on demand.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace rb {

inline std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Long runs (a thousand kills, a thousand levels) only with RAILBLADE_LONG_TESTS=1.
inline bool longTestsEnabled() {
    const char* longTests = std::getenv("RAILBLADE_LONG_TESTS");
    return longTests != nullptr && std::string(longTests) == "1";
}

}  // namespace rb
