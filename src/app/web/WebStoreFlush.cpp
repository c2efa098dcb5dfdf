/*
 * Detects store writes by comparing snapshots of the database file and its "-wal" companion. The
 * constructor takes the first snapshot; afterFrame() takes a new one and flushes only when it
 * differs.
 */
#include "app/web/WebStoreFlush.h"

#include <system_error>
#include <utility>

namespace rb {

WebStoreFlush::WebStoreFlush(std::filesystem::path store, Flush flush) : flush_(std::move(flush)) {
    std::filesystem::path wal = store;
    wal += "-wal";
    files_ = {std::move(store), std::move(wal)};
    seen_ = look();
}

std::vector<WebStoreFlush::Seen> WebStoreFlush::look() const {
    std::vector<Seen> result;
    for (const auto& file : files_) {
        // The error code keeps a missing file from throwing; its entry keeps the defaults, which
        // differ from those of an empty file that is present.
        std::error_code ec;
        Seen s;
        const auto size = std::filesystem::file_size(file, ec);
        if (!ec) {
            s.present = true;
            s.size = size;
            const auto time = std::filesystem::last_write_time(file, ec);
            if (!ec) s.time = static_cast<std::int64_t>(time.time_since_epoch().count());
        }
        result.push_back(s);
    }
    return result;
}

bool WebStoreFlush::afterFrame() {
    std::vector<Seen> now = look();
    if (now == seen_) return false;
    seen_ = std::move(now);
    flush_();
    return true;
}

}  // namespace rb
