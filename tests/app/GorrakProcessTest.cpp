// Runs the real executable: exit codes and messages of bad input, and a store that survives
// the process being killed.

#include "engine/SettingsStore.h"
#include "platform/store_sqlite/SqliteStoreBackend.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using gk::test::slurp;

// The game with `args`, its output in files; the pid, or -1.
pid_t spawn(std::vector<std::string> args, const fs::path& out, const fs::path& err) {
    // The list is taken by value, so putting the program's path in front as its own first argument
    // leaves the caller's list as it was.
    args.insert(args.begin(), GORRAK_EXE);
    return gk::test::start(args, {out, err});
}

// GoogleTest builds a new fixture object for each test, so each one works in its own fresh folder.
// Scripts, saves and captured output go below it, and the destructor removes the lot even when an
// assertion has failed.
class Gorrak : public ::testing::Test {
protected:
    fs::path dir = gk::test::freshDir("gorrak-app");
    ~Gorrak() override { fs::remove_all(dir); }

    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is handed out. Each call writes the same test.scn: a path kept from an
    // earlier call then names the newer text.
    fs::path script(const std::string& text) {
        fs::path p = dir / "test.scn";
        std::ofstream(p) << text;
        return p;
    }

    // Waits for the game to end, so it suits only runs that finish by themselves; a test that has
    // to kill the game or set a deadline starts it through a pid instead.
    gk::test::Ran run(std::vector<std::string> args, char** env = environ) {
        args.insert(args.begin(), GORRAK_EXE);
        gk::test::Ran r = gk::test::run(args, dir, env);
        // A function that returns a value cannot use ASSERT_, which returns nothing. The run is
        // therefore handed back even with code -1, and the caller's own checks fail after this
        // one.
        EXPECT_NE(r.code, -1) << "the game did not start or did not exit";
        return r;
    }
};

// Counts newline characters, not pieces of text: a message without a final newline counts as 0, so
// a check for exactly one line also demands that the line is ended.
int lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// The files of a folder with their sizes and times, to see that nothing was written there.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> filesIn(const fs::path& folder) {
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> out;
    // With an error code the iterator does not throw for a folder that does not exist but starts
    // at its end, so such a folder gives an empty map, the same as an empty one.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        out[e.path().filename().string()] = {e.file_size(), e.last_write_time()};
    return out;
}

} // namespace

TEST_F(Gorrak, AnInstallOpensTheVillageFromTheBakesItShipsWith) {
    fs::path data = dir / "share" / "gorrak";
    fs::create_directories(data);
    // The navigation folder is left out so that the bakes compared below are made by this
    // executable in this run, not copied from the source data.
    for (const auto& e : fs::directory_iterator(GORRAK_DATA))
        if (e.path().filename() != "navigation")
            fs::copy(e.path(), data / e.path().filename(), fs::copy_options::recursive);
    gk::test::Ran baked = run({"--data", data.string(), "--bake-navigation", (data / "navigation").string()});
    ASSERT_EQ(baked.code, 0) << baked.err;
    EXPECT_NE(baked.out.find("navigation: SampleScene: SampleScene-"), std::string::npos) << baked.out;
    // This snapshot is taken between baking and playing, and both later comparisons use it. Maps
    // are equal only if names, sizes and write times agree, so a file rewritten with the same
    // bytes still shows by its newer time.
    auto shipped = filesIn(data / "navigation");
    EXPECT_GE(shipped.size(), 4u) << "the village as it loads and after its first frame, under both its names";

    // Nothing is built and nothing written beside the game: it could all be read only.
    gk::test::Ran played =
        run({"--headless", "--verbose", "--data", data.string(), "--save", (dir / "save").string(), "--script",
             script("start SampleScene\nframes 3\nexpect scene SampleScene\n").string()});
    ASSERT_EQ(played.code, 0) << played.err;
    EXPECT_EQ(played.err.find("navigation:"), std::string::npos) << played.err;
    // Holds both when the folder was never made and when it is there but empty.
    EXPECT_TRUE(filesIn(dir / "save" / "navigation").empty());
    EXPECT_EQ(filesIn(data / "navigation"), shipped);

    gk::test::Ran again = run({"--data", data.string(), "--bake-navigation", (data / "navigation").string()});
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(filesIn(data / "navigation"), shipped) << "an unchanged scene keeps its bake";
}

