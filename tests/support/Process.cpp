/*
 * Starts programs with their output sent to files, waits for them, and reads back what they wrote
 * or one number they stored in SQLite. Both run helpers take the same path: start gives a pid,
 * finish waits on it, and slurp reads the files once the process has ended. A failed start travels
 * through finish as -1, so it ends up in the result's code.
 */
#include "tests/support/Process.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

namespace gk::test {

fs::path freshDir(const std::string& prefix) {
    std::random_device rd;
    fs::path p = fs::temp_directory_path() / (prefix + "-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(p);
    return p;
}

std::string slurp(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

pid_t start(const std::vector<std::string>& args, const Output& to, char** env) {
    if (args.empty()) return -1;
    int flags = O_WRONLY | O_CREAT | (to.append ? O_APPEND : O_TRUNC);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, to.out.c_str(), flags, 0600);
    // Descriptor 2 copies the already opened 1, so this must follow the first open. Both streams
    // then share one file offset; two separate opens without append would overwrite each other's
    // text.
    if (to.err.empty() || to.err == to.out) posix_spawn_file_actions_adddup2(&files, 1, 2);
    else posix_spawn_file_actions_addopen(&files, 2, to.err.c_str(), flags, 0600);
    // argv needs writable char pointers. They point into these strings, so the copy must stay
    // unchanged until the spawn returns.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), env);
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
}

int finish(pid_t pid) {
    // Catches the -1 of a failed start; waitpid would take -1 to mean any child.
    if (pid <= 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Ran run(const std::vector<std::string>& args, const fs::path& dir, char** env) {
    Output to{dir / "out.txt", dir / "err.txt"};
    Ran r;
    r.code = finish(start(args, to, env));
    r.out = slurp(to.out);
    r.err = slurp(to.err);
    return r;
}

Ran runWindowScript(const std::string& exe, const fs::path& dir, const std::string& name, const std::string& script,
                    const std::vector<std::string>& extra) {
    fs::path file = dir / (name + ".scn");
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the program starts.
    std::ofstream(file) << script;
    std::vector<std::string> args = {exe, "--window"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"--script", file.string()});
    fs::path log = dir / (name + ".log");
    Ran r;
    r.code = finish(start(args, Output{log, {}}));
    r.out = slurp(log);
    return r;
}

long long storedInt(const fs::path& settingsDb, const std::string& key) {
    sqlite3* db = nullptr;
    long long value = -1;
    if (sqlite3_open_v2(settingsDb.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int64(st, 0);
        }
        // Must come before the close, which refuses while a statement is open. A null statement
        // from a failed prepare is fine here.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One last check after the deadline, so a zero timeout still tests the condition once.
    return done();
}

} // namespace gk::test
