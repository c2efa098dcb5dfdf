/*
 * Puts a copy of SQLite's default VFS in front as the new default, so that files opened through it
 * carry method tables whose write, read and sync look at a shared fault setting before going on to
 * the real ones. The constructor registers the copy, faultOpen swaps the table of each file it
 * opens, and SQLite then calls the replacements directly. The state is global because these
 * callbacks are plain functions, and the fault, counters and delay are atomics because several
 * threads use them.
 */
#include "platform/store/FaultVfs.h"

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <cassert>
#include <mutex>
#include <thread>

namespace rb::test {
namespace {

// A copy of the real file methods with xWrite, xSync and xRead replaced. The copy sits first, so the pointer
// a file carries leads back to the real methods.
struct Methods {
    sqlite3_io_methods methods;
    const sqlite3_io_methods* real;
};

std::atomic<FaultVfs::Fault> gFault{FaultVfs::Fault::None};
std::atomic<int> gRefused{0};
std::atomic<int> gSyncs{0};
std::atomic<int> gOwnThreadSyncs{0};
std::atomic<long long> gSyncDelayUs{0};
std::thread::id gOwner;    // set before the VFS is registered, read by every thread after
std::mutex gMethodsMutex;  // files are opened on the store's writer thread and the tests' own
sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gVfs{};
std::array<Methods, 8> gMethods{};
std::size_t gMethodCount = 0;

// A full disk gives SQLITE_FULL, an I/O error gives the caller's own code, and an armed ReadError
// lets writes through.
int faultCode(int ioCode) {
    switch (gFault.load()) {
        case FaultVfs::Fault::None:
        case FaultVfs::Fault::ReadError:
            return SQLITE_OK;
        case FaultVfs::Fault::DiskFull:
            return SQLITE_FULL;
        case FaultVfs::Fault::IoError:
            return ioCode;
    }
    return SQLITE_OK;
}

const sqlite3_io_methods* realOf(sqlite3_file* file) {
    return reinterpret_cast<const Methods*>(file->pMethods)->real;
}

int faultWrite(sqlite3_file* file, const void* data, int size, sqlite3_int64 offset) {
    if (const int rc = faultCode(SQLITE_IOERR_WRITE); rc != SQLITE_OK) {
        ++gRefused;
        return rc;
    }
    return realOf(file)->xWrite(file, data, size, offset);
}

int faultRead(sqlite3_file* file, void* data, int size, sqlite3_int64 offset) {
    if (gFault.load() == FaultVfs::Fault::ReadError) return SQLITE_IOERR_READ;
    return realOf(file)->xRead(file, data, size, offset);
}

// Only IoError refuses a sync, and a refused one is not counted. The count goes up before the real
// call, so it includes a sync that the real file system then fails.
int faultSync(sqlite3_file* file, int flags) {
    if (gFault.load() == FaultVfs::Fault::IoError) return SQLITE_IOERR_FSYNC;
    ++gSyncs;
    if (std::this_thread::get_id() == gOwner) ++gOwnThreadSyncs;
    if (const long long us = gSyncDelayUs.load(); us > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(us));
    return realOf(file)->xSync(file, flags);
}

// Files with the same real methods share one slot. Slots are never moved or freed, since open
// files point into the array, and a later FaultVfs finds them again.
const sqlite3_io_methods* wrapped(const sqlite3_io_methods* real) {
    std::lock_guard lock(gMethodsMutex);
    for (std::size_t i = 0; i < gMethodCount; ++i) {
        if (gMethods[i].real == real) return &gMethods[i].methods;
    }
    assert(gMethodCount < gMethods.size() && "more kinds of SQLite file than expected");
    Methods& m = gMethods[gMethodCount++];
    m.methods = *real;
    m.methods.xWrite = faultWrite;
    m.methods.xSync = faultSync;
    m.methods.xRead = faultRead;
    m.real = real;
    return &m.methods;
}

int faultOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = gReal->xOpen(gReal, name, file, flags, outFlags);
    // Tests pMethods rather than rc: a failed open may still set it, and SQLite then closes the
    // file through it.
    if (file->pMethods != nullptr) file->pMethods = wrapped(file->pMethods);
    return rc;
}

}  // namespace

FaultVfs::FaultVfs() {
    assert(gReal == nullptr && "one FaultVfs at a time");
    gReal = sqlite3_vfs_find(nullptr);
    // The copy keeps the real szOsFile, so SQLite allocates file objects large enough for the real
    // xOpen.
    gVfs = *gReal;
    gVfs.pNext = nullptr;
    gVfs.zName = "rb-fault";
    gVfs.xOpen = faultOpen;
    gFault = Fault::None;
    gRefused = 0;
    gSyncs = 0;
    gOwnThreadSyncs = 0;
    gSyncDelayUs = 0;
    gOwner = std::this_thread::get_id();
    // Comes last, once the counters and gOwner are set; the 1 makes it the default for connections
    // that name no VFS.
    sqlite3_vfs_register(&gVfs, 1);
}

FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&gVfs);
    sqlite3_vfs_register(gReal, 1);
    gReal = nullptr;
    gFault = Fault::None;
}

void FaultVfs::arm(Fault fault) {
    gFault = fault;
}

int FaultVfs::refusedWrites() const {
    return gRefused.load();
}

int FaultVfs::syncs() const {
    return gSyncs.load();
}

int FaultVfs::syncsOnOwnThread() const {
    return gOwnThreadSyncs.load();
}

void FaultVfs::delaySyncs(std::chrono::microseconds delay) {
    gSyncDelayUs = delay.count();
}

}  // namespace rb::test
