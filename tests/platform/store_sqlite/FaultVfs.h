#pragma once
// A SQLite VFS over the default one that fails chosen calls the way a full disk, a read-only or
// foreign file, a missing permission, another process's lock or a failing disk would, so the
// store's handling of each can be tested without breaking a real machine.

#include <string>

namespace gk::store_test {

// The call a fault hits.
enum class FaultAt {
    Open,    // opening the file
    Read,    // reading from it
    Write,   // writing or truncating it
    Sync,    // syncing it to the disk
    Lock,    // taking a lock on the database file (a reader or a writer)
    ShmMap,  // mapping the WAL index (-shm), which a WAL database needs to be read at all
    ShmLock, // taking the WAL index's write lock (a writer)
};

// The file a fault hits.
enum class FaultFile { Database, Wal, Any };

struct FaultPlan {
    FaultAt at = FaultAt::Write;
    FaultFile file = FaultFile::Any;
    int code = 0;              // the SQLite result the call returns
    int sysErrno = 0;          // the errno behind it, as the VFS reports it (0: none)
    bool readOnlyOpen = false; // at Open: open the file read-only instead of failing, as the
                               // default VFS does for a file the user may not write
};

class FaultVfs {
public:
    static constexpr const char* kName = "gorrak-fault";

    // Registers the VFS (once); files opened through it behave normally until a plan is armed.
    static void install();
    static void arm(const FaultPlan& plan);
    static void disarm();
    // Calls failed since the last `arm`.
    static int hits();
};

// Arms a plan for the life of the scope.
struct ArmedFault {
    explicit ArmedFault(const FaultPlan& plan) { FaultVfs::arm(plan); }
    ~ArmedFault() { FaultVfs::disarm(); }
    ArmedFault(const ArmedFault&) = delete;
    ArmedFault& operator=(const ArmedFault&) = delete;
};

} // namespace gk::store_test
