// gorrak: plays in a window, or runs a scenario headless or in a window.

#include "app/Launch.h"
#include "app/Options.h"
#include "app/Scenario.h"
#include "app/Window.h"
#include "engine/Math.h"
#include "platform/sdl/RecordedAudio.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Returns the code it is given, so a caller can report and leave in one statement; 2 is the
// default, for bad options, scenarios or data.
int fail(const std::string& message, int code = 2) {
    std::cerr << "gorrak: " << message << "\n";
    return code;
}

// Reads the log from its end, so the newest error prints first. Lines of other levels are skipped
// without counting towards the ten.
void printErrors(gk::Log& log) {
    int shown = 0;
    for (auto it = log.lines().rbegin(); it != log.lines().rend() && shown < 10; ++it) {
        if (it->level != gk::LogLevel::Error) continue;
        std::cerr << "  log error: " << it->text << "\n";
        ++shown;
    }
}

int runHeadless(const gk::Options& o, const std::string& dataDir) {
    std::string error;
    std::vector<gk::ScenarioLine> lines;
    // The scenario is parsed before the engine is built, so a bad script ends the run early with
    // code 2.
    if (!gk::loadScenario(o.script, lines, error)) return fail(error);
    std::unique_ptr<gk::AudioBackend> sound;
    // Without a recording path `sound` stays null, and the engine is created with no audio
    // backend.
    if (!o.recordSound.empty() && !(sound = gk::openRecordedAudio(o.recordSound, error))) return fail(error);
    auto engine = gk::createEngine(dataDir, o.saveDir, true, std::move(sound), error,
                                   o.verbose ? gk::stderrEcho(gk::LogLevel::Info) : gk::LogEcho{});
    if (!engine) return fail(error);
    if (o.seed) gk::Random::seed(*o.seed);
    // No window exists here to report its pixel size, so the size from the options is used.
    engine->input().setScreenSize(gk::vec2(o.width, o.height));
    gk::ScenarioRunner runner(*engine, o.dt, std::cout);
    std::string failure;
    gk::ScenarioResult result = runner.run(lines, failure);
    if (result == gk::ScenarioResult::Passed) return 0;
    std::cerr << o.script << ": " << failure << "\n";
    if (result == gk::ScenarioResult::Failed) printErrors(engine->log());
    // The enumerator's number becomes the exit code, so renumbering ScenarioResult changes what
    // calling scripts see.
    return static_cast<int>(result);
}

} // namespace

int main(int argc, char** argv) {
    gk::Options o;
    std::string error;
    if (!gk::parseOptions(argc, argv, o, error)) return fail(error);
    if (o.help) {
        std::cout << gk::usage();
        return 0;
    }
    std::string dataDir = o.dataDir.empty() ? gk::defaultDataDir() : o.dataDir;
    if (!std::filesystem::exists(std::filesystem::path(dataDir) / "build.json"))
        return fail("no game data in " + dataDir + " (build.json missing); pass --data DIR");
    // Baking ends the program before either run mode starts; its failure gives 1, not the default
    // 2.
    if (!o.bakeNavigation.empty()) {
        if (!gk::bakeNavigation(dataDir, o.bakeNavigation, std::cout, error)) return fail(error, 1);
        return 0;
    }
    if (o.headless) return runHeadless(o, dataDir);
    return gk::runWindow(o, dataDir);
}
