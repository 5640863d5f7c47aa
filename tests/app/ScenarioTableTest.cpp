// The scenario language: every command and expectation of the tables parses the example that
// docs/scenarios.md gives for it, malformed lines are refused with a clear error before anything
// runs, and a line the tables do not know never reaches a run.

#include "app/Scenario.h"
#include "app/ScenarioTable.h"
#include "app/ScenarioWords.h"
#include "engine/Analytics.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

// The backquoted examples in the last column of the tables of docs/scenarios.md.
std::vector<std::string> documentedExamples() {
    // If the file cannot be opened, the first getline fails and the list stays empty.
    // DocumentedExamplesAllParse checks for that, so a wrong path does not pass unnoticed.
    std::ifstream in(GORRAK_SCENARIO_DOCS);
    std::vector<std::string> examples;
    std::string row;
    while (std::getline(in, row)) {
        // Keeps only rows whose first cell starts with a backquote, which skips prose, table
        // headings and the dashes below them. It also ensures at least three characters, so the
        // subtraction below cannot wrap around.
        if (row.rfind("| `", 0) != 0) continue;
        // The search starts just before the closing bar and so finds the one that opens the last
        // column: "| `a` | b | `c` |" gives "| `c` |". A row must therefore end exactly at its
        // bar, and an example cannot contain one.
        std::string last = row.substr(row.rfind('|', row.size() - 2));
        for (size_t open = last.find('`'); open != std::string::npos; open = last.find('`', open)) {
            size_t close = last.find('`', open + 1);
            // A backquote without a partner ends the row; what was collected before it is kept.
            if (close == std::string::npos) break;
            examples.push_back(last.substr(open + 1, close - open - 1));
            // Steps past the closing quote, or the next search would take it for the start of
            // another example. In "| `c` |" the quotes are at 2 and 4, so the search goes on from
            // 5.
            open = close + 1;
        }
    }
    return examples;
}

// Names with an example that parses, and the errors of the examples that do not.
struct Coverage {
    std::set<std::string> commands, expectations;
    std::vector<std::string> errors;
};

// Parses each example as a script of its own. Errors are collected rather than reported here,
// because three tests call this and only one of them should list the broken examples.
Coverage parseExamples() {
    Coverage c;
    for (const std::string& example : documentedExamples()) {
        std::vector<gk::ScenarioLine> lines;
        std::string error;
        // An example can parse without an error and still be useless, such as a lone comment that
        // yields no line; the error is then empty and "not one line" is reported.
        if (!gk::parseScenario(example, lines, error) || lines.size() != 1) {
            c.errors.push_back("\"" + example + "\": " + (error.empty() ? "not one line" : error));
            continue;
        }
        const auto& w = lines[0].words;
        c.commands.insert(w[0]);
        // Both commands take the name of an expectation as their second word, so an example of
        // either one documents that expectation.
        if ((w[0] == "expect" || w[0] == "until") && w.size() > 1) c.expectations.insert(w[1]);
    }
    return c;
}

TEST(ScenarioTable, DocumentedExamplesAllParse) {
    Coverage c = parseExamples();
    // Without this check an empty list of examples would pass, since the loop below would have
    // nothing to report.
    EXPECT_GT(c.commands.size(), 0u) << "no examples found in " << GORRAK_SCENARIO_DOCS;
    for (const auto& e : c.errors) ADD_FAILURE() << "docs/scenarios.md example " << e;
}

// Goes from the table to the document, so a new command without an example fails here. The
// opposite case, an example of a command that does not exist, fails as a parse error in the test
// above.
TEST(ScenarioTable, EveryCommandHasADocumentedExampleThatParses) {
    Coverage c = parseExamples();
    for (const auto& entry : gk::scenarioCommands())
        EXPECT_TRUE(c.commands.count(entry.name))
            << "command \"" << entry.name << "\" has no example in docs/scenarios.md that parses";
}

TEST(ScenarioTable, EveryExpectationHasADocumentedExampleThatParses) {
    Coverage c = parseExamples();
    for (const auto& entry : gk::scenarioExpectations())
        EXPECT_TRUE(c.expectations.count(entry.name))
            << "expectation \"" << entry.name << "\" has no example in docs/scenarios.md that parses";
}

