// A real writer process is killed with SIGKILL at chosen points of its frame loop; the file must
// keep every batch flushed before the signal, and hold either the old or the new state of the batch
// being flushed when it landed.
#include "platform/store_sqlite/SqliteStoreBackend.h"

#include "engine/SettingsStore.h"
#include "tests/platform/store_sqlite/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace gk {
namespace {

using namespace store_test;

constexpr int kSlots = 400;          // keys per batch: enough that a flush takes a while
constexpr int kScratchWrites = 2000; // unflushed writes after each flush
constexpr int kScratchKeys = 50;

// One step of the writer, sent over the pipe.
struct Report {
    char phase = 0; // 'B' batch started, 'F' flush entered, 'E' flush returned
    long long batch = 0;
};

std::string slotKey(int slot) { return "slot." + std::to_string(slot); }
std::string scratchKey(int i) { return "scratch." + std::to_string(i % kScratchKeys); }

void send(int fd, char phase, long long batch) {
    Report report{phase, batch};
    if (::write(fd, &report, sizeof report) != sizeof report) ::_exit(5);
}

// The child: a game whose every frame changes a batch of keys and ends in a flush, followed by
// writes that the next frame's flush would carry.
[[noreturn]] void runWriter(const std::string& saveDir, long long firstBatch, int out) {
    bool failed = false;
    SettingsStore store(openSqliteStore(saveDir), [&](const StoreNews&) { failed = true; });
    if (failed) ::_exit(3);
    for (long long batch = firstBatch;; ++batch) {
        send(out, 'B', batch);
        for (int slot = 0; slot < kSlots; ++slot) store.setInt(slotKey(slot), batch);
        store.setText("label", "batch " + std::to_string(batch));
        send(out, 'F', batch);
        store.flush();
        if (failed) ::_exit(4);
        send(out, 'E', batch);
        for (int i = 0; i < kScratchWrites; ++i) store.setInt(scratchKey(i), batch * 10000 + i);
    }
}

bool readReport(int fd, Report& report) {
    auto* bytes = reinterpret_cast<char*>(&report);
    size_t got = 0;
    while (got < sizeof report) {
        ssize_t n = ::read(fd, bytes + got, sizeof report - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Where in the writer's loop the signal is sent.
struct KillPoint {
    char phase;         // the report that arms the kill
    long long batch;    // counted from the round's first batch
    useconds_t delayUs; // wait after the report
};

const KillPoint kKillPoints[] = {
    {'F', 1, 0},   {'F', 2, 150},  {'F', 1, 400},  {'F', 3, 800},  {'B', 1, 0},    {'B', 2, 300},  {'E', 1, 0},
    {'E', 2, 100}, {'E', 1, 500},  {'F', 2, 0},    {'F', 1, 250},  {'E', 3, 0},    {'F', 4, 600},  {'B', 3, 0},
    {'F', 2, 50},  {'E', 2, 1500}, {'F', 1, 1500}, {'F', 2, 2500}, {'F', 3, 4000}, {'F', 1, 6000},
};

// What the parent learned of a round: the last batch that entered and left a flush.
struct Seen {
    long long flushing = 0;
    long long flushed = 0;
    void add(const Report& r) {
        if (r.phase == 'F') flushing = r.batch;
        if (r.phase == 'E') flushed = r.batch;
    }
};

// Runs the writer until `point`, kills it, and returns what it had reported by its death.
Seen killWriterAt(const std::string& saveDir, long long firstBatch, const KillPoint& point) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        runWriter(saveDir, firstBatch, fds[1]);
    }
    ::close(fds[1]);
    Seen seen;
    Report report;
    const long long armed = firstBatch + point.batch;
    while (readReport(fds[0], report)) {
        seen.add(report);
        if (report.phase == point.phase && report.batch == armed) break;
    }
    if (point.delayUs) ::usleep(point.delayUs);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Whatever it managed to report before the signal counts too.
    while (readReport(fds[0], report)) seen.add(report);
    ::close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended by itself, status " << status;
    return seen;
}

// Reads the store the way the game would at start, failing on any reported fault; returns the batch
// the file holds, or -1 when it is not one batch.
long long committedBatch(const TempDir& dir) {
    SqliteStoreBackend backend(dir.store());
    StoreReport report;
    StoreMap values = backend.loadAll(report);
    EXPECT_EQ(report.log, "");
    EXPECT_EQ(report.unsaved, "");
    EXPECT_TRUE(damagedFiles(dir.path()).empty());
    long long batch = values.count(slotKey(0)) ? values[slotKey(0)].integer : -1;
    for (int slot = 0; slot < kSlots; ++slot)
        if (values[slotKey(slot)] != StoredValue{true, {}, batch}) return -1;
    if (values["label"].text != "batch " + std::to_string(batch)) return -1;
    // Scratch values are written after their batch's flush, so only a later batch can carry them.
    for (int i = 0; i < kScratchKeys; ++i) {
        auto it = values.find(scratchKey(i));
        if (it != values.end() && it->second.integer / 10000 >= batch) return -1;
    }
    return batch;
}

TEST(SqliteStoreBackend, KeepsEveryFlushedBatchThroughAKill) {
    TempDir dir;
    int oldState = 0, newState = 0;
    long long round = 0;
    for (const KillPoint& point : kKillPoints) {
        ++round;
        SCOPED_TRACE("round " + std::to_string(round) + ", kill after '" + point.phase + "' of batch " +
                     std::to_string(point.batch) + " + " + std::to_string(point.delayUs) + " us");
        const long long first = round * 1'000'000;
        Seen seen = killWriterAt(dir.path(), first, point);
        ASSERT_GE(seen.flushed, first) << "the writer never finished a flush";

        long long batch = committedBatch(dir);
        bool midFlush = seen.flushing > seen.flushed;
        if (batch == seen.flushed) {
            if (midFlush) ++oldState;
        } else {
            ASSERT_TRUE(midFlush && batch == seen.flushing) << "file holds batch " << batch << "; last flushed "
                                                            << seen.flushed << ", last flushing " << seen.flushing;
            ++newState;
        }
        RawDb raw(dir.store());
        EXPECT_EQ(raw.text("PRAGMA quick_check"), "ok");
    }
    std::printf("kills inside a flush: %d left the old batch, %d the new one\n", oldState, newState);
    RecordProperty("killedInFlushOld", oldState);
    RecordProperty("killedInFlushNew", newState);
}

} // namespace
} // namespace gk
