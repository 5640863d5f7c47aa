// The story played through in two more ways than the playthrough scenario itself: a player caught
// on the way who revives through the rewarded video, and a game killed half-way (SIGKILL) and
// opened again. Both are the playthrough's own lines, cut at its milestones, with a few lines of
// their own spliced in (tests/app/story/), so a change to the route changes all three runs.

#include "tests/support/Process.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using gk::test::slurp;

// The playthrough's lines, to be cut at its milestones.
struct Playthrough {
    std::vector<std::string> lines;

    Playthrough() {
        std::istringstream in(slurp(GORRAK_PLAYTHROUGH));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    size_t milestone(const std::string& name) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == "milestone " + name) return i;
        ADD_FAILURE() << "the playthrough has no line \"milestone " << name << "\"";
        return lines.size();
    }
    // Every line up to the milestone, the milestone included.
    std::string upTo(const std::string& name) const { return join(0, milestone(name) + 1); }
    // Every line after the milestone; up to another milestone, that one included.
    std::string after(const std::string& name) const { return join(resume(name), lines.size()); }
    std::string between(const std::string& from, const std::string& to) const {
        return join(resume(from), milestone(to) + 1);
    }
    // Where a run spliced in after the milestone goes on. Such a run stands somewhere else, so
    // the playthrough has to go on with a walk there, which finds its way from anywhere.
    size_t resume(const std::string& name) const {
        size_t from = milestone(name) + 1;
        size_t first = from;
        while (first < lines.size() && (lines[first].empty() || lines[first][0] == '#')) ++first;
        EXPECT_TRUE(first < lines.size() && lines[first].rfind("walkto ", 0) == 0)
            << "the playthrough goes on after milestone " << name << " with \""
            << (first < lines.size() ? lines[first] : "") << "\", not with a walk";
        return from;
    }
    std::string join(size_t from, size_t to) const {
        std::string s;
        for (size_t i = from; i < to && i < lines.size(); ++i) s += lines[i] + "\n";
        return s;
    }
};

std::string piece(const std::string& name) { return slurp(fs::path(GORRAK_STORY_PIECES) / name); }

// A text of the settings file read through a read-only connection; empty when not there (yet).
std::string readText(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(st, 0);
                value = t ? reinterpret_cast<const char*>(t) : "";
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

class Story : public ::testing::Test {
protected:
    fs::path dir;
    fs::path save;

    Story() : dir(gk::test::freshDir("gorrak-story")), save(dir / "save") { fs::create_directories(save); }
    ~Story() override { fs::remove_all(dir); }

    // Starts the game headless on the script, its output in NAME.out and NAME.err.
    pid_t start(const std::string& name, const std::string& text) {
        fs::path script = dir / (name + ".scn");
        std::ofstream(script) << text;
        return gk::test::start({GORRAK_EXE, "--headless", "--save", save.string(), "--script", script.string()},
                               {dir / (name + ".out"), dir / (name + ".err")});
    }

    // The milestones and the wall time, as the run printed them, for the test's own output.
    void report(const std::string& name) {
        std::cout << "-- " << name << "\n" << slurp(dir / (name + ".out")) << std::flush;
    }

    // Runs the script until it has passed the milestone and the settings file holds the value
    // that step writes, then kills it (SIGKILL). The run would go on for an hour after it.
    bool runUntilKilled(const std::string& name, const std::string& text, const std::string& milestone,
                        const std::string& key, const std::string& value) {
        pid_t pid = start(name, text + "seconds 3600\n");
        EXPECT_GT(pid, 0);
        bool ended = false; // failed on the way
        bool reached =
            gk::test::waitFor(
                [&] {
                    int status = 0;
                    ended = ended || waitpid(pid, &status, WNOHANG) == pid;
                    return ended || (slurp(dir / (name + ".out")).find("milestone " + milestone + " passed") !=
                                         std::string::npos &&
                                     readText(save / "settings.db", key) == value);
                },
                std::chrono::seconds(60)) &&
            !ended; // up to a minute on a slow, busy machine
        if (ended) {
            report(name);
            ADD_FAILURE() << name << " ended before milestone " << milestone << "\n" << slurp(dir / (name + ".err"));
            return false;
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        report(name);
        EXPECT_TRUE(reached) << name << " never passed milestone " << milestone << " with " << key << " = " << value
                             << "\n"
                             << slurp(dir / (name + ".err"));
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << name << " ended before it was killed";
        return reached && WIFSIGNALED(status);
    }

    // Runs the script to its end: its exit code, with what it said on stderr on failure.
    int run(const std::string& name, const std::string& text) {
        pid_t pid = start(name, text);
        EXPECT_GT(pid, 0);
        int code = gk::test::finish(pid);
        report(name);
        if (code != 0) std::cout << slurp(dir / (name + ".err"));
        return code;
    }
};

} // namespace

TEST_F(Story, CaughtOnTheWayRevivesThroughTheVideoAndGoesOn) {
    Playthrough story;
    std::string text = story.upTo("workshop") + piece("revived.scn") + story.after("workshop");
    ASSERT_EQ(run("revived", text), 0);
    EXPECT_NE(slurp(dir / "revived.out").find("milestone revived passed"), std::string::npos);
}

TEST_F(Story, KilledTwiceIsOpenedAgainAndGoesOnWithWhatTheStoreKeeps) {
    Playthrough story;
    // Half-way, the dynamite found: opened again, the menu's play button goes on (continue comes
    // with the garage), and the code is read and typed again.
    ASSERT_TRUE(runUntilKilled("killed", story.upTo("dinamite"), "dinamite", "dinamite", "true"));
    // In the jail: opened again, the menu's continue goes on with the player free.
    ASSERT_TRUE(runUntilKilled("continued", piece("continued.scn") + story.between("dinamite", "jail"), "jail",
                               "garageScreamer", "true"));
    EXPECT_EQ(run("resumed", piece("resumed.scn") + story.after("jailEscape")), 0);
    EXPECT_NE(slurp(dir / "resumed.out").find("milestone win passed"), std::string::npos);
}
