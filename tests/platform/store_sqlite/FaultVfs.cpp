/*
 * Puts a thin layer between SQLite and its default VFS that passes calls on, except those the
 * armed plan picks out, which get the planned result code. install() registers a copy of the
 * default VFS with a few entries replaced; xOpen then gives each opened file the kMethods table,
 * whose functions ask fails() before they forward. The plan and the hit count sit in one State for
 * the whole process, so one plan at a time applies to every file opened through this VFS.
 */
#include "tests/platform/store_sqlite/FaultVfs.h"

#include <sqlite3.h>

#include <cerrno>
#include <optional>

namespace gk::store_test {

namespace {

struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    std::optional<FaultPlan> plan;
    int hits = 0;
};

// SQLite keeps the pointer to the registered vfs member, so the State must stay at one address for
// the rest of the process, as a function's static does.
State& state() {
    static State s;
    return s;
}

// Our file: the default VFS's file lives right behind it in the same block.
struct File {
    sqlite3_file base;  // first, so SQLite's pointer is ours
    sqlite3_file* real; // the default VFS's file
    FaultFile kind;     // Database, Wal, or Any for everything else (journals, temp files)
};

File& self(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
sqlite3_file* realOf(sqlite3_file* f) { return self(f).real; }
const sqlite3_io_methods& realMethods(sqlite3_file* f) { return *realOf(f)->pMethods; }

// Whether the armed plan fails this call; sets errno as the failing system call would have.
bool fails(FaultAt at, FaultFile kind) {
    auto& s = state();
    if (!s.plan || s.plan->at != at) return false;
    // Any means two things here. In a plan it matches every file; as a file's kind it means a
    // journal or temp file, which a plan for Database or Wal leaves alone. A plan stays armed
    // after a hit, so each further matching call fails too.
    if (s.plan->file != FaultFile::Any && s.plan->file != kind) return false;
    ++s.hits;
    errno = s.plan->sysErrno;
    return true;
}

// Valid only right after fails() returned true, which guarantees that a plan is there.
int injected() { return state().plan->code; }

int xClose(sqlite3_file* f) {
    int rc = realOf(f)->pMethods ? realMethods(f).xClose(realOf(f)) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}

int xRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    if (fails(FaultAt::Read, self(f).kind)) return injected();
    return realMethods(f).xRead(realOf(f), buf, amount, offset);
}

int xWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    if (fails(FaultAt::Write, self(f).kind)) return injected();
    return realMethods(f).xWrite(realOf(f), buf, amount, offset);
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (fails(FaultAt::Write, self(f).kind)) return injected();
    return realMethods(f).xTruncate(realOf(f), size);
}

int xSync(sqlite3_file* f, int flags) {
    if (fails(FaultAt::Sync, self(f).kind)) return injected();
    return realMethods(f).xSync(realOf(f), flags);
}

int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return realMethods(f).xFileSize(realOf(f), size); }

int xLock(sqlite3_file* f, int level) {
    if (fails(FaultAt::Lock, self(f).kind)) return injected();
    return realMethods(f).xLock(realOf(f), level);
}

int xUnlock(sqlite3_file* f, int level) { return realMethods(f).xUnlock(realOf(f), level); }

int xCheckReservedLock(sqlite3_file* f, int* out) { return realMethods(f).xCheckReservedLock(realOf(f), out); }

int xFileControl(sqlite3_file* f, int op, void* arg) {
    // SQLite asks the VFS's own name for some pragmas; the default's answer is right for us too.
    return realMethods(f).xFileControl(realOf(f), op, arg);
}

int xSectorSize(sqlite3_file* f) { return realMethods(f).xSectorSize(realOf(f)); }

int xDeviceCharacteristics(sqlite3_file* f) { return realMethods(f).xDeviceCharacteristics(realOf(f)); }

int xShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
    // SQLite reaches the WAL index through the database file's handle, so the kind here is
    // Database. A plan for ShmMap or ShmLock that names Wal would never hit.
    if (fails(FaultAt::ShmMap, self(f).kind)) return injected();
    return realMethods(f).xShmMap(realOf(f), page, pageSize, extend, out);
}

