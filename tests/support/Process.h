#pragma once
// The game as another program: started with its output in files, waited for, and its save read
// as a player's other tools would. Shared by the tests that run the executable.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h> // environ

namespace gk::test {

namespace fs = std::filesystem;

// A new folder under the system's temporary one, named PREFIX- and a random number.
fs::path freshDir(const std::string& prefix);
// The whole file, empty when it cannot be read.
std::string slurp(const fs::path& file);

// Where a started program writes: stdout and stderr to their files (the same file for both is
// allowed), appended to or written anew.
struct Output {
    fs::path out;        // stdout
    fs::path err;        // stderr; empty: into the stdout file
    bool append = false; // keep what the files hold; default: write them anew
};

// Starts `args` (the program first, looked up in PATH); the pid, or -1 when it cannot start.
pid_t start(const std::vector<std::string>& args, const Output& to, char** env = environ);
// Waits for the process to end: its exit code, or -1 when a signal ended it.
int finish(pid_t pid);

struct Ran {
    int code = -1;   // the exit code, -1 for a signal or no start
    std::string out; // what it wrote to stdout (with stderr, when they shared a file)
    std::string err; // what it wrote to stderr
};
// Runs `args` to their end with stdout and stderr in `dir`/out.txt and `dir`/err.txt.
Ran run(const std::vector<std::string>& args, const fs::path& dir, char** env = environ);
// Writes `script` to `dir`/NAME.scn and runs it with `exe` --window, with `extra` options
// before --script; `out` of the result holds stdout and stderr together, as a player sees them.
Ran runWindowScript(const std::string& exe, const fs::path& dir, const std::string& name, const std::string& script,
                    const std::vector<std::string>& extra = {});

// An integer of the save's settings, read-only as another program would; -1 while absent.
long long storedInt(const fs::path& settingsDb, const std::string& key);
// Polls `done` every 50 ms until it holds or `timeout` has passed; whether it held.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout);

} // namespace gk::test
