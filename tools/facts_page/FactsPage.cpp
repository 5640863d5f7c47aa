/*
 * Builds a Markdown page from fixed prose and from tables filled out of the list of facts and the
 * hint line's route. factsPage() streams the pieces in page order into one string; the fact tables
 * each walk the whole list and keep the rows of their kind, so rows stand in the list's order.
 * runFlagDefaults() walks the same list on its own and gives plain lines instead of a table. Texts
 * go into the cells unescaped, so a "|" or a line break in one would split its row.
 */
#include "tools/facts_page/FactsPage.h"

#include "engine/SettingsStore.h"
#include "progress/GoalHint.h"
#include "state/Facts.h"

#include <sstream>
#include <vector>

namespace gk {

namespace {

// The prose is fixed text: unlike the tables it does not follow a change in the code, so it has to
// be edited by hand. Any edit, even of a space, needs the page written again, because the test
// compares the two exactly.
const char* const kHead = R"(# What the game remembers

<!-- Made by tools/facts_page from state/Facts.cpp and progress/GoalHint.cpp: change those, then
run `build/tools/facts_page/facts_page > docs/progress.md`. A test fails while this page differs. -->

Every fact the game keeps is one row of the table in `state/Facts.cpp`, and components read and
write it through its handle in `state/Facts.h` (`fact::doorKey`, `fact::savedCarKey`), never
through a literal key. A fact is a run flag, in memory for the app's run, or a key of the settings
store: saved progress, or one of the player's own settings.
)";

// The line break at the start leaves a blank line before the heading, and the empty last line
// parts the prose from the table. Without them Markdown would run text and table together.
const char* const kSavedIntro = R"(
## Saved progress

Keys of the settings store, written as saved games have always held them: a truth as the text
"true" or as the integer 1, as its row says, never a stored false. A reading is exact and
case-sensitive: any other text, or any other number, is unset, and no value is ever repaired.
Erase all (`MenuController.DeletPrefss`, `SaveMenuSystem.deletePrefs`, `DieManager.restart`)
removes them all.

)";

const char* const kSettingsIntro = R"(
## The player's own settings

Beside the progress, and named so they never meet it (every key starts with "settings.",
`SettingsStore::kPlayerSettingsPrefix`), the settings panel keeps the player's choices
(`PlayerSettings`, read back when the game scene starts). Numbers are integers in hundredths, so a
value reads back exactly; switches are 1 for on and 0 for off (these keys may hold a 0: the player
can switch back). An absent key is the default; values outside the ranges are clamped as they are
read. Erase all removes every key but these, and writes the kept ones back in the same call, so an
erase never costs the player their settings. The menu's ERASE PROGRESS asks first, and after YES
the menu shows its fresh state at once (`SaveMenuSystem.ShowPlayButtons`: PLAY, no CONTINUE).

)";

const char* const kRunIntro = R"(
## Run flags

They live for the run of the app, survive scene loads and erase all, and are not saved. Scenes
(`FlagText`, `TriggerRelay`), scenarios (`flag`, `expect flag`) and the state dump know each by the
name in the first column. A flag read back from a saved truth takes that truth's value when its
owner starts; the others carry over from one load to the next.

)";

const char* const kRunOutro = R"(
The red key, the roof hammer and the pliers are never stored, but their flags keep them for the
app's run: at each load of the game scene in which a flag is set (TRY AGAIN, a reload, START OVER
too, which erases only the store), `SaveSystem` shows that item as held, its pickup gone from
the world and its icon in the item bar, so what the player sees is what the doors go by
(`die_try_again_keeps_run_items.scn`).
)";

const char* const kHintIntro = R"(
## The hint line

`GoalHint` (`progress/GoalHint.cpp`, in `scenes/prefabs/GoalHint.json` under the play controls,
shown at the foot of the screen; it hides with the joystick, jump and torch buttons in the
electrical panel's close-up, the view through the crack, the garage scare and the drive out, and
names the goal of that moment as soon as it shows again) names the next thing the player can do,
every frame, from the facts above. The route's steps follow the village (docs/level.md); a step
is done while any of its facts holds. The line goes on from the furthest step done and names the
first step still to do on the way to the next one that matters; a step matters while a step that
needs it is still to do (the drive out always does), so a player who restarts with the dynamite
saved is not sent back for the pliers and the red key it came from. Where a step has more than one
line, the state picks it: the note's step asks for the note again once "codeNoteRead" says an
earlier load's code was read, and the wheels' step counts the wheels still missing.

)";

const char* const kHintOutro = R"(
`tests/scenarios/story_hints.scn` reads each hint at its step along the houses' route.
)";

// The switch has no default, so a compiler that warns of unhandled enumerators points at a form
// added later. None leaves the switch and gives an empty cell.
const char* kindText(const FactInfo& row) {
    switch (row.form) {
        case StoredForm::TextTrue: return "text \"true\"";
        case StoredForm::IntOne: return "integer 1";
        case StoredForm::YesNo: return "text";
        case StoredForm::Integer: return "integer";
        case StoredForm::None: break;
    }
    return "";
}