int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    // Shared locks and all unlocks pass, so readers carry on and locks already held can still be
    // given back while a writer is refused.
    bool exclusiveLock = (flags & SQLITE_SHM_LOCK) && (flags & SQLITE_SHM_EXCLUSIVE);
    if (exclusiveLock && fails(FaultAt::ShmLock, self(f).kind)) return injected();
    return realMethods(f).xShmLock(realOf(f), offset, n, flags);
}

void xShmBarrier(sqlite3_file* f) { realMethods(f).xShmBarrier(realOf(f)); }

int xShmUnmap(sqlite3_file* f, int deleteFlag) { return realMethods(f).xShmUnmap(realOf(f), deleteFlag); }

int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return realMethods(f).xFetch(realOf(f), offset, amount, out);
}

int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) { return realMethods(f).xUnfetch(realOf(f), offset, p); }

const sqlite3_io_methods kMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

FaultFile kindOf(int flags) {
    if (flags & SQLITE_OPEN_MAIN_DB) return FaultFile::Database;
    if (flags & SQLITE_OPEN_WAL) return FaultFile::Wal;
    return FaultFile::Any;
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File& file = self(f);
    // SQLite calls xClose after a failed open if pMethods is set, so it must be null before the
    // injected failure returns.
    file.base.pMethods = nullptr;
    // The default VFS's file starts right after ours. The room for it comes from the szOsFile that
    // install() sets.
    file.real = reinterpret_cast<sqlite3_file*>(&file + 1);
    file.kind = kindOf(flags);
    if (fails(FaultAt::Open, file.kind)) {
        if (!state().plan->readOnlyOpen) return injected();
        // The open goes ahead without write access, and the default VFS reports the flags it
        // really used through outFlags. It still counts as a hit.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    sqlite3_vfs* real = state().real;
    int rc = real->xOpen(real, name, file.real, flags, outFlags);
    // Follows the default VFS's file: if that one has methods it needs closing, even when rc is an
    // error, and SQLite will do so only through our table.
    if (file.real->pMethods) file.base.pMethods = &kMethods;
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) { return state().real->xDelete(state().real, name, syncDir); }

int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return state().real->xAccess(state().real, name, flags, out);
}

int xFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return state().real->xFullPathname(state().real, name, size, out);
}

// SQLite asks after a failed call what the system said; for a fault of ours, the planned errno.
int xGetLastError(sqlite3_vfs*, int size, char* out) {
    const State& s = state();
    // Needs a plan that has hit at least once. Before a hit, or after disarm(), the system's own
    // answer is passed on.
    if (s.plan && s.hits > 0) return s.plan->sysErrno;
    return s.real->xGetLastError(s.real, size, out);
}

} // namespace

void FaultVfs::install() {
    State& s = state();
    if (s.real) return;
    s.real = sqlite3_vfs_find(nullptr);
    // Copying everything first keeps the entries that aren't replaced, such as those for time and
    // randomness, working as in the default VFS.
    s.vfs = *s.real;
    s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
    s.vfs.zName = kName;
    s.vfs.pNext = nullptr;
    s.vfs.xOpen = xOpen;
    s.vfs.xDelete = xDelete;
    s.vfs.xAccess = xAccess;
    s.vfs.xFullPathname = xFullPathname;
    s.vfs.xGetLastError = xGetLastError;
    // The 0 keeps the default VFS as the default, so only connections that ask for kName can meet
    // a fault.
    sqlite3_vfs_register(&s.vfs, 0);
}

void FaultVfs::arm(const FaultPlan& plan) {
    state().plan = plan;
    state().hits = 0;
}

// Leaves the hit count as it is, so a test can still read hits() after its ArmedFault has gone.
void FaultVfs::disarm() { state().plan.reset(); }

int FaultVfs::hits() { return state().hits; }

} // namespace gk::store_test
