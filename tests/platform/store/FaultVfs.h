#pragma once

#include <chrono>

namespace rb::test {

// Installs, for its lifetime, an SQLite file system that forwards to the default one but fails writes
// (and syncs), or reads, while a fault is armed, as a full disk or a failing device would; it counts syncs,
// and by the thread that made them, and can make each take longer. Stores opened while it is installed use
// it; destroy them before it. One at a time.
class FaultVfs {
  public:
    enum class Fault { None, DiskFull, IoError, ReadError };

    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    void arm(Fault fault);
    // Writes refused since construction.
    int refusedWrites() const;
    // Syncs of the store's files (file and log) that reached the real file system since construction.
    int syncs() const;
    // Of them, those made on the thread that constructed this.
    int syncsOnOwnThread() const;
    // Each sync takes this long more (a slow flash disk).
    void delaySyncs(std::chrono::microseconds delay);
};

}  // namespace rb::test