TEST_F(Gorrak, BakingIntoAFolderThatCannotBeMadeFailsWithOneLine) {
    // A regular file in the middle of the path stops the folder from being made whoever runs the
    // test, whereas permission bits would not stop root.
    std::ofstream(dir / "blocked") << "a file where the folder should be";
    gk::test::Ran r = run({"--bake-navigation", (dir / "blocked" / "navigation").string()});
    // Options that are refused exit with 2; here the option is well formed and the work itself
    // fails, which is 1.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("cannot make the bake folder"), std::string::npos) << r.err;
}

TEST_F(Gorrak, BadOptionsGiveOneLineAndExitTwo) {
    // Only the exit code and the single line are checked here, not the wording. The next test
    // pairs each case with the text it must print.
    const std::vector<std::vector<std::string>> cases = {
        {"--frobnicate"},
        {"--headless"},
        {"--headless", "--script", (dir / "missing.scn").string()},
        {"--headless", "--script", "x", "--dt", "0"},
        {"--headless", "--script", "x", "--size", "12x"},
        {"--headless", "--script", "x", "--seed", "-4"},
        {"--headless", "--window", "--script", "x"},
        {"--headless", "--script", "x", "--milestone-shots", "shots"},
        {"--bake-navigation", "x", "--headless", "--script", "y"},
    };
    for (const auto& args : cases) {
        gk::test::Ran r = run(args);
        EXPECT_EQ(r.code, 2) << args[0] << " " << (args.size() > 1 ? args.back() : "");
        EXPECT_EQ(lines(r.err), 1) << r.err;
    }
}

// Options that used to mean something else than they say, or hang: an empty folder was the
// default one, a frame time near zero never reached "seconds 1", /dev/zero or a FIFO as the
// script was read or waited on for ever, and 16384 x 16384 took gigabytes. Each is one line and
// exit 2 now, within seconds.
TEST_F(Gorrak, OptionsThatMisleadOrHangGiveOneLineAndExitTwo) {
    fs::path fifo = dir / "script.fifo";
    // Opening a FIFO for reading blocks until somebody opens it for writing, and nobody does here,
    // so a game that simply opened its script would never return.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A valid script, so that in the rows using it the option under test is the only thing to
    // complain about. It is written once, before the table, and must not be replaced while the
    // loop runs.
    const std::string oneSecond = script("seconds 1\n").string();
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The last rows separate two limits on size. 8192x8192 keeps each side within 8192 but has
    // 67,108,864 pixels, over the 33,177,600 of 7680x4320; 9000x100 has only 900,000 pixels but
    // one side is too long. Likewise 0.00009 lies just below the smallest frame time of 0.0001.
    const std::vector<Case> cases = {
        {{"--save", ""}, "--save needs a value"},
        {{"--headless", "--script", oneSecond, "--save", ""}, "--save needs a value"},
        {{"--data", ""}, "--data needs a value"},
        {{"--bake-navigation", ""}, "--bake-navigation needs a value"},
        {{"--headless", "--script", ""}, "--script needs a value"},
        {{"--headless", "--script", oneSecond, "--dt", "1e-37"}, "0.0001 to 1"},
        {{"--headless", "--script", oneSecond, "--dt", "0.00009"}, "0.0001 to 1"},
        {{"--headless", "--script", "/dev/zero"}, "not a regular file"},
        {{"--window", "--script", "/dev/zero"}, "not a regular file"},
        {{"--headless", "--script", fifo.string()}, "is a FIFO"},
        {{"--headless", "--script", oneSecond, "--size", "16384x16384"}, "7680x4320"},
        {{"--headless", "--script", oneSecond, "--size", "8192x8192"}, "7680x4320"},
        {{"--headless", "--script", oneSecond, "--size", "9000x100"}, "8192"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), GORRAK_EXE);
        // Started without waiting, because a hang is one of the faults looked for: the test needs
        // the pid to give up after its deadline.
        pid_t pid = gk::test::start(args, {dir / "out.txt", dir / "err.txt"});
        ASSERT_GT(pid, 0);
        int status = 0;
        // With WNOHANG waitpid returns 0 while the game runs and the pid once it has ended. That
        // successful call also reaps the process and fills in the status, so it must not be waited
        // for again.
        bool ended = gk::test::waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(10));
        // The game is killed and reaped before any assertion can leave the test, so no process
        // stays behind writing into a folder that the fixture is about to remove.
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        std::string err = slurp(dir / "err.txt");
        std::string shown = c.args[0] + " " + c.args.back();
        ASSERT_TRUE(ended) << shown << ": still running after 10 s";
        // WEXITSTATUS means something only after a normal exit, so WIFEXITED comes first; a crash
        // by a signal is then a failure and not a random exit code.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << shown << "\n" << err;
        EXPECT_EQ(lines(err), 1) << shown << "\n" << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << shown << "\n" << err;
    }
    // The limits are in the help, and the smallest accepted values still run.
    gk::test::Ran help = run({"--help"});
    for (const char* limit : {"0.0001 to 1", "8192", "7680x4320", "never empty", "16 MiB"})
        EXPECT_NE(help.out.find(limit), std::string::npos) << limit;
    // Reuses test.scn, which is fine now that the table above is done with it. The shortest frame
    // time is paired with the largest picture, so both limits are shown to be inclusive.
    gk::test::Ran smallest =
        run({"--headless", "--script", script("frames 3\n").string(), "--dt", "0.0001", "--size", "7680x4320"});
    EXPECT_EQ(smallest.code, 0) << smallest.err;
}

