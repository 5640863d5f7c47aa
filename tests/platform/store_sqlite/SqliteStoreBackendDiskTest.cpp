// The store on real trouble rather than injected faults: a small file system that fills up, and
// save files that a run under sudo left owned by root. Each runs in a child process (its own mount
// namespace, or another user), and skips with the reason when the machine does not allow it.
#include "platform/store_sqlite/SqliteStoreBackend.h"

#include "engine/SettingsStore.h"
#include "tests/platform/store_sqlite/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gk {
namespace {

using namespace store_test;

constexpr int kSkip = 77; // a child's exit code for "the machine does not allow this"

StoredValue text(std::string value) { return StoredValue{false, std::move(value), 0}; }
StoredValue integer(long long value) { return StoredValue{true, {}, value}; }

// What a child reports: "" when every check held, else what failed (or why it skipped).
using ChildBody = std::function<std::string()>;

struct ChildResult {
    int code = -1;
    std::string message;
};

bool writeAll(int fd, const std::string& text) {
    return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

ChildResult runChild(const ChildBody& prepare, const ChildBody& body) {
    int fds[2];
    if (::pipe(fds) != 0) return {-1, "pipe failed"};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string skip = prepare();
        if (!skip.empty()) {
            writeAll(fds[1], skip);
            ::_exit(kSkip);
        }
        std::string failure = body();
        writeAll(fds[1], failure);
        ::_exit(failure.empty() ? 0 : 1);
    }
    ::close(fds[1]);
    ChildResult result;
    char buf[512];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) result.message.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::string writeFile(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return std::strerror(errno);
    bool ok = writeAll(fd, text);
    ::close(fd);
    return ok ? "" : "short write";
}

// Maps this user to root in a new user namespace, so an ordinary user may mount a tmpfs.
std::string becomeNamespaceRoot() {
    uid_t uid = ::getuid();
    gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return std::string("no user namespace: ") + std::strerror(errno);
    std::string e = writeFile("/proc/self/setgroups", "deny");
    if (e.empty()) e = writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    if (e.empty()) e = writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    return e.empty() ? "" : "cannot map the user: " + e;
}

// A tmpfs of `kib` KiB mounted on `dir`, seen by this process only.
std::string mountSmallDisk(const std::string& dir, int kib) {
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0) return std::string("no mount namespace: ") + std::strerror(errno);
    } else if (std::string e = becomeNamespaceRoot(); !e.empty()) {
        return e;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    std::string options = "size=" + std::to_string(kib) + "k,mode=0700";
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    return {};
}

// Fills the file system of `dir` until it refuses another byte.
std::string fillDisk(const std::string& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return std::string("cannot create the filler: ") + std::strerror(errno);
    std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {}
    int err = errno;
    ::close(fd);
    return err == ENOSPC ? "" : std::string("filling stopped with ") + std::strerror(err);
}

const StoreMap kSaved{{"redKey", text("true")}, {"wheels_count", integer(2)}, {"played", integer(1)}};

void writeSave(SettingsStore& store, const StoreMap& values) {
    for (const auto& [key, value] : values) {
        if (value.isInt) store.setInt(key, value.integer);
        else store.setText(key, value.text);
    }
}

// Checks as a child can make them: the first one that fails ends the child with its text.
#define CHILD_CHECK(condition, text)                \
    do {                                            \
        if (!(condition)) return std::string(text); \
    } while (false)

