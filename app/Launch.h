#pragma once
// Building the engine for a run: data and save folders, and the platform services wired in.

#include "app/Options.h"
#include "engine/Engine.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace gk {

// The folder of scenes beside the executable (the build's or the installed one).
std::string defaultDataDir();
// $XDG_DATA_HOME/gorrak, or $HOME/.local/share/gorrak; each only when it is an absolute path (a
// relative one would put the save wherever the game was started from). "" when there is no home,
// and `note`, when given, says why in a player's words; it also tells of an XDG_DATA_HOME ignored.
std::string defaultSaveDir(std::string* note = nullptr);

// Where log lines go as they are written, from the engine's first line on.
struct LogEcho {
    LogLevel level = LogLevel::Warning;       // lines at or above it are echoed
    std::function<void(const LogLine&)> sink; // empty: nothing is echoed
};

// Log lines on stderr as "level: text".
LogEcho stderrEcho(LogLevel level);

// An engine with the store in `saveDir` (memory only when empty), Bullet physics, Recast
// navigation, local analytics and notices. Null with `error` when the build list is unreadable.
// `store`, when given, is used in place of the save folder's (a test's wrapper around it).
std::unique_ptr<Engine> createEngine(const std::string& dataDir, const std::string& saveDir, bool headless,
                                     std::unique_ptr<AudioBackend> audio, std::string& error, LogEcho echo = {},
                                     std::unique_ptr<StoreBackend> store = nullptr);

// Opens every scene of the build list headless, as a new game finds it, and bakes its navigation
// mesh into `folder`, both as it loads and after its first frame (what its components hide as they
// start is left out then). One line per scene on `out`; false with `error` at the first scene
// that cannot be opened or baked.
bool bakeNavigation(const std::string& dataDir, const std::string& folder, std::ostream& out, std::string& error);

} // namespace gk
