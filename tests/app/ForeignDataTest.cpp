// The real game on a copy of its data folder in which something foreign stands where it reads:
// a folder, a FIFO, a forged or huge bake, a prefab chain thousands deep, a path out of the
// folder, a name the game looks up twice, a missing prefab. Each used to abort, hang, crash, read
// outside the folder or pick silently; each is one clear error (or a warning and a rebuild) now.

#include "tests/support/ForgedBake.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using gk::test::slurp;

// Opens the file truncated and in binary mode, so the bytes land exactly as given. The temporary
// stream closes at the end of the statement, so the file is complete before the next step reads or
// resizes it. The parent folder must already exist, because ofstream creates only the file.
void writeFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Puts `object` (one JSON object) first in the village's object list.
void addToVillage(const fs::path& data, const std::string& object) {
    std::string village = slurp(data / "Village.json");
    // A missing "objects" makes the inner find return npos, and a search starting at npos finds
    // nothing either, so the one check below covers both lookups.
    const std::size_t list = village.find('[', village.find("\"objects\""));
    ASSERT_NE(list, std::string::npos);
    // The trailing comma relies on the list already holding at least one object; in an empty list
    // it would leave invalid JSON.
    village.insert(list + 1, "\n    " + object + ",");
    writeFile(data / "Village.json", village);
}

// Replaces each of the village's shipped bakes with what `place` puts there.
void replaceVillageBakes(const fs::path& data, const std::function<void(const fs::path&, const std::string&)>& place) {
    // Counts the bakes found, so that a data folder without any fails here instead of running a
    // case that changed nothing.
    int replaced = 0;
    for (const auto& e : fs::directory_iterator(data / "navigation")) {
        const std::string name = e.path().filename().string();
        // rfind with position 0 can match only at the start of the name, so this is a prefix test:
        // bakes of other scenes stay as they are.
        if (name.rfind("SampleScene-", 0) != 0) continue;
        // The bytes are read before the removal because some cases write back an altered copy of
        // them. The removal itself is needed since neither a folder nor a FIFO can be created at a
        // path that is still taken.
        const std::string bake = slurp(e.path());
        fs::remove(e.path());
        place(e.path(), bake);
        ++replaced;
    }
    ASSERT_GT(replaced, 0) << "no shipped bake of the village in " << data;
}

// prefabs/chain/0.json holds 1.json, which holds 2.json, ... down to DEPTH - 1.
void writePrefabChain(const fs::path& data, int depth) {
    fs::create_directories(data / "prefabs" / "chain");
    for (int i = 0; i < depth; ++i) {
        // With depth 3, files 0 and 1 each hold "link" plus a child naming the next file, and file
        // 2 holds "link" alone, so the chain ends without a missing prefab.
        std::string next = i + 1 < depth ? R"(, {"id": "next", "parent": "link", "prefab": "prefabs/chain/)" +
                                               std::to_string(i + 1) + R"(.json"})"
                                         : "";
        writeFile(data / "prefabs" / "chain" / (std::to_string(i) + ".json"),
                  R"({"objects": [{"id": "link"})" + next + "]}");
    }
    addToVillage(data, R"({"id": "chain", "prefab": "prefabs/chain/0.json"})");
}

const char* const kVillage = "start SampleScene\nframes 3\nexpect scene SampleScene\n";

// One row of the test: `change` spoils a fresh copy of the data, `script` is played on it, and the
// run must both exit with `code` and write `says`.
struct Foreign {
    const char* what;
    std::function<void(const fs::path& data)> change;
    const char* script;
    // In the cases below, 0 means the run went on to the script's end, 2 that the build list was
    // refused, and 3 that the village could not be loaded at the start.
    int code;         // the game's exit code
    const char* says; // in what it writes (the log is echoed)
};

class ForeignData : public ::testing::Test {
protected:
    // Holds the data copy, the script and both output files side by side, so none of the test's
    // own files stand inside the data the game reads.
    fs::path dir = gk::test::freshDir("gorrak-foreign");
    ~ForeignData() override { fs::remove_all(dir); }