TEST(ScenarioTable, NamesAreUniqueAndEveryEntryRuns) {
    std::set<std::string> names;
    for (const auto& entry : gk::scenarioCommands()) {
        // The insert reports false in its second member when the name is already there.
        EXPECT_TRUE(names.insert(entry.name).second) << "command \"" << entry.name << "\" is in the table twice";
        EXPECT_NE(entry.run, nullptr) << entry.name;
        // A negative maximum is allowed for commands and exempt from the comparison. Expectations
        // have no such exception, so their check below is a plain one.
        EXPECT_TRUE(entry.maxWords < 0 || entry.maxWords >= entry.minWords) << entry.name;
    }
    // The two tables are separate name spaces: one word may be both a command and an expectation.
    names.clear();
    for (const auto& entry : gk::scenarioExpectations()) {
        EXPECT_TRUE(names.insert(entry.name).second) << "expectation \"" << entry.name << "\" is in the table twice";
        EXPECT_NE(entry.holds, nullptr) << entry.name;
        EXPECT_GE(entry.maxWords, entry.minWords) << entry.name;
    }
}

TEST(ScenarioScript, RefusesMalformedLinesNamingTheFault) {
    // Several numbers sit at an edge: 9223372036854775808 is one more than 64 signed bits hold,
    // and 4294967295 would turn into -1 if it were cut to 32 bits. The lower limits differ as
    // well: "frames" accepts 0, while the frames of "look" start at 1.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"jump around", "unknown command \"jump\""},
        {"frames", "wrong number of words for command \"frames\""},
        {"frames -1", "frames needs a whole number from 0 to 2147483647"},
        {"frames 1.5", "frames needs a whole number from 0 to 2147483647"},
        {"frames 3000000000", "frames needs a whole number from 0 to 2147483647"},
        {"frames 1e300", "frames needs a whole number from 0 to 2147483647"},
        {"seconds soon", "seconds needs a number of seconds"},
        {"store float k 1", "store needs \"text\" or \"int\""},
        {"store int k 1.5", "store int needs a whole number of 64 bits"},
        {"store int k 9223372036854775808", "store int needs a whole number of 64 bits"},
        {"touch up 1 2 3", "touch up needs ID"},
        {"touch down -1 2 3", "a touch id is a whole number from 0 to 2147483647"},
        {"touch down 4294967295 2 3", "a touch id is a whole number from 0 to 2147483647"},
        {"mouse up 1", "mouse up takes nothing more"},
        {"key W sideways", "key needs NAME down or NAME up"},
        {"teleport player 1 2", "teleport needs TARGET X Y Z or TARGET to TARGET2"},
        {"call Jump", "call needs Type.Handler"},
        {"look 1 2 frames 0", "look DX DY frames N needs a whole N from 1 to 2147483647"},
        {"walkto door within -1", "walkto needs TARGET or X Y Z, then [within S]"},
        {"walkto 1 2 within 5", "walkto needs TARGET or X Y Z, then [within S]"},
        {"walkto 1 2 3 within", "walkto needs TARGET or X Y Z, then [within S]"},
        {"expect", "wrong number of words for command \"expect\""},
        {"expect bogus x", "unknown expectation \"bogus\""},
        {"expect scene", "wrong number of words for expectation \"scene\""},
        {"expect near player 1 2 x 1", "expect near needs X Y Z R as numbers"},
        {"expect value FPSController.speed = 1", "expect value needs [TARGET]@Type.field"},
        {"expect value @FPSController.speed <> 1", "unknown comparison \"<>\""},
        {"expect flag gameStarted true", "expect flag needs Type.name"},
        {"expect event StartGame twice", "expect event COUNT must be a whole number from 0"},
        {"expect event StartGame 1.5", "expect event COUNT must be a whole number from 0"},
        {"expect quality 1.5", "expect quality needs a level from 0 to 4"},
        {"expect storeint k 1e300", "expect storeint needs a whole number of 64 bits"},
        {"until scene Menu within 0", "until ... within needs seconds"},
        {"until scene Menu within never", "until ... within needs seconds"},
        {"until nothing", "unknown expectation \"nothing\""},
        {"expect log \"not closed", "a quoted text is not closed"},
    };
    for (const auto& [line, error] : cases) {
        std::vector<gk::ScenarioLine> lines;
        std::string found;
        // A valid line goes first, so the number in the message has to be counted and cannot just
        // be 1.
        EXPECT_FALSE(gk::parseScenario("frames 1\n" + line + "\n", lines, found)) << line;
        // The whole message is compared, so a change of wording in the parser has to be made in
        // this table too.
        EXPECT_EQ(found, "line 2: " + error) << line;
    }
}

