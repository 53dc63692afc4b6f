/*
 * Registers a second SQLite VFS that hands its work to the default one while injecting write
 * errors and counting unsynced files. Install copies the default VFS, swaps in forwarding entries
 * and fills one method table shared by the files. Open builds a FaultFile with the real file
 * behind it, and later calls reach that real file through Real. Write and Sync keep each file's
 * flag in step with the shared count in FaultVfs. Install must run before a database is opened
 * under kName.
 */
#include "engine/fault_vfs.h"

#include <sqlite3.h>

namespace storetest {
namespace {

// SQLite allocates szOsFile bytes and passes them around as sqlite3_file*, so base has to stay the
// first member for the casts to hold.
struct FaultFile {
    sqlite3_file base;
    // Points into the same allocation, right behind this struct, so there is nothing to free.
    sqlite3_file* real;
    // Lets a file count once however often it is written: three writes add 1 to unsyncedFiles, the
    // next good sync takes 1 away.
    bool unsynced;
};

// Null until Install has run, which makes it the installed flag too.
sqlite3_vfs* gReal = nullptr;
// Static storage, because SQLite keeps the pointer it is given at registration.
sqlite3_vfs gVfs;
sqlite3_io_methods gMethods;

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<FaultFile*>(f)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    return Real(f)->pMethods->xRead(Real(f), p, n, off);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    // Checked before the real write, so an injected failure leaves the file's bytes and its
    // unsynced flag as they were.
    if (FaultVfs::writeError != 0) {
        ++FaultVfs::failedWrites;
        return FaultVfs::writeError;
    }
    const int rc = Real(f)->pMethods->xWrite(Real(f), p, n, off);
    auto* ff = reinterpret_cast<FaultFile*>(f);
    if (rc == SQLITE_OK && !ff->unsynced) {
        ff->unsynced = true;
        ++FaultVfs::unsyncedFiles;
    }
    return rc;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    const int rc = Real(f)->pMethods->xSync(Real(f), flags);
    auto* ff = reinterpret_cast<FaultFile*>(f);
    // A failed sync leaves the flag set: the file still counts as unsynced.
    if (rc == SQLITE_OK && ff->unsynced) {
        ff->unsynced = false;
        --FaultVfs::unsyncedFiles;
    }
    return rc;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* ff = reinterpret_cast<FaultFile*>(f);
    ff->real = reinterpret_cast<sqlite3_file*>(ff + 1);
    // Cleared first, so that after a failed xOpen a non-null value can only come from the real
    // VFS.
    ff->real->pMethods = nullptr;
    ff->unsynced = false;
    const int rc = gReal->xOpen(gReal, name, ff->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // By SQLite's rules a file with methods set needs xClose even if its open failed. The
        // wrapper's own methods stay null below, so SQLite will not call Close and it has to
        // happen here.
        if (ff->real->pMethods != nullptr) ff->real->pMethods->xClose(ff->real);
        ff->base.pMethods = nullptr;
        return rc;
    }
    ff->base.pMethods = &gMethods;
    return rc;
}

}  // namespace

void FaultVfs::Install() {
    // Running the rest again would reset pNext on a VFS already linked into SQLite's list.
    if (gReal != nullptr) return;
    gReal = sqlite3_vfs_find(nullptr);
    gVfs = *gReal;
    gVfs.iVersion = 2;
    // Room for both files in one block: with a 24-byte FaultFile and a real size of 120, SQLite
    // reserves 144 bytes.
    gVfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + gReal->szOsFile;
    gVfs.pNext = nullptr;
    gVfs.zName = kName;
    gVfs.pAppData = nullptr;
    gVfs.xOpen = Open;
    // This and the entries below pass gReal instead of the wrapper they are called with, since the
    // real VFS may read its own pAppData.
    gVfs.xDelete = [](sqlite3_vfs*, const char* n, int sync) {
        return gReal->xDelete(gReal, n, sync);
    };
    gVfs.xAccess = [](sqlite3_vfs*, const char* n, int flags, int* out) {
        return gReal->xAccess(gReal, n, flags, out);
    };
    gVfs.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
        return gReal->xFullPathname(gReal, n, size, out);
    };
    gVfs.xDlOpen = [](sqlite3_vfs*, const char* n) { return gReal->xDlOpen(gReal, n); };
    gVfs.xDlError = [](sqlite3_vfs*, int n, char* out) { gReal->xDlError(gReal, n, out); };
    gVfs.xDlSym = [](sqlite3_vfs*, void* h, const char* n) { return gReal->xDlSym(gReal, h, n); };
    gVfs.xDlClose = [](sqlite3_vfs*, void* h) { gReal->xDlClose(gReal, h); };
    gVfs.xRandomness = [](sqlite3_vfs*, int n, char* out) {
        return gReal->xRandomness(gReal, n, out);
    };
    gVfs.xSleep = [](sqlite3_vfs*, int us) { return gReal->xSleep(gReal, us); };
    gVfs.xCurrentTime = [](sqlite3_vfs*, double* out) { return gReal->xCurrentTime(gReal, out); };
    gVfs.xGetLastError = [](sqlite3_vfs*, int n, char* out) {
        return gReal->xGetLastError(gReal, n, out);
    };
    gVfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
        return gReal->xCurrentTimeInt64(gReal, out);
    };
    gVfs.xSetSystemCall = nullptr;
    gVfs.xGetSystemCall = nullptr;
    gVfs.xNextSystemCall = nullptr;

    gMethods = {};
    // Version 2 has the shared-memory calls that WAL needs but no xFetch, so SQLite does not
    // memory-map the database through this VFS.
    gMethods.iVersion = 2;
    gMethods.xClose = Close;
    gMethods.xRead = Read;
    gMethods.xWrite = Write;
    gMethods.xTruncate = Truncate;
    gMethods.xSync = Sync;
    gMethods.xFileSize = FileSize;
    gMethods.xLock = Lock;
    gMethods.xUnlock = Unlock;
    gMethods.xCheckReservedLock = CheckReservedLock;
    gMethods.xFileControl = FileControl;
    gMethods.xSectorSize = SectorSize;
    gMethods.xDeviceCharacteristics = DeviceCharacteristics;
    gMethods.xShmMap = ShmMap;
    gMethods.xShmLock = ShmLock;
    gMethods.xShmBarrier = ShmBarrier;
    gMethods.xShmUnmap = ShmUnmap;
    // The 0 keeps the default VFS as it is; a database gets this one by asking for its name.
    sqlite3_vfs_register(&gVfs, 0);
}

}  // namespace storetest