    // Runs the game headless on `data` for at most a minute; the exit code, -1 for a signal,
    // -2 when it had to be killed.
    int play(const fs::path& data, const std::string& script, std::string& said) {
        writeFile(dir / "test.scn", script);
        pid_t pid = gk::test::start(
            {GORRAK_EXE, "--headless", "--verbose", "--data", data.string(), "--script", (dir / "test.scn").string()},
            {dir / "out.txt", dir / "err.txt"});
        if (pid <= 0) return -1;
        int status = 0;
        // WNOHANG makes waitpid return 0 while the game runs and its pid once it has ended. That
        // last call also reaps the process and fills `status`, so it must not be repeated after a
        // success.
        bool ended = gk::test::waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(60));
        if (!ended) {
            // SIGKILL cannot be caught, so the blocking waitpid after it is sure to return.
            // Reaping here means the game no longer writes into the folder when its output is read
            // and the folder removed.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        said = slurp(dir / "out.txt") + slurp(dir / "err.txt");
        // Tested before `status`, because a killed game also ended by a signal and would otherwise
        // be reported as -1.
        if (!ended) return -2;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(ForeignData, EachForeignFileIsOneClearErrorOrARebuild) {
    const Foreign cases[] = {
        {"a folder in place of the village's bake",
         [](const fs::path& data) {
             replaceVillageBakes(data, [](const fs::path& at, const std::string&) { fs::create_directory(at); });
         },
         kVillage, 0, "is a folder, not a file; building it again"},
        {"a FIFO in place of the village's bake",
         [](const fs::path& data) {
             replaceVillageBakes(data, [](const fs::path& at, const std::string&) { mkfifo(at.c_str(), 0600); });
         },
         kVillage, 0, "is a FIFO, not a file; building it again"},
        {"a bake of 1 GiB",
         [](const fs::path& data) {
             // The real bake is written first and then stretched with zeros to 1,073,741,824
             // bytes, so the file still begins as a genuine one and only its size is foreign.
             replaceVillageBakes(data, [](const fs::path& at, const std::string& bake) {
                 writeFile(at, bake);
                 fs::resize_file(at, 1ull << 30); // sparse: takes no disk
             });
         },
         kVillage, 0, "is larger than"},
        {"a forged bake: a polygon of 200 corners under a right checksum",
         [](const fs::path& data) {
             replaceVillageBakes(data, [](const fs::path& at, const std::string& bake) {
                 writeFile(at, gk::test::forgedBake(bake, gk::test::Forgery::PolygonOf200Corners));
             });
         },
         kVillage, 0, "corners); building it again"},
        {"a forged bake: a NaN vertex under a right checksum",
         [](const fs::path& data) {
             replaceVillageBakes(data, [](const fs::path& at, const std::string& bake) {
                 writeFile(at, gk::test::forgedBake(bake, gk::test::Forgery::NanVertex));
             });
         },
         kVillage, 0, "vertices that are not numbers"},
        {"a FIFO in place of a prefab",
         [](const fs::path& data) {
             // Opening a FIFO for plain reading blocks until a writer appears, and none ever does
             // here. A game that opened it that way would run into the minute's limit and give -2
             // instead of 3.
             fs::remove(data / "prefabs" / "Fence.json");
             mkfifo((data / "prefabs" / "Fence.json").c_str(), 0600);
         },
         kVillage, 3, "cannot read prefab file prefabs/Fence.json: it is a FIFO"},
        {"a FIFO in place of a scene file",
         [](const fs::path& data) {
             fs::remove(data / "Village.json");
             mkfifo((data / "Village.json").c_str(), 0600);
         },
         kVillage, 3, "Village.json: cannot read the scene file"},
        {"a FIFO in place of the player's resource",
         [](const fs::path& data) {
             fs::remove(data / "resources" / "Player.json");
             mkfifo((data / "resources" / "Player.json").c_str(), 0600);
         },
         "start SampleScene\nframes 3\n", 0,
         "resource Player not placed: resources/Player.json: cannot read the scene file"},
        {"a folder in place of a prefab",
         [](const fs::path& data) {
             fs::remove(data / "prefabs" / "Fence.json");
             fs::create_directory(data / "prefabs" / "Fence.json");
         },
         kVillage, 3, "prefabs/Fence.json: it is a folder"},
        {"a prefab chain 1,000 deep", [](const fs::path& data) { writePrefabChain(data, 1000); }, kVillage, 3,
         "prefabs nest deeper than 16 levels"},
        {"a prefab chain 30,000 deep", [](const fs::path& data) { writePrefabChain(data, 30000); }, kVillage, 3,
         "prefabs nest deeper than 16 levels"},
        {"a prefab path out of the data folder",
         [](const fs::path& data) { addToVillage(data, R"({"id": "host", "prefab": "../../../../etc/hostname"})"); },
         kVillage, 3, "../../../../etc/hostname: it is outside the data folder"},
        {"an absolute prefab path",
         [](const fs::path& data) { addToVillage(data, R"({"id": "host", "prefab": "/etc/hostname"})"); }, kVillage, 3,
         "/etc/hostname: it is outside the data folder"},
        {"a scene file out of the data folder in the build list",
         [](const fs::path& data) {
             std::string build = slurp(data / "build.json");
             // The quotes in the pattern tie it to the whole file name. With no match the text
             // stays unchanged, and the case would then miss its expected refusal.
             build = std::regex_replace(build, std::regex("\"Menu.json\""), "\"../Menu.json\"");
             writeFile(data / "build.json", build);
         },
         kVillage, 2, "\"../Menu.json\" is outside the data folder"},
        {"two scenes of one name in the build list",
         [](const fs::path& data) {
             std::string build = slurp(data / "build.json");
             build = std::regex_replace(build, std::regex("\"NewScene\""), "\"SampleScene\"");
             writeFile(data / "build.json", build);
         },
         kVillage, 2, "are both named \"SampleScene\""},
        {"a second object named \"lights\"",
         [](const fs::path& data) { addToVillage(data, R"({"id": "decoy", "name": "lights"})"); },
         "start SampleScene\nframes 3\n", 0,
         "two objects are named \"lights\" (LigherComtroller finds it by name): \"decoy\" and \"lights\""},
        {"a missing prefab in the village, reached from the menu",
         [](const fs::path& data) { fs::remove(data / "prefabs" / "Fence.json"); },
         "start Menu\nframes 3\npress play\nframes 30\nexpect scene Menu\npress play\nframes 3\nexpect scene Menu\n", 0,
         "load scene: Village.json: object \"fenceSouth\": field \"prefab\": cannot read prefab file "
         "prefabs/Fence.json: it does not exist"},
    };
    for (const Foreign& c : cases) {
        // Each case starts from a new copy, so one case's damage never reaches the next. On the
        // first pass there is nothing to remove, which remove_all accepts without an error.
        const fs::path data = dir / "data";
        fs::remove_all(data);
        fs::copy(GORRAK_DATA, data, fs::copy_options::recursive);
        // A failed ASSERT inside a helper returns from that helper only; the failure is recorded
        // and the game is still run on whatever was changed so far.
        c.change(data);
        std::string said;
        const int code = play(data, c.script, said);
        // Keeps failure messages short: 5,000 characters are shown from 2,000 on, while 1,200 are
        // shown whole. The size test comes first because the unsigned subtraction would wrap for
        // short output.
        const std::string tail = said.substr(said.size() > 3000 ? said.size() - 3000 : 0);
        EXPECT_NE(code, -2) << c.what << ": still running after a minute";
        EXPECT_EQ(code, c.code) << c.what << "\n" << tail;
        // Searches the whole output rather than the tail, since the message may come early in a
        // long log. These checks are EXPECT, so a failing case does not stop the ones after it.
        EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": says no \"" << c.says << "\"\n" << tail;
    }
}

} // namespace