TEST(ScenarioWords, WholeNumbersAreReadOnceAndExactly) {
    struct Case {
        const char* word;
        bool whole;
        long long value;
    };
    // A double counts every whole number only up to 9007199254740992. Plain digits are therefore
    // accepted over the full 64 bits, while a number with an exponent is refused beyond that
    // point: 1e3 is read as 1000, but 1e16 is not accepted.
    const Case cases[] = {
        {"1e3", true, 1000},
        {"9223372036854775807", true, LLONG_MAX},
        {"-9223372036854775808", true, LLONG_MIN},
        {"9223372036854775808", false, 0},
        {"9007199254740993", true, 9007199254740993}, // exact, though no double holds it
        {"1e16", false, 0},                           // past what a double counts exactly
        {"2.5", false, 0},
        {"0x10", false, 0},
        {"", false, 0},
        {"12abc", false, 0},
    };
    for (const Case& c : cases) {
        long long n = 0;
        EXPECT_EQ(gk::scenarioInteger(c.word, n), c.whole) << c.word;
        // The result is compared only for accepted words; what a refused word leaves in n is not
        // laid down here.
        if (c.whole) { EXPECT_EQ(n, c.value) << c.word; }
    }
}

TEST(ScenarioWords, TimeLimitsBecomeFramesWithoutOverflowing) {
    // Half a second at 60 frames a second is 30 frames, and 1e12 seconds are 60,000,000,000,000.
    // Converting a double that does not fit an integer is undefined in C++, so huge limits must
    // stop at the cap and NaN needs an answer of its own, 0.
    EXPECT_EQ(gk::scenarioFramesIn(0.5, 1.0 / 60.0), 30);
    EXPECT_EQ(gk::scenarioFramesIn(0.0, 1.0 / 60.0), 0);
    EXPECT_EQ(gk::scenarioFramesIn(1e12, 1.0 / 60.0), 60'000'000'000'000LL) << "past what an int holds";
    EXPECT_EQ(gk::scenarioFramesIn(1e300, 1.0 / 60.0), gk::kScenarioMostFrames);
    EXPECT_EQ(gk::scenarioFramesIn(std::nan(""), 1.0 / 60.0), 0);
}

TEST(ScenarioScript, SplitsQuotedTextsAndDropsComments) {
    std::vector<gk::ScenarioLine> lines;
    std::string error;
    // Without the C++ escapes the third line reads expect log "say \"hi\" # now"  # why. The first
    // # is inside quotes and stays; the second starts a comment. The two lines before it yield no
    // entry but still count, hence number 3.
    ASSERT_TRUE(gk::parseScenario("# a comment\n\nexpect log \"say \\\"hi\\\" # now\"  # why\n", lines, error))
        << error;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].words, (std::vector<std::string>{"expect", "log", "say \"hi\" # now"}));
}

// Each run opens the scene anew, while the world, the output and the failure text are members, so
// a test can look at them after the runner is gone. The output is not cleared between runs.
class ScenarioRunnerTest : public ::testing::Test {
protected:
    // Takes lines that are already split and so goes round the parser, which lets a test hand the
    // runner lines that parseScenario would refuse.
    gk::ScenarioResult run(const std::vector<gk::ScenarioLine>& lines) {
        world.open(R"([{"id": "lamp", "name": "Lamp"}])");
        gk::ScenarioRunner runner(world.engine(), 1.0f / 60.0f, out);
        return runner.run(lines, failure);
    }
    // For scripts that must parse: a parse error is a failure of the test itself, not a result of
    // the run.
    gk::ScenarioResult run(const std::string& text) {
        std::vector<gk::ScenarioLine> lines;
        std::string error;
        EXPECT_TRUE(gk::parseScenario(text, lines, error)) << error;
        return run(lines);
    }
    gk::test::TestWorld world;
    std::ostringstream out;
    std::string failure;
};

