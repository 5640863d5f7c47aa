/*
 * Ties each piece of game state to one named handle, so a flag or a saved value is read and
 * written through an object rather than a loose string. As the handles at the end are constructed,
 * before main, they enter themselves in a shared table that serves listing and lookup by name. Run
 * flags keep their value in the handle and also register accessors with the engine's registry, so
 * a change made by name and one made by handle meet in the same variable. Saved facts hold no
 * value: they turn each call into a read or write of the SettingsStore passed in. Registry and
 * table keep bare pointers to the handles, so a handle must stay at its address while they are in
 * use.
 */
#include "state/Facts.h"

#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/SettingsStore.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <type_traits>

namespace gk {

namespace {

// Index over the handles; it owns none of them. A fact enters `rows` once, while `byName` can lead
// to it by two names. `truths` is keyed by the key in the store, so members of a saved family can
// be found there though they have no row.
struct Table {
    std::vector<const Fact*> rows;
    std::map<std::string, const Fact*> byName;
    std::map<std::string, const SavedTruth*> truths;
};

// Built on first use: the handles below add themselves in the order they are defined.
Table& table() {
    // A local static exists as soon as the first handle's constructor asks for it, whatever the
    // order of static construction. It is also complete before that handle is, so it is destroyed
    // after it.
    static Table t;
    return t;
}

// Scenarios, scene data (`FlagText`, `TriggerRelay`) and the state dump reach run flags by name
// through the engine's registry of shared flags.
template <class T> void addShared(const std::string& name, T* value, T initial) {
    // The closures capture the address of the live value, not a copy, so `value` must outlive the
    // registration. The reader converts the current value, the writer hands back the conversion's
    // error text, and the last closure puts the initial value back.
    Registry::get().addShared(
        SharedFlagInfo{name, [value] { return Convert<T>::to(*value); },
                       [value](const Value& v) { return Convert<T>::from(v, *value, Resolver{}); },
                       [value, initial] { *value = initial; }});
}

// Numbers start at 1, not 0: ("Item", 12) gives "Item1" to "Item12", and entry i holds number i +
// 1. A count of 0 gives an empty list.
std::vector<std::string> numbered(const char* prefix, int count) {
    std::vector<std::string> out;
    for (int n = 1; n <= count; ++n) out.push_back(prefix + std::to_string(n));
    return out;
}

// Must mirror writeTruth. For IntOne just the integer 1 is true, so a stored 2 reads as false; for
// any other form just the exact text "true" counts.
bool readTruth(const SettingsStore& store, StoredForm form, const std::string& key) {
    if (form == StoredForm::IntOne) return store.getInt(key) == 1;
    return store.getText(key) == "true";
}

// Writes the true state and has no way to write false: once saved, a truth is not taken back
// through these handles.
void writeTruth(SettingsStore& store, StoredForm form, const std::string& key) {
    if (form == StoredForm::IntOne) store.setInt(key, 1);
    else store.setText(key, "true");
}

} // namespace

// `row` is false for the members of a saved family: they share the family's info, and listing them
// would repeat its row and overwrite its entry in `byName`.
Fact::Fact(const FactInfo& info, bool row) : info_(info) {
    if (!row) return;
    // Stores `this` while the derived class is still being constructed, so nothing may call a
    // virtual method through the table at this point. Definition order becomes the order of
    // allFacts.
    table().rows.push_back(this);
    table().byName[info_.name] = this;
    // An empty alias means there is none; the pointer itself must not be null, since it is
    // dereferenced here. With one, both names find the same object: "HouseInEight.RedKey" and
    // "LiftAcess.RedKey" give one Fact.
    if (*info_.alias) table().byName[info_.alias] = this;
}

// A family counts as one entry, not one per member. The list is complete only when static
// construction has finished, so don't walk it from another static's constructor.
const std::vector<const Fact*>& allFacts() { return table().rows; }

// Takes a fact's full name or its alias, and gives null for anything else. A family answers to its
// label alone: "Item1..Item12" is found here, "Item3" is not; findSavedTruth knows that one.
const Fact* findFact(const std::string& name) {
    auto it = table().byName.find(name);
    return it == table().byName.end() ? nullptr : it->second;
}

namespace {

// A run flag's initial value, as its row writes it.
template <class T> T initialOf(const FactInfo& info) {
    // Only the exact word "true" starts a flag as true; any other text means false. Numbers go
    // through atoi, which gives 0 for text that does not begin with a number.
    if constexpr (std::is_same_v<T, bool>) return std::string(info.initial) == "true";
    else return static_cast<T>(std::atoi(info.initial));
}

} // namespace

// `value_` is copied from `initial_`, so the class must declare `initial_` first: members are
// initialized in the order of declaration, not in the order written here.
template <class T> RunFact<T>::RunFact(const FactInfo& info)
    : Fact(info), initial_(initialOf<T>(info)), value_(initial_) {
    // The registry now holds the address of `value_`; copying or moving the handle would leave it
    // pointing at the old object.
    addShared(info_.name, &value_, initial_);
    // The second name is registered on the same variable, so a write under either name shows under
    // both and there is nothing to keep in step.
    if (*info_.alias) addShared(info_.alias, &value_, initial_);
}

// The constructor's body is visible only here, so these two instantiations are what other files
// link against. A run fact of a further type needs its own line.
template class RunFact<bool>;
template class RunFact<int>;

// The family is one row in the table but `count` separate flags in the registry. Members start
// false whatever the row's `.initial` says, and the reset closure below also sets them to false.
RunFlagFamily::RunFlagFamily(const FactInfo& info, const char* prefix, int count)
    : Fact(info), names_(numbered(prefix, count)), values_(static_cast<size_t>(count), 0) {
    // Each closure captures `this` and its own n, and goes through get and set, so access by name
    // obeys the same range check as access by handle.
    for (int n = 1; n <= count; ++n)
        Registry::get().addShared(SharedFlagInfo{name(n), [this, n] { return Value::of(get(n)); },
                                                 [this, n](const Value& v) {
                                                     // Converts into a local first: if the value can't be
                                                     // read as a bool, the member keeps its old state and
                                                     // the error text goes back to the caller. An empty
                                                     // text means success.
                                                     bool b = false;
                                                     std::string error = Convert<bool>::from(v, b, Resolver{});
                                                     if (error.empty()) set(n, b);
                                                     return error;
                                                 },
                                                 [this, n] { set(n, false); }});
}

// The result is a reference, so an out-of-range n needs a string that outlives the call: the
// static empty one. With 12 members, 12 gives names_[11], while 0 and 13 give the empty string.
const std::string& RunFlagFamily::name(int n) const {
    static const std::string none;
    return n >= 1 && n <= count() ? names_[static_cast<size_t>(n - 1)] : none;
}

// The range test comes first and short-circuits, so a bad n reads as false without touching the
// vector. That suits `unlockOf`, whose 0 means no unlock.
bool RunFlagFamily::get(int n) const { return n >= 1 && n <= count() && values_[static_cast<size_t>(n - 1)]; }

// Out-of-range numbers are dropped silently; a caller gets no sign that nothing was set.
void RunFlagFamily::set(int n, bool value) {
    if (n < 1 || n > count()) return;
    values_[static_cast<size_t>(n - 1)] = value;
}

// True once at least one member is set. The store is ignored because these flags live in memory.
bool RunFlagFamily::holds(const SettingsStore&) const {
    return std::any_of(values_.begin(), values_.end(), [](char v) { return v != 0; });
}

void RunFlagFamily::reset() { std::fill(values_.begin(), values_.end(), 0); }

// The row's name doubles as the key in the store. Keys and handles can share a word and still
// differ: `savedDoorKey` is stored under "redKey", while the handle `redKey` is a run flag for
// another key.
SavedTruth::SavedTruth(const FactInfo& info) : Fact(info), key_(info.name) { table().truths[key_] = this; }

// Builds a family member: form and other info come from the family, the key is its own. It stays
// out of `truths` here because its address may not be final yet; the family enters it later.
SavedTruth::SavedTruth(const FactInfo& family, std::string key) : Fact(family, false), key_(std::move(key)) {}

// Asks the store afresh on each call, so no cached copy can fall behind it.
bool SavedTruth::in(const SettingsStore& store) const { return readTruth(store, info_.form, key_); }

void SavedTruth::save(SettingsStore& store) const { writeTruth(store, info_.form, key_); }

// Looks up by the key in the store and covers single truths and family members alike, so "Item3"
// is found. Numbers and texts such as "wheels_count" or "Music" give null.
const SavedTruth* findSavedTruth(const std::string& key) {
    auto it = table().truths.find(key);
    return it == table().truths.end() ? nullptr : it->second;
}

// Members are built from `info_`, the base's info, so they all use the family's stored form.
SavedTruthFamily::SavedTruthFamily(const FactInfo& info, const char* prefix, int count) : Fact(info) {
    for (const std::string& key : numbered(prefix, count)) members_.emplace_back(info_, key);
    // Addresses are taken in a second pass, after the last member is added: a container that moves
    // its elements as it grows would leave pointers from the first pass dangling.
    for (const SavedTruth& member : members_) table().truths[member.key()] = &member;
}

// Numbered from 1 like the key itself; an n out of range gives the static empty string, which no
// member uses as its key.
const std::string& SavedTruthFamily::key(int n) const {
    static const std::string none;
    return n >= 1 && n <= count() ? members_[static_cast<size_t>(n - 1)].key() : none;
}

// A number outside 1..count reads as not saved, and the store is not asked.
bool SavedTruthFamily::in(const SettingsStore& store, int n) const {
    return n >= 1 && n <= count() && members_[static_cast<size_t>(n - 1)].in(store);
}

void SavedTruthFamily::save(SettingsStore& store, int n) const {
    if (n >= 1 && n <= count()) members_[static_cast<size_t>(n - 1)].save(store);
}

// The family holds as soon as one member is saved; the search stops at the first one found.
bool SavedTruthFamily::holds(const SettingsStore& store) const {
    return std::any_of(members_.begin(), members_.end(), [&](const SavedTruth& m) { return m.in(store); });
}

// Returns the stored integer as it is, without a range check. Callers that need bounds apply them,
// as wheelsSoFar and SavedHundredths::read do.
long long SavedNumber::in(const SettingsStore& store) const { return store.getInt(info_.name); }

// Tells a key that was never written from one whose stored value happens to equal a default.
bool SavedNumber::has(const SettingsStore& store) const { return store.has(info_.name); }

void SavedNumber::save(SettingsStore& store, long long value) const { store.setInt(info_.name, value); }

// The stored count has no upper bound, so it is used only if it fits a non-negative int. Otherwise
// the wheels are counted from the bits of `wheelsTaken`: a count of -1 with bits 1011 (11) gives
// 3. A count of 0 is valid and returned as it is.
int fact::wheelsSoFar(const SettingsStore& store) {
    long long count = fact::wheelsCount.in(store);
    if (count >= 0 && count <= INT_MAX) return static_cast<int>(count);
    return std::popcount(static_cast<unsigned long long>(fact::wheelsTaken.in(store)));
}

// `low` must not exceed `high`, since both go to std::clamp. `fallback` is returned unclamped, so
// it should itself lie within the range.
SavedHundredths::SavedHundredths(const FactInfo& info, float low, float high, float fallback)
    : SavedNumber(info), low_(low), high_(high), fallback_(fallback) {}

// An absent key gives the fallback. A stored number is divided by 100 and then clamped, so an
// edited or out-of-range save still yields a usable value: for `lookX`, 500 becomes 5.0 and then
// 3.0, and 10 becomes 0.25.
float SavedHundredths::read(const SettingsStore& store) const {
    if (!has(store)) return fallback_;
    return std::clamp(static_cast<float>(in(store)) / 100.0f, low_, high_);
}

// Clamps before scaling, so what is stored stays in range, and rounds to the nearest hundredth
// instead of cutting off: a volume of 0.666 is stored as 67 and reads back as 0.67.
void SavedHundredths::write(SettingsStore& store, float value) const {
    save(store, std::lround(std::clamp(value, low_, high_) * 100.0f));
}

// Makes no copy, so a caller that wants to keep the text beyond a later change of the store should
// copy it.
const std::string& SavedText::in(const SettingsStore& store) const { return store.getText(info_.name); }

// Stores what it is given; the row's `.values` is not enforced here.
void SavedText::save(SettingsStore& store, const std::string& value) const { store.setText(info_.name, value); }

// The table. Rows are defined in the order the page of facts lists them.
namespace fact {

// Short names that keep the rows readable. Of a row's fields, the code above acts on `.name`,
// `.alias`, `.initial` and `.form`; it never reads `.restored`, `.setBy`, `.readBy`, `.values` or
// `.meaning`, so editing those changes no behaviour in it and they must be kept true by hand.
constexpr FactKind kRun = FactKind::RunFlag;
constexpr FactKind kSaved = FactKind::Saved;
constexpr FactKind kSetting = FactKind::Setting;
constexpr StoredForm kText = StoredForm::TextTrue;
constexpr StoredForm kOne = StoredForm::IntOne;
constexpr StoredForm kInt = StoredForm::Integer;

// Run flags.
RunFlag doorKey{{.name = "DoorScript.doorKey",
                 .kind = kRun,
                 .initial = "false",
                 .restored = "redKey",
                 .setBy = "`SaveSystem` (at the game scene's start), `DoorKey.TakeKey`",
                 .readBy = "`DoorScript`, `GoalHint`",
                 .meaning = "the door key is held: key-locked doors open"}};
RunFlag dinamiteHeld{{.name = "DinamiteTrigger.hadDinamite",
                      .kind = kRun,
                      .initial = "false",
                      .restored = "dinamite",
                      .setBy = "`SaveSystem` (at the game scene's start), `DinamiteItem.TakeKey`",
                      .readBy = "`DinamiteTrigger`, `GoalHint`",
                      .meaning = "the dynamite is held: it can be placed at the rocks"}};
RunFlag lighterHeld{{.name = "LighterTrigger.ligher",
                     .kind = kRun,
                     .initial = "false",
                     .restored = "lighter",
                     .setBy = "`SaveSystem` (at the game scene's start), `Lighter.Hammer`",
                     .readBy = "`LighterTrigger`, `GoalHint`",
                     .meaning = "the lighter is held: placed dynamite can be lit"}};
RunFlag carKey{{.name = "CarTrigger.key",
                .kind = kRun,
                .initial = "false",
                .restored = "carKey",
                .setBy = "`SaveSystem` (at the game scene's start), `CarKey.TakeKey`",
                .readBy = "`CarTrigger`, `GoalHint`",
                .meaning = "the car key is held"}};
// Has no `.restored` key of its own: the lasting record is `carFixed`, from which `GarageTrigger`
// sets this flag again.
RunFlag carRepaired{{.name = "CarTrigger.remonted",
                     .kind = kRun,
                     .initial = "false",
                     .setBy = "`GarageTrigger` (past three wheels, or \"CarFixed\")",
                     .readBy = "`CarTrigger`, `GoalHint`",
                     .meaning = "four wheels are mounted: the car is repaired"}};
// Shares its last word with "DoorScript.doorKey"; only the prefix keeps the two apart in the
// registry, so use the full name in scenes and scenarios.
RunFlag codeTyped{{.name = "CodeDoor.doorKey",
                   .kind = kRun,
                   .initial = "false",
                   .setBy = "`CodePanel` (the typed code matched)",
                   .readBy = "`CodeDoor`, `GoalHint`",
                   .meaning = "the safe's code was typed: the code door opens"}};
// Covers the current load only; `codeNoteRead` is the saved counterpart that outlasts it.
RunFlag codeKnown{{.name = "GetPass.codeKnown",
                   .kind = kRun,
                   .initial = "false",
                   .setBy = "`GetPass` (true once the note is read; false again at each load, which draws a new code)",
                   .readBy = "`GoalHint`",
                   .meaning = "the code note of this load has been read"}};
// One fact under two names: the red key opens house eight and the lift alike.
RunFlag redKey{{.name = "HouseInEight.RedKey",
                .alias = "LiftAcess.RedKey",
                .kind = kRun,
                .initial = "false",
                .setBy = "`RedKey.TakeKey`",
                .readBy = "`HouseInEight`, `LiftAcess`, `SaveSystem`, `GoalHint`",
                .meaning = "the red key is held: house eight's door and the lift open; in memory only"}};
RunFlag pliers{{.name = "HouseIntwo.Pliers",
                .kind = kRun,
                .initial = "false",
                .setBy = "`pliers.TakePliers`",
                .readBy = "`HouseIntwo`, `SaveSystem`, `GoalHint`",
                .meaning = "the pliers are held: house two's door opens; in memory only"}};
// Not the hammer of `caseHammer`, which is a saved truth under the key "hammer"; setting one
// leaves the other unchanged.
RunFlag roofHammer{
    {.name = "HummerTriggerDoor.Hammer",
     .kind = kRun,
     .initial = "false",
     .setBy = "`Hummerscript.Hammer`",
     .readBy = "`HummerTriggerDoor`, `SaveSystem`, `GoalHint`",
     .meaning = "the hammer from the shed roof is held: the boarded door can be broken; in memory only"}};
RunFlag introPlayed{{.name = "AnimTrigger.played",
                     .kind = kRun,
                     .initial = "false",
                     .restored = "played",
                     .setBy = "`AnimTrigger` (at its start; the intro seen through)",
                     .readBy = "`AnimTrigger`",
                     .meaning = "the intro has been seen"}};
// Starts true, unlike most flags here, so a reset puts the donkey back in its pen.
RunFlag donkeyInPen{{.name = "DonkeyController.donkey",
                     .kind = kRun,
                     .initial = "true",
                     .setBy = "`DonkeyController.removeDonkey`, `AdsDemoScript` (false while the donkey reward holds)",
                     .readBy = "`DonkeyController`",
                     .meaning = "no donkey reward: the donkey stands in its pen"}};
RunFlag donkeyOffer{{.name = "DonkeyController.donkeyPanel",
                     .kind = kRun,
                     .initial = "true",
                     .setBy = "`DonkeyController.later`",
                     .readBy = "`DonkeyController`",
                     .meaning = "the donkey's offer panel may show at scene start"}};
// `.name` is only the row's label. The names scenarios use come from the prefix and count after
// it: "AdsDemoScript.Item1" to "AdsDemoScript.Item12". The 12 must agree with `kUnlocks` in
// Reward.h and with `savedUnlocks`.
RunFlagFamily unlocks{{.name = "AdsDemoScript.Item1..Item12",
                       .kind = kRun,
                       .initial = "false",
                       .restored = "Item1..Item12",
                       .setBy = "`AdsDemoScript` (at its start; the reward for `WhatAd` 1..12)",
                       .readBy = "`AdsDemoScript`",
                       .meaning = "rewarded unlock N: its hint, marker or torch shows"},
                      "AdsDemoScript.Item",
                      12};
RunFlag donkeyReward{{.name = "AdsDemoScript.donkey",
                      .kind = kRun,
                      .initial = "false",
                      .setBy = "`AdsDemoScript` (the reward for `WhatAd` 15), `DonkeyController.removeDonkey` (false)",
                      .readBy = "`AdsDemoScript`",
                      .meaning = "the donkey reward is active: the donkey is led away"}};
// A one-shot request: the reward raises it and the revival lowers it again, so one video gives one
// revival.
RunFlag revivalDue{{.name = "AdsDemoScript.rev",
                    .kind = kRun,
                    .initial = "false",
                    .setBy = "`AdsDemoScript` (the reward for `WhatAd` 13; false as it revives), `GorrakAttack` and "
                             "`GulagController.GameOver` (false)",
                    .readBy = "`AdsDemoScript`",
                    .meaning = "a revival is due on the ad controller's next frame"}};
// Holds a `Reward` as a plain int. The registry can write any number here; `unlockOf` maps those
// outside 1..12 to 0.
RunNumber nextReward{{.name = "AdsDemoScript.WhatAd",
                      .kind = kRun,
                      .initial = "0",
                      .setBy = "`ItmsandHntsAccess` (one value per offer button); never reset",
                      .readBy = "`AdsDemoScript` (its reward)",
                      .meaning = "the reward of the next video, 1..16 (0: none chosen)"}};
RunFlag safeOpened{{.name = "Cat.isSafeOpened",
                    .kind = kRun,
                    .initial = "false",
                    .setBy = "nobody: false for the run",
                    .readBy = "`Cat`",
                    .meaning = "the safe has been opened"}};
RunFlag finalSceneLighter{{.name = "FinalScene.lighter",
                           .kind = kRun,
                           .initial = "false",
                           .setBy = "nobody: false for the run",
                           .readBy = "`FinalScene`",
                           .meaning = "the final scene's lighter"}};

// Saved progress.
SavedTruth savedDoorKey{{.name = "redKey",
                         .kind = kSaved,
                         .form = kText,
                         .initial = "unset",
                         .values = "\"true\"",
                         .setBy = "`DoorKey.TakeKey` (the door key)",
                         .readBy = "`SaveSystem`",
                         .meaning = "the door key has been taken"}};
SavedTruth savedDinamite{{.name = "dinamite",
                          .kind = kSaved,
                          .form = kText,
                          .initial = "unset",
                          .values = "\"true\"",
                          .setBy = "`DinamiteItem.TakeKey`",
                          .readBy = "`SaveSystem`",
                          .meaning = "the dynamite has been taken"}};
SavedTruth savedLighter{{.name = "lighter",
                         .kind = kSaved,
                         .form = kText,
                         .initial = "unset",
                         .values = "\"true\"",
                         .setBy = "`Lighter.Hammer`",
                         .readBy = "`SaveSystem`",
                         .meaning = "the lighter has been taken"}};
SavedTruth savedCarKey{{.name = "carKey",
                        .kind = kSaved,
                        .form = kText,
                        .initial = "unset",
                        .values = "\"true\"",
                        .setBy = "`CarKey.TakeKey`",
                        .readBy = "`SaveSystem`",
                        .meaning = "the car key has been taken"}};
// Taking, placing and blowing up the dynamite are separate truths. Since none is ever unset, a
// later stage stands beside the earlier ones, and a reader must check the latest stage first.
SavedTruth dinamitePlaced{{.name = "DinamiteInstalled",
                           .kind = kSaved,
                           .form = kText,
                           .initial = "unset",
                           .values = "\"true\"",
                           .setBy = "`DinamiteTrigger.putButton`",
                           .readBy = "`SaveSystem`, `DinamiteTrigger`, `DinamiteItem`, `GoalHint`, the dynamite's "
                                     "`SpentIndicator`",
                           .meaning = "the dynamite has been placed at the rocks"}};
// The key's spelling is part of the save format: under another spelling, existing saves would read
// as unset. The same goes for the other keys.
SavedTruth exploded{{.name = "explosed",
                     .kind = kSaved,
                     .form = kText,
                     .initial = "unset",
                     .values = "\"true\"",
                     .setBy = "`LighterTrigger.explose`",
                     .readBy = "`SaveSystem`, `DinamiteTrigger`, `GoalHint`",
                     .meaning = "the rocks have been blown up"}};
SavedTruth stones{{.name = "stones",
                   .kind = kSaved,
                   .form = kText,
                   .initial = "unset",
                   .values = "\"true\"",
                   .setBy = "`LighterTrigger.explose`",
                   .readBy = "nobody",
                   .meaning = "the rocks have been blown up (kept as saved games have it)"}};
SavedNumber wheelsCount{{.name = "wheels_count",
                         .kind = kSaved,
                         .form = kInt,
                         .initial = "0",
                         .values = "takes so far, no upper bound",
                         .setBy = "`GarageTrigger.addWheel1..4`",
                         .readBy = "`GarageTrigger`, `GarageResume`, `GoalHint`",
                         .meaning = "how many wheels have been taken"}};
// A bit mask, not a count: bits 0 and 2 set are stored as 5 and mean two wheels. wheelsSoFar
// relies on one bit per wheel.
SavedNumber wheelsTaken{{.name = "wheels_taken",
                         .kind = kSaved,
                         .form = kInt,
                         .initial = "0",
                         .values = "bits 0..3, one per wheel",
                         .setBy = "`GarageResume`",
                         .readBy = "`GarageResume`, `GarageTrigger`",
                         .meaning = "which wheels have been taken, so a continued game does not lay them out again"}};
SavedTruth carFixed{{.name = "CarFixed",
                     .kind = kSaved,
                     .form = kText,
                     .initial = "unset",
                     .values = "\"true\"",
                     .setBy = "`GarageTrigger`",
                     .readBy = "`GarageTrigger`, `GarageResume`, `GoalHint`",
                     .meaning = "the car has been repaired"}};
SavedTruth garageScare{{.name = "garageScreamer",
                        .kind = kSaved,
                        .form = kText,
                        .initial = "unset",
                        .values = "\"true\"",
                        .setBy = "`GarageTrigger` (the scream)",
                        .readBy = "`GarageTrigger`, `GarageResume`, `SaveMenuSystem`, `GoalHint`",
                        .meaning = "the garage scare has played"}};
// Stored as the integer 1, not as text. Changing `.form` would make readTruth look for "true" and
// miss the progress in existing saves.
SavedTruth powerCut{{.name = "electroDisabled",
                     .kind = kSaved,
                     .form = kOne,
                     .initial = "unset",
                     .values = "1",
                     .setBy = "`ControlPanelScript.OnDisabledd`",
                     .readBy = "`ControlPanelScript`, `HammerTakeTrigger`, `GoalHint`",
                     .meaning = "the power has been cut at the electrical panel"}};
SavedTruth caseHammer{{.name = "hammer",
                       .kind = kSaved,
                       .form = kOne,
                       .initial = "unset",
                       .values = "1",
                       .setBy = "`HammerTakeTrigger.takeHammer`",
                       .readBy = "`HammerTakeTrigger`, `BrakeableWallTrigger`, `GoalHint`",
                       .meaning = "the hammer has been taken from its case"}};
SavedTruth wallBroken{{.name = "broken",
                       .kind = kSaved,
                       .form = kOne,
                       .initial = "unset",
                       .values = "1",
                       .setBy = "`BrakeableWallTrigger`",
                       .readBy = "`BrakeableWallTrigger`, `GoalHint`, the sledge's `SpentIndicator`",
                       .meaning = "house six's wall has been broken"}};
SavedTruth introSaved{{.name = "played",
                       .kind = kSaved,
                       .form = kOne,
                       .initial = "unset",
                       .values = "1",
                       .setBy = "`AnimTrigger` (the intro)",
                       .readBy = "`AnimTrigger`",
                       .meaning = "the intro has been seen"}};
// A text, not a truth, because it has three states: absent, "yes" and "no". A SavedTruth could not
// record "no".
SavedText music{{.name = "Music",
                 .kind = kSaved,
                 .form = StoredForm::YesNo,
                 .initial = "absent (music on)",
                 .values = "\"yes\" / \"no\"",
                 .setBy = "`Sounds`",
                 .readBy = "`Sounds`, `PlayerSettings`",
                 .meaning = "the music switch"}};
// The keys in the store are "Item1" to "Item12", without the script's prefix that the run flags in
// `unlocks` carry; number N means the same unlock in both.
SavedTruthFamily savedUnlocks{{.name = "Item1..Item12",
                               .kind = kSaved,
                               .form = kOne,
                               .initial = "unset",
                               .values = "1",
                               .setBy = "`AdsDemoScript` (rewarded unlocks)",
                               .readBy = "`AdsDemoScript`, `HintAnswers`",
                               .meaning = "rewarded unlock N has been earned"},
                              "Item",
                              12};
SavedTruth codeNoteRead{{.name = "codeNoteRead",
                         .kind = kSaved,
                         .form = kText,
                         .initial = "unset",
                         .values = "\"true\"",
                         .setBy = "`GetPass.getPass` (the code note read)",
                         .readBy = "`GetPass` (the note says \"The lock was reset\" in a later load: the code is "
                                   "drawn anew at each), `GoalHint`",
                         .meaning = "a code note has been read in some load"}};

// The player's settings: integers, numbers in hundredths; absent is the default.
SavedHundredths lookX{{.name = "settings.lookX",
                       .kind = kSetting,
                       .form = kInt,
                       .initial = "100",
                       .values = "25..300 (look speed x0.25..x3)",
                       .setBy = "`PlayerSettings`",
                       .readBy = "`TouchField`, `PlayerSettings`",
                       .meaning = "the look field's horizontal sensitivity"},
                      0.25f,
                      3.0f,
                      1.0f};
// The three numbers after the braces are the low bound, the high bound and the fallback that the
// code uses. `.values` and `.initial` repeat them in hundredths, so change both together.
SavedHundredths lookY{{.name = "settings.lookY",
                       .kind = kSetting,
                       .form = kInt,
                       .initial = "100",
                       .values = "25..300",
                       .setBy = "`PlayerSettings`",
                       .readBy = "`TouchField`, `PlayerSettings`",
                       .meaning = "its vertical sensitivity"},
                      0.25f,
                      3.0f,
                      1.0f};
SavedSwitch invertLook{{.name = "settings.invertLook",
                        .kind = kSetting,
                        .form = kInt,
                        .initial = "0",
                        .values = "0 / 1",
                        .setBy = "`PlayerSettings`",
                        .readBy = "`TouchField`, `PlayerSettings`",
                        .meaning = "the vertical look turned over"}};
SavedSwitch leftHanded{{.name = "settings.leftHanded",
                        .kind = kSetting,
                        .form = kInt,
                        .initial = "0",
                        .values = "0 / 1",
                        .setBy = "`PlayerSettings`",
                        .readBy = "`PlayerSettings`",
                        .meaning = "stick and jump on the right, the look field on the left"}};
SavedHundredths brightness{{.name = "settings.brightness",
                            .kind = kSetting,
                            .form = kInt,
                            .initial = "100",
                            .values = "50..200 (x0.5..x2)",
                            .setBy = "`PlayerSettings`",
                            .readBy = "`PlayerSettings`",
                            .meaning = "the light of the scene, in the renderer"},
                           0.5f,
                           2.0f,
                           1.0f};
// read gives 1.0 for an absent key, the same as for a stored 100. To leave the volume alone when
// nothing was chosen, a caller has to ask `has` first.
SavedHundredths volume{{.name = "settings.volume",
                        .kind = kSetting,
                        .form = kInt,
                        .initial = "absent: the volume is left alone",
                        .values = "0..100",
                        .setBy = "`PlayerSettings`",
                        .readBy = "`PlayerSettings`",
                        .meaning = "the global volume at the game scene's start, unless \"Music\" is \"no\""},
                       0.0f,
                       1.0f,
                       1.0f};
SavedSwitch captions{{.name = "settings.captions",
                      .kind = kSetting,
                      .form = kInt,
                      .initial = "0",
                      .values = "0 / 1",
                      .setBy = "`PlayerSettings`",
                      .readBy = "`Captions`, `PlayerSettings`",
                      .meaning = "captions of screams, growls, doors, footsteps behind the player, explosions"}};
// The key comes from the engine's own constant, so both sides keep using one name. As a plain
// SavedNumber it is not clamped to 0..4 when read through this handle.
SavedNumber quality{{.name = EngineApi::kQualityKey,
                     .kind = kSetting,
                     .form = kInt,
                     .initial = "2",
                     .values = "0..4",
                     .setBy = "the engine, when a menu sets a level",
                     .readBy = "the engine, as it starts",
                     .meaning = "the graphics level"}};

} // namespace fact

} // namespace gk