std::string quoted(const char* name) {
    std::string text = name;
    auto dots = text.find("..");
    if (dots == std::string::npos) return "\"" + text + "\"";
    return "\"" + text.substr(0, dots) + "\"..\"" + text.substr(dots + 2) + "\"";
}

// How a fact is named on the page: run flags as code, keys as quoted texts.
std::string named(const Fact& f) {
    const FactInfo& row = f.info();
    if (row.kind != FactKind::RunFlag) return quoted(row.name);
    std::string out = "`" + std::string(row.name) + "`";
    // No alias is an empty text, not a null pointer, since its first character is read here.
    if (*row.alias) out += ", `" + std::string(row.alias) + "`";
    return out;
}

// Serves both kinds kept in the settings store, one per call. Header, separator and row have seven
// cells in the same order, so a new column has to go into all three.
void savedTable(std::ostream& out, FactKind kind) {
    out << "| key | kind | values | absent | written by | read by | what it says |\n";
    out << "|---|---|---|---|---|---|---|\n";
    for (const Fact* f : allFacts()) {
        const FactInfo& row = f->info();
        if (row.kind != kind) continue;
        out << "| " << named(*f) << " | " << kindText(row) << " | " << row.values << " | " << row.initial << " | "
            << row.setBy << " | " << row.readBy << " | " << row.meaning << " |\n";
    }
}

void runTable(std::ostream& out) {
    out << "| flag | initial | read back from | set by | read by | what it says |\n";
    out << "|---|---|---|---|---|---|\n";
    for (const Fact* f : allFacts()) {
        const FactInfo& row = f->info();
        if (row.kind != FactKind::RunFlag) continue;
        // The stored key that the flag is read back from, quoted as in the saved table so a reader
        // can match the two. An empty text leaves the cell blank.
        std::string restored = *row.restored ? quoted(row.restored) : "";
        out << "| " << named(*f) << " | " << row.initial << " | " << restored << " | " << row.setBy << " | "
            << row.readBy << " | " << row.meaning << " |\n";
    }
}

// The separator goes before a part once there is text in front of it, so none leads or trails, and
// an empty list gives an empty cell.
std::string joined(const std::vector<std::string>& parts, const char* between) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : between) + part;
    return out;
}

void routeTable(std::ostream& out) {
    out << "| step | the line says | done while | needs |\n";
    out << "|---|---|---|---|\n";
    std::vector<GoalHint::RouteStep> route = GoalHint::route();
    for (size_t i = 0; i < route.size(); ++i) {
        const GoalHint::RouteStep& step = route[i];
        std::vector<std::string> says;
        // The usual line comes first and its alternatives after it; a step with no usual line
        // shows just the alternatives.
        if (!step.hint.empty()) says.push_back("\"" + step.hint + "\"");
        for (const std::string& other : step.instead) says.push_back("\"" + other + "\"");
        std::vector<std::string> by, needs;
        for (const Fact* f : step.by) by.push_back(named(*f));
        // Needs are positions in the route counted from 0, while the first column counts from 1: a
        // need of 0 is shown as step 1.
        for (size_t need : step.needs) needs.push_back(std::to_string(need + 1));
        // A step that no fact marks as done says "never", so its cell is not mistaken for a gap.
        out << "| " << i + 1 << " | " << joined(says, "; ") << " | " << (by.empty() ? "never" : joined(by, " or "))
            << " | " << joined(needs, ", ") << " |\n";
    }
}

} // namespace

// Writes a line for every name a run flag goes by, so a dump can be compared without knowing about
// ranges or aliases.
std::string runFlagDefaults() {
    std::ostringstream out;
    for (const Fact* f : allFacts()) {
        const FactInfo& row = f->info();
        if (row.kind != FactKind::RunFlag) continue;
        // The row's own name stands for the whole family, so the members are written out instead,
        // numbered from 1 to count() inclusive and all with the row's initial value. The continue
        // keeps the family's row name out of the list.
        if (auto* family = dynamic_cast<const RunFlagFamily*>(f)) {
            for (int n = 1; n <= family->count(); ++n) out << family->name(n) << " " << row.initial << "\n";
            continue;
        }
        out << row.name << " " << row.initial << "\n";
        if (*row.alias) out << row.alias << " " << row.initial << "\n";
    }
    return out.str();
}

// Each table has to follow its own intro directly, as the intro ends in the blank line the table
// needs.
std::string factsPage() {
    std::ostringstream out;
    out << kHead << kSavedIntro;
    savedTable(out, FactKind::Saved);
    out << kSettingsIntro;
    savedTable(out, FactKind::Setting);
    out << kRunIntro;
    runTable(out);
    out << kRunOutro << kHintIntro;
    routeTable(out);
    out << kHintOutro;
    return out.str();
}

} // namespace gk