TEST_F(ScenarioRunnerTest, ALineNoTableKnowsIsABadLine) {
    // The vector type is spelled out to choose the overload without the parser. The line numbers
    // are arbitrary and only have to come back in the message. An unknown command gives BadLine,
    // whereas an unknown or missing expectation counts as Failed.
    EXPECT_EQ(run(std::vector<gk::ScenarioLine>{{4, {"jump", "around"}}}), gk::ScenarioResult::BadLine);
    EXPECT_EQ(failure, "line 4: not a command");
    EXPECT_EQ(run(std::vector<gk::ScenarioLine>{{5, {"expect", "bogus"}}}), gk::ScenarioResult::Failed);
    EXPECT_EQ(failure, "line 5: unknown expectation \"bogus\"");
    EXPECT_EQ(run(std::vector<gk::ScenarioLine>{{6, {"expect"}}}), gk::ScenarioResult::Failed);
    EXPECT_EQ(failure, "line 6: an expectation is missing");
}

TEST_F(ScenarioRunnerTest, SetupAfterTheFirstFrameIsABadLine) {
    // The parser accepts this script, since each line is correct by itself; the order is checked
    // by the runner when it reaches the line.
    EXPECT_EQ(run("frames 1\nstore text k v\n"), gk::ScenarioResult::BadLine);
    EXPECT_EQ(failure, "line 2: store is a setup command and comes before the first frame");
}

TEST_F(ScenarioRunnerTest, AFailedExpectationNamesItsLineAndWhatWasFound) {
    EXPECT_EQ(run("frames 2\nexpect active Lamp\nexpect inactive Lamp\n"), gk::ScenarioResult::Failed);
    EXPECT_EQ(failure, "line 3: expected Lamp inactive, found active");
}

TEST_F(ScenarioRunnerTest, NumbersRunAsTheyWereChecked) {
    // The large value would be rounded to 9223372036854775808 on its way through a double, so it
    // shows that storing and comparing both stay in whole numbers. 1e3 must run as exactly 1000
    // frames.
    EXPECT_EQ(run("store int big 9223372036854775807\nframes 1e3\nexpect storeint big 9223372036854775807\n"),
              gk::ScenarioResult::Passed)
        << failure;
    EXPECT_EQ(world.engine().time().frameCount, 1000);
    EXPECT_EQ(world.engine().store().getInt("big"), LLONG_MAX);
}

TEST_F(ScenarioRunnerTest, UntilChecksBeforeTheFirstFrameAndFailsAfterItsSeconds) {
    // The scene is already Test, so the first wait ends without a frame and the dump shows frame
    // 0. The lamp never goes away, so the last wait uses up its 0.5 seconds, which is 30 frames of
    // 1/60 s.
    EXPECT_EQ(run("until scene Test within 0.5\ndump\nuntil gone Lamp within 0.5\n"), gk::ScenarioResult::Failed);
    EXPECT_NE(out.str().find("\"frame\": 0"), std::string::npos) << out.str();
    EXPECT_NE(failure.find("line 3: not within 0.5"), std::string::npos) << failure;
    EXPECT_EQ(world.engine().time().frameCount, 30);
}

TEST_F(ScenarioRunnerTest, AnEventOutsideTheGamesCatalogueFailsARunThatOtherwiseHolds) {
    // The catalogue belongs to the process, not to the world, so other tests would see a changed
    // one. The copy is put back before the first assertion, so that leaving the test early cannot
    // skip it.
    std::vector<std::string> game = gk::analyticsCatalogue();
    gk::registerAnalyticsCatalogue({"StartGame"});
    // The fixture's run is not used, because it would open the scene again; the events have to be
    // logged after the opening and before the runner starts.
    world.open(R"([{"id": "lamp", "name": "Lamp"}])");
    gk::Analytics& analytics = world.engine().analytics();
    analytics.logEvent("StartGame");
    analytics.logEvent("startGame");
    gk::registerAnalyticsCatalogue(game);
    EXPECT_EQ(analytics.count("startGame"), 1) << "a stray is still sent";
    EXPECT_TRUE(world.engine().log().contains("analytics: \"startGame\" is not an event of the catalogue"));
    std::vector<gk::ScenarioLine> lines;
    std::string error;
    // This expectation holds, as the two names differ in case and only one event counts as
    // StartGame. The stray event alone makes the run fail, and its message has no line number
    // because no line is to blame.
    ASSERT_TRUE(gk::parseScenario("frames 1\nexpect event StartGame 1\n", lines, error)) << error;
    gk::ScenarioRunner runner(world.engine(), 1.0f / 60.0f, out);
    EXPECT_EQ(runner.run(lines, failure), gk::ScenarioResult::Failed);
    EXPECT_EQ(failure, "the analytics event \"startGame\" is not one of the game's catalogue");
}

} // namespace
