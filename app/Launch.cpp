#include "app/Launch.h"

#include "engine/Math.h"
#include "engine/NavWorld.h"
#include "engine/Registry.h"
#include "platform/local/DesktopSystem.h"
#include "platform/local/LocalAds.h"
#include "platform/local/LocalAnalytics.h"
#include "platform/local/Notices.h"
#include "platform/nav_recast/RecastNav.h"
#include "platform/physics_bullet/BulletPhysics.h"
#include "platform/store_sqlite/SqliteStoreBackend.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <unistd.h>

namespace gk {

std::string defaultDataDir() {
    char buf[PATH_MAX];
#ifdef __EMSCRIPTEN__
    // Under node the program is a script that cannot find itself: its launcher says where the
    // data is.
    (void)buf;
    const char* dir = std::getenv("GORRAK_DATA_DIR");
    return dir && *dir ? dir : "data";
#endif
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "data";
    buf[n] = '\0';
    std::filesystem::path exe(buf);
    std::filesystem::path beside = exe.parent_path() / "data";
    if (std::filesystem::exists(beside / "build.json")) return beside.string();
    return (exe.parent_path().parent_path() / "share" / "gorrak").string();
}

std::string defaultSaveDir(std::string* note) {
    auto absolute = [](const char* name) {
        const char* value = std::getenv(name);
        return value && value[0] == '/' ? std::string(value) : std::string();
    };
    auto tell = [note](const std::string& text) {
        if (note) *note = text;
    };
    if (std::string xdg = absolute("XDG_DATA_HOME"); !xdg.empty()) return xdg + "/gorrak";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) tell("XDG_DATA_HOME is not an absolute path; ignored");
    if (std::string home = absolute("HOME"); !home.empty()) return home + "/.local/share/gorrak";
    tell("there is no home folder to keep it in (HOME is not set to a folder)");
    return {};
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
    // The data folder's bakes come with the game (the build bakes its scenes); what they lack
    // (a village whose rocks are gone) is baked into the save folder, which can be written where
    // an installed data folder cannot. Without a save folder the data folder keeps them, as a
    // build tree's can. Bakes are named by the geometry's hash, so nothing stale is ever read.
    setup.navShippedDir = (std::filesystem::path(dataDir) / "navigation").string();
    setup.navCacheDir =
        saveDir.empty() ? setup.navShippedDir : (std::filesystem::path(saveDir) / "navigation").string();
    setup.audio = std::move(audio);
    auto engine = std::make_unique<Engine>(std::move(setup));
    Log* log = &engine->log();
    setBulletWarningSink([log](std::string_view warning) { log->warning("physics: " + std::string(warning)); });
    engine->analytics().setBackend(std::make_unique<LocalAnalytics>(saveDir, engine->log()));
    engine->setNotices(std::make_unique<ScreenNotices>(*engine, !headless));
#ifndef __EMSCRIPTEN__
    // The browser's program sets its own (platform/web); under node URLs are only logged.
    engine->setSystem(std::make_unique<DesktopSystem>(engine->log()));
#endif
    engine->setAds(std::make_unique<LocalAds>(*engine));
    Registry::get().resetShared();
    if (!engine->loadBuildList(error)) return nullptr;
    return engine;
}

namespace {

// The bake the scene's last mesh came from or went to, when it is in `folder`.
bool bakedInto(const NavWorld& nav, const std::filesystem::path& folder) {
    std::error_code ec;
    return !nav.lastBakeFile().empty() && std::filesystem::equivalent(nav.lastBakeFile().parent_path(), folder, ec);
}

} // namespace

bool bakeNavigation(const std::string& dataDir, const std::string& folder, std::ostream& out, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return error = "cannot make the bake folder " + folder + ": " + ec.message(), false;
    auto engine = createEngine(dataDir, "", true, nullptr, error);
    if (!engine) return false;
    NavWorld& nav = engine->nav();
    // Straight into the folder: a bake already there for the same geometry is kept as it is.
    nav.setShippedFolder({});
    nav.setCacheFolder(folder);
    for (int i = 0; i < static_cast<int>(engine->buildList().size()); ++i) {
        const std::string& name = engine->buildList()[static_cast<size_t>(i)].name;
        if (!engine->openScene(i, error)) return error = "cannot open " + name + ": " + error, false;
        bool walkable = nav.ready();
        if (walkable && !bakedInto(nav, folder))
            return error = "cannot write the bake of " + name + " into " + folder, false;
        std::string atLoad = walkable ? nav.lastBakeFile().filename().string() : "nothing walkable";
        engine->frame(1.0f / 60.0f);
        if (nav.ready() && !bakedInto(nav, folder))
            return error = "cannot write the bake of " + name + " into " + folder, false;
        std::string afterStart = nav.ready() ? nav.lastBakeFile().filename().string() : "nothing walkable";
        out << "navigation: " << name << ": " << atLoad;
        if (afterStart != atLoad) out << ", after its first frame " << afterStart;
        out << "\n";
    }
    return true;
}

} // namespace gk
