#pragma once

// An SQLite VFS ("fault") over the default one that makes file writes fail
// the way the operating system would: a full disk gives SQLITE_FULL, a bad
// device SQLITE_IOERR_WRITE. Lets store tests run the real code paths of a
// full disk without a full disk, as root or not.
namespace storetest {

struct FaultVfs {
    static constexpr const char* kName = "fault";
    // Registers the VFS (once per process; later calls do nothing).
    static void Install();
    // While not 0, every write to any file fails with this SQLite code.
    static inline int writeError = 0;
    // Writes that failed since the last reset.
    static inline int failedWrites = 0;
    // Files written since their last sync: what a power cut could lose now.
    static inline int unsyncedFiles = 0;
};

// Clears the fault for the test's lifetime and after it.
struct FaultScope {
    FaultScope() {
        FaultVfs::Install();
        FaultVfs::writeError = 0;
        FaultVfs::failedWrites = 0;
        FaultVfs::unsyncedFiles = 0;
    }
    ~FaultScope() { FaultVfs::writeError = 0; }
};

}  // namespace storetest
