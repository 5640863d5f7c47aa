#include "app/Launch.h"

#include "engine/Math.h"
#include "engine/Registry.h"
#include "platform/local/DesktopSystem.h"
#include "platform/local/LocalAnalytics.h"
#include "platform/local/Notices.h"
#include "platform/nav_recast/RecastNav.h"
#include "platform/physics_bullet/BulletPhysics.h"
#include "platform/store_sqlite/SqliteStoreBackend.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace gk {

std::string defaultDataDir() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "data";
    buf[n] = '\0';
    std::filesystem::path exe(buf);
    std::filesystem::path beside = exe.parent_path() / "data";
    if (std::filesystem::exists(beside / "build.json")) return beside.string();
    return (exe.parent_path().parent_path() / "share" / "gorrak").string();
}

std::string defaultSaveDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/gorrak";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/gorrak";
    return "gorrak-save";
}

LogEcho stderrEcho(LogLevel level) {
    return LogEcho{level, [](const LogLine& l) { std::cerr << Log::levelName(l.level) << ": " << l.text << "\n"; }};
}

std::unique_ptr<Engine> createEngine(const std::string& dataDir, const std::string& saveDir, bool headless,
                                     std::unique_ptr<AudioBackend> audio, std::string& error, LogEcho echo,
                                     std::unique_ptr<StoreBackend> store) {
    EngineSetup setup;
    setup.dataDir = dataDir;
    setup.headless = headless;
    setup.echo = std::move(echo.sink);
    setup.echoLevel = echo.level;
    if (store) setup.store = std::move(store);
    else if (!saveDir.empty()) setup.store = openSqliteStore(saveDir);
    setup.physics = createBulletPhysics();
    setup.nav = createRecastNav();
    // Bakes are named by the geometry's hash, so any data folder may share the build's.
    setup.navCacheDir = (std::filesystem::path(dataDir) / "navigation").string();
    setup.audio = std::move(audio);
    auto engine = std::make_unique<Engine>(std::move(setup));
    Log* log = &engine->log();
    setBulletWarningSink([log](std::string_view warning) { log->warning("physics: " + std::string(warning)); });
    engine->analytics().setBackend(std::make_unique<LocalAnalytics>(saveDir, engine->log()));
    engine->setNotices(std::make_unique<ScreenNotices>(*engine, !headless));
    engine->setSystem(std::make_unique<DesktopSystem>(engine->log()));
    Registry::get().resetShared();
    if (!engine->loadBuildList(error)) return nullptr;
    return engine;
}

} // namespace gk