// Each of these would pass while testing nothing.
TEST_F(Gorrak, AFolderOrAScriptWithoutCommandsIsNoScenario) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {dir.string(), "is a folder"},
        {script("").string(), "no commands"},
        {script("# only a comment\n\n   \n").string(), "no commands"},
    };
    for (const auto& [path, says] : cases) {
        for (const char* mode : {"--headless", "--window"}) { // a window is not even opened
            gk::test::Ran r = run({mode, "--script", path});
            EXPECT_EQ(r.code, 2) << mode << " " << path << "\n" << r.err;
            EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
            EXPECT_EQ(lines(r.err), 1) << r.err;
        }
    }
}

TEST_F(Gorrak, UnknownCommandIsRefusedBeforeAnythingRuns) {
    gk::test::Ran r = run({"--headless", "--script", script("frames 1\njump around\n").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("jump"), std::string::npos) << r.err;
}

TEST_F(Gorrak, FailedExpectationNamesTheLineAndWhatWasFound) {
    gk::test::Ran r = run({"--headless", "--script", script("# intro\nframes 1\nexpect scene Menu\n").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("line 3: expected scene Menu, found Intro"), std::string::npos) << r.err;
}

TEST_F(Gorrak, PassingScenarioExitsZeroAndDumpsState) {
    gk::test::Ran r = run({"--headless", "--script", script("start Menu\nframes 2\ndump\n").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"scene\": \"Menu\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"DoorScript.doorKey\": false"), std::string::npos) << r.out;
}

TEST_F(Gorrak, DumpEscapesStoreTextThatIsNotUtf8) {
    // The byte ff occurs nowhere in UTF-8, and c3 opens a two-byte character that is never
    // finished, so both need escaping. In the second entry c3 is followed by b6, which makes a
    // complete character.
    gk::test::Ran r =
        run({"--headless", "--script",
             script("store text \"bad\xff\" \"half \xc3\"\nstore text ok \"sch\xc3\xb6n\"\ndump\n").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    // In this raw string both backslashes are literal: the dump holds an escaped backslash, which
    // a JSON reader turns back into the four characters \xff.
    EXPECT_NE(r.out.find(R"("bad\\xff": "half \\xc3")"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"ok\": \"sch\xc3\xb6n\""), std::string::npos) << "valid text stays as it is: " << r.out;
}

TEST_F(Gorrak, MalformedSceneFileIsOneLoadErrorNamingFileObjectAndField) {
    // The data is copied whole and only one file replaced, so the rest of the game loads as usual
    // and the shipped folder is not touched.
    fs::path data = dir / "data";
    fs::copy(GORRAK_DATA, data, fs::copy_options::recursive);
    // The JSON itself is well formed; the fault is a reference to "ghost", an id that no object in
    // the file has. That is why the message can name the object and the field.
    std::ofstream(data / "Menu.json")
        << R"({"objects": [{"id": "menu", "components": [{"type": "SaveMenuSystem", "newGameButton": "ghost"}]}]})";
    gk::test::Ran r =
        run({"--headless", "--data", data.string(), "--script", script("start Menu\nframes 1\n").string()});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("Menu.json: object \"menu\": field \"newGameButton\""), std::string::npos) << r.err;
    EXPECT_EQ(lines(r.err), 1) << r.err;
}

TEST_F(Gorrak, DamagedSaveIsMovedAsideAndTheGameStartsEmpty) {
    fs::path save = dir / "save";
    fs::create_directories(save);
    // A real SQLite file starts with a fixed header, which this text lacks, so it cannot be opened
    // as a database.
    std::ofstream(save / "settings.db") << "this is not a database at all, just words";
    gk::test::Ran r =
        run({"--headless", "--save", save.string(), "--script",
             script("expect log \"damaged\"\nexpect storeint played 0\nframes 1\nexpect scene Intro\n").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    int moved = 0;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix; what follows the last dash is left open.
    for (const auto& e : fs::directory_iterator(save))
        if (e.path().filename().string().rfind("settings.db.damaged-", 0) == 0) {
            ++moved;
            // The player's file has to be kept byte for byte under its new name, not emptied or
            // repaired.
            EXPECT_EQ(slurp(e.path()), "this is not a database at all, just words");
        }
    EXPECT_EQ(moved, 1);
}

TEST_F(Gorrak, StoreSurvivesSigkillAfterACompletedFrame) {
    fs::path save = dir / "save";
    // The intro's trigger writes "played" inside a frame; then the game runs on until killed.
    fs::path s = script("store text Music no\nframes 2\nteleport player to trigger\nframes 3\nseconds 3600\n");
    // The script's last command asks for an hour of game time, so the game is meant to be still
    // running when the signal comes.
    pid_t pid = spawn({"--headless", "--save", save.string(), "--script", s.string()}, dir / "o", dir / "e");
    ASSERT_GT(pid, 0);
    // Read the file the way another program would, read-only, until the frame's write is there.
    bool written = false;
    for (int i = 0; i < 2000 && !written; ++i) { // up to 20 s on a slow, busy machine
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        written = gk::test::storedInt(save / "settings.db", "played") == 1;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Had the game ended by itself, the status would show a normal exit and the test would prove
    // nothing about being killed. Both assertions wait until the process is reaped, so a failure
    // leaves nothing running.
    ASSERT_TRUE(WIFSIGNALED(status)) << slurp(dir / "e");
    ASSERT_TRUE(written) << slurp(dir / "e");
    // Opened only after the process is gone, and through the game's own backend, so this goes the
    // way the next start would. An empty report means that loading had nothing to complain about.
    auto backend = gk::openSqliteStore(save.string());
    gk::StoreReport report;
    gk::StoreMap m = backend->loadAll(report);
    EXPECT_TRUE(report.log.empty()) << report.log;
    EXPECT_EQ(m["played"].integer, 1);
    // Set by the script before its first frame, where "played" was written during one, so both
    // kinds of write have to outlive the kill.
    EXPECT_EQ(m["Music"].text, "no");
    for (const auto& e : fs::directory_iterator(save))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
}

TEST_F(Gorrak, AnalyticsEventsAreAppendedAsJsonLinesToTheSaveFolder) {
    fs::path save = dir / "save";
    gk::test::Ran r =
        run({"--headless", "--save", save.string(), "--script",
             script("start Menu\nframes 1\npress multiplayer\npress multiplayer\npress play\n").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(save / "analytics.jsonl");
    std::vector<std::string> events;
    for (std::string line; std::getline(in, line);) events.push_back(line);
    // Three presses give three lines: the second press of the same button is an event of its own
    // and is not merged with the first.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_NE(events[0].find("\"event\":\"Multiplayer\""), std::string::npos) << events[0];
    EXPECT_NE(events[2].find("\"event\":\"StartGame\""), std::string::npos) << events[2];
    // Masks out the one bit that lets other accounts read the file; the remaining permissions are
    // not checked.
    EXPECT_EQ(fs::status(save / "analytics.jsonl").permissions() & fs::perms::others_read, fs::perms::none);
}

TEST_F(Gorrak, WithoutADisplaySaysHowToRunAndExitsNonZero) {
    // The environment of a machine with no display at all.
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        // SDL_VIDEODRIVER goes too, as it could choose a driver that needs no display. The names
        // are matched with their equals sign, so a longer name that merely begins the same is
        // kept.
        if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 || v.rfind("SDL_VIDEODRIVER=", 0) == 0)
            continue;
        vars.push_back(v);
    }
    vars.push_back("HOME=" + dir.string());
    std::vector<char*> env;
    // These pointers lead into the strings of vars, so they are taken only once that list is
    // complete: a later push_back could move the strings. The list must also live until the run is
    // over.
    for (auto& v : vars) env.push_back(v.data());
    // The end of an environment block is marked by a null pointer; without it the reader would run
    // past the array.
    env.push_back(nullptr);
    gk::test::Ran r = run({}, env.data());
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.err;
}
