#include "platform/store/sqlite/DamagedFile.h"

#include <ctime>
#include <string>

namespace rb {

std::filesystem::path companionOf(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path out = file;
    out += suffix;
    return out;
}

std::string asideStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

namespace {

bool taken(const std::filesystem::path& p) {
    std::error_code ec;
    // symlink_status: a dangling link still occupies the name; a name that cannot be checked counts as taken.
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace

std::filesystem::path moveDamagedAside(const std::filesystem::path& file, std::error_code& ec) {
    ec.clear();
    const std::string stem = file.filename().string() + ".corrupt-" + asideStamp();
    std::filesystem::path aside;
    for (int n = 1; n <= 1000; ++n) {
        std::filesystem::path candidate =
            file.parent_path() / (n == 1 ? stem : stem + "-" + std::to_string(n));
        if (!taken(candidate) && !taken(companionOf(candidate, "-wal")) &&
            !taken(companionOf(candidate, "-shm"))) {
            aside = std::move(candidate);
            break;
        }
    }
    if (aside.empty()) {
        ec = std::make_error_code(std::errc::file_exists);
        return {};
    }
    std::filesystem::rename(file, aside, ec);
    if (ec) return {};
    // The companions keep their names relative to the file, so the moved set still opens as one database.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path companion = companionOf(file, suffix);
        if (!taken(companion)) continue;
        std::filesystem::rename(companion, companionOf(aside, suffix), ec);
        if (ec) return {};
    }
    return aside;
}

}  // namespace rb