TEST(SqliteStoreBackendOnDisk, AFullDiskKeepsTheSaveAndWritesEverythingOnceSpaceIsFree) {
    TempDir dir;
    const std::string save = dir.file("save");
    fs::create_directory(save);
    auto prepare = [&] { return mountSmallDisk(save, 512); };
    auto body = [&]() -> std::string {
        {
            SettingsStore store(openSqliteStore(save), [](const StoreNews&) {});
            writeSave(store, kSaved);
            store.flush();
            CHILD_CHECK(!store.dirty(), "the first save did not reach the disk");
        }
        const std::string before = readBytes(save + "/settings.db");
        std::string e = fillDisk(save + "/filler");
        CHILD_CHECK(e.empty(), e);

        std::vector<StoreNews> news;
        auto store =
            std::make_unique<SettingsStore>(openSqliteStore(save), [&](const StoreNews& n) { news.push_back(n); });
        store->setText("carKey", "true");
        store->setInt("wheels_count", 3);
        for (int frame = 0; frame < 10; ++frame) store->flush(true);
        CHILD_CHECK(damagedFiles(save).empty(), "the healthy save was moved aside on a full disk");
        CHILD_CHECK(readBytes(save + "/settings.db") == before, "the save file changed on a full disk");
        CHILD_CHECK(news.size() == 1 && news[0].kind == StoreNews::Unsaved,
                    "expected one 'cannot be saved', got " + std::to_string(news.size()) +
                        " reports: " + (news.empty() ? "" : news[0].log));
        CHILD_CHECK(news[0].reason == "the disk is full", "reason: " + news[0].reason + " / " + news[0].log);
        CHILD_CHECK(store->dirty(), "the changes were dropped");
        CHILD_CHECK(store->getText("redKey") == "true", "the player's progress is not there for this run");

        fs::remove(save + "/filler");
        store->flush(true);
        CHILD_CHECK(news.size() == 2 && news[1].kind == StoreNews::SavingAgain,
                    "saving did not resume: " + news.back().log);
        store.reset();
        SqliteStoreBackend again(save + "/settings.db");
        StoreReport report;
        StoreMap want = kSaved;
        want["carKey"] = text("true");
        want["wheels_count"] = integer(3);
        CHILD_CHECK(again.loadAll(report) == want, "the file does not hold the old save and the new changes");
        CHILD_CHECK(report.log.empty() && report.unsaved.empty(), "reopening reported: " + report.log);
        return {};
    };
    ChildResult r = runChild(prepare, body);
    if (r.code == kSkip) GTEST_SKIP() << r.message;
    EXPECT_EQ(r.code, 0) << r.message;
}

// A save that a run under sudo left owned by root, opened by the player's own user.
struct RootOwnedCase {
    const char* name;
    bool wholeFile; // the database itself is root's; otherwise only its -wal and -shm are
};

void PrintTo(const RootOwnedCase& c, std::ostream* out) { *out << c.name; }

class SqliteStoreBackendRootOwned : public testing::TestWithParam<RootOwnedCase> {};

TEST_P(SqliteStoreBackendRootOwned, LeavesTheFilesAndSaysProgressCannotBeSaved) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to leave files owned by another user";
    constexpr uid_t kPlayer = 65534; // nobody
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755); // the player may walk to their folder
    const std::string save = dir.file("save");
    fs::create_directory(save);
    {
        SettingsStore store(openSqliteStore(save), failOnNews);
        writeSave(store, kSaved);
        store.flush();
    }
    {
        // A root run killed before it folded its journal back: its last batch is only in -wal.
        RawDb raw(save + "/settings.db", true);
        raw.exec("INSERT INTO settings VALUES('lighter', 'text', 'true')");
    }
    ::chown(save.c_str(), kPlayer, kPlayer);
    if (!GetParam().wholeFile) ::chown((save + "/settings.db").c_str(), kPlayer, kPlayer);
    const std::string db = readBytes(save + "/settings.db");
    const std::string wal = readBytes(save + "/settings.db-wal");

    auto prepare = [&]() -> std::string {
        if (::setgid(kPlayer) != 0 || ::setuid(kPlayer) != 0)
            return std::string("cannot become nobody: ") + std::strerror(errno);
        return {};
    };
    auto body = [&]() -> std::string {
        std::vector<StoreNews> news;
        SettingsStore store(openSqliteStore(save), [&](const StoreNews& n) { news.push_back(n); });
        store.setText("carKey", "true");
        store.flush(true);
        CHILD_CHECK(news.size() == 1 && news[0].kind == StoreNews::Unsaved,
                    "expected one 'cannot be saved', got " + std::to_string(news.size()) +
                        " reports: " + (news.empty() ? "" : news[0].log));
        CHILD_CHECK(news[0].reason.find("permission") != std::string::npos, "reason: " + news[0].reason);
        CHILD_CHECK(store.getText("carKey") == "true", "the game lost its change");
        return {};
    };
    ChildResult r = runChild(prepare, body);
    if (r.code == kSkip) GTEST_SKIP() << r.message;
    EXPECT_EQ(r.code, 0) << r.message;
    EXPECT_TRUE(damagedFiles(save).empty()) << "the player's save was moved aside";
    EXPECT_TRUE(holdsBytes(save + "/settings.db", db));
    EXPECT_TRUE(holdsBytes(save + "/settings.db-wal", wal));
}

const RootOwnedCase kRootOwned[] = {{"WholeFile", true}, {"JournalOnly", false}};

INSTANTIATE_TEST_SUITE_P(Saves, SqliteStoreBackendRootOwned, testing::ValuesIn(kRootOwned),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gk
