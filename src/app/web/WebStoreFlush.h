#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace rb {

// Sends the store to the browser's storage after a frame that wrote it. The store file lives in an
// in-memory file system that the page mirrors to IndexedDB; the mirror is written only when asked. A frame
// wrote the store when one of its files (the database, its write-ahead log) changed size, time or came or
// went; one flush then covers every write of that frame.
class WebStoreFlush {
  public:
    using Flush = std::function<void()>;
    WebStoreFlush(std::filesystem::path store, Flush flush);

    // After each frame: flushes when the store's files changed since the last call. True when it flushed.
    bool afterFrame();

  private:
    struct Seen {
        bool present = false;
        std::uintmax_t size = 0;
        std::int64_t time = 0;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> look() const;

    std::vector<std::filesystem::path> files_;
    Flush flush_;
    std::vector<Seen> seen_;
};

}  // namespace rb
