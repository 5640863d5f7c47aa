#pragma once
// The game's state, every fact once: what lives in memory for the app's run (a key taken, a
// revival due) and what the settings store keeps (the saved progress, the player's settings).
// Components read and write facts through the handles below, never through a literal key, so
// a fact has one name, one stored form and one default, written once in Facts.cpp's table.
//
//   fact::doorKey = true;                 // a run flag: read and assigned as a plain value
//   fact::savedDoorKey.save(store());     // a saved truth: "redKey" = "true"
//   if (fact::exploded.in(store())) ...   // read back exactly as saved games hold it
//
// Run flags keep their value across scene loads and erase all, and start over with the app (the
// registry's reset of shared flags, which every launch and every test runs). Scenes, scenarios
// and logs know a run flag as "Owner.name" (`DoorScript.doorKey`) and a saved fact by its store
// key ("carKey").

#include <deque>
#include <string>
#include <vector>

namespace gk {

class SettingsStore;

enum class FactKind {
    RunFlag, // in memory for the app's run: kept across scene loads and erase all
    Saved,   // a key of the settings store: kept across runs, removed by erase all
    Setting, // a key under "settings.": the player's own choice, kept by erase all
};

// How a saved fact is written, exactly as saved games hold it; a reading is exact and
// case-sensitive.
enum class StoredForm {
    None,     // a run flag: never stored
    TextTrue, // the text "true"; any other text, or none, is unset
    IntOne,   // the integer 1; any other number is unset
    YesNo,    // the text "yes" or "no"
    Integer,  // a number: a count, a set of bits, hundredths, a level
};

// One row of the table: what the page of facts and the scenario names are made from.
struct FactInfo {
    const char* name = "";  // as scenes, scenarios and logs know it ("DoorScript.doorKey", "carKey")
    const char* alias = ""; // a second scene name of the same fact ("" for none)
    FactKind kind = FactKind::RunFlag;
    StoredForm form = StoredForm::None;
    const char* initial = "";  // a run flag's value at app start; a key's meaning when absent
    const char* values = "";   // what a saved fact may hold ("true", "25..300")
    const char* restored = ""; // a run flag read back from this saved truth at the game scene's start
    const char* setBy = "";    // who writes it, and when
    const char* readBy = "";   // who reads it
    const char* meaning = "";  // what it says about the game
};

// Every handle below is a fact: one row of the table.
class Fact {
public:
    Fact(const Fact&) = delete; // a fact exists once
    Fact& operator=(const Fact&) = delete;
    virtual ~Fact() = default;

    const FactInfo& info() const { return info_; }
    const char* name() const { return info_.name; }
    // Whether it holds now: a flag set, a truth stored, a number other than 0, a text stored, a
    // member of a family set.
    virtual bool holds(const SettingsStore& store) const = 0;

protected:
    // `row`: the fact is a row of the table (a family's members are not).
    explicit Fact(const FactInfo& info, bool row = true);

    FactInfo info_;
};

// The table in its order: run flags, saved progress, the player's settings.
const std::vector<const Fact*>& allFacts();
// The fact known by `name` (or its alias), or null.
const Fact* findFact(const std::string& name);

// A truth (or a number) kept in memory for the app's run.
template <class T> class RunFact : public Fact {
public:
    // The initial value is the row's `initial`: "true" or "false", or a number.
    explicit RunFact(const FactInfo& info);
    operator T() const { return value_; }
    RunFact& operator=(T value) {
        value_ = value;
        return *this;
    }
    T initial() const { return initial_; }
    bool holds(const SettingsStore&) const override { return value_ != T{}; }
    void reset() { value_ = initial_; }

private:
    T initial_;
    T value_;
};

using RunFlag = RunFact<bool>;
using RunNumber = RunFact<int>;

// Numbered run flags 1..count, one fact ("AdsDemoScript.Item1".."AdsDemoScript.Item12").
class RunFlagFamily : public Fact {
public:
    RunFlagFamily(const FactInfo& info, const char* prefix, int count);
    // Out of 1..count reads false and is never set.
    bool get(int n) const;
    void set(int n, bool value);
    int count() const { return static_cast<int>(values_.size()); }
    // "" out of 1..count.
    const std::string& name(int n) const;
    bool holds(const SettingsStore&) const override;
    void reset();

private:
    std::vector<std::string> names_;
    std::vector<char> values_;
};

// A truth in the store, "true" or 1 as its form says; never stored false.
class SavedTruth : public Fact {
public:
    explicit SavedTruth(const FactInfo& info);
    // One member of a family ("Item3"): no row of its own.
    SavedTruth(const FactInfo& family, std::string key);
    bool in(const SettingsStore& store) const;
    void save(SettingsStore& store) const;
    const std::string& key() const { return key_; }
    bool holds(const SettingsStore& store) const override { return in(store); }

private:
    std::string key_;
};

// Numbered truths in the store ("Item1".."Item12"), each saved as its family's form.
class SavedTruthFamily : public Fact {
public:
    SavedTruthFamily(const FactInfo& info, const char* prefix, int count);
    // Out of 1..count reads false and is never written.
    bool in(const SettingsStore& store, int n) const;
    void save(SettingsStore& store, int n) const;
    int count() const { return static_cast<int>(members_.size()); }
    // "" out of 1..count.
    const std::string& key(int n) const;
    bool holds(const SettingsStore& store) const override;

private:
    std::deque<SavedTruth> members_; // never moved: the table points at them
};

// A number in the store; absent reads 0, and `has` tells absent from a stored 0.
class SavedNumber : public Fact {
public:
    explicit SavedNumber(const FactInfo& info) : Fact(info) {}
    long long in(const SettingsStore& store) const;
    bool has(const SettingsStore& store) const;
    void save(SettingsStore& store, long long value) const;
    const char* key() const { return info_.name; }
    bool holds(const SettingsStore& store) const override { return in(store) != 0; }
};

// A number the player sets, kept in hundredths so it reads back exactly as it was set; absent
// reads `fallback`, and a stored value outside low..high is clamped as it is read.
class SavedHundredths : public SavedNumber {
public:
    SavedHundredths(const FactInfo& info, float low, float high, float fallback);
    float read(const SettingsStore& store) const;
    void write(SettingsStore& store, float value) const; // clamped to low..high
    float low() const { return low_; }
    float high() const { return high_; }

private:
    float low_, high_, fallback_;
};

// A switch the player sets: 1 for on, 0 for off (the player may switch back); absent is off.
class SavedSwitch : public SavedNumber {
public:
    using SavedNumber::SavedNumber;
    bool on(const SettingsStore& store) const { return in(store) == 1; }
    void set(SettingsStore& store, bool on) const { save(store, on ? 1 : 0); }
};

// A text in the store; absent reads "".
class SavedText : public Fact {
public:
    explicit SavedText(const FactInfo& info) : Fact(info) {}
    const std::string& in(const SettingsStore& store) const;
    void save(SettingsStore& store, const std::string& value) const;
    const char* key() const { return info_.name; }
    bool holds(const SettingsStore& store) const override { return !in(store).empty(); }
};

// The saved truth known by `key`, for scene data that names one ("DinamiteInstalled", "Item3"),
// or null.
const SavedTruth* findSavedTruth(const std::string& key);

namespace fact {

// Run flags: the app's run.
extern RunFlag doorKey;           // DoorScript.doorKey: the door key is held
extern RunFlag dinamiteHeld;      // DinamiteTrigger.hadDinamite: the dynamite is held
extern RunFlag lighterHeld;       // LighterTrigger.ligher: the lighter is held
extern RunFlag carKey;            // CarTrigger.key: the car key is held
extern RunFlag carRepaired;       // CarTrigger.remonted: four wheels are on the car
extern RunFlag codeTyped;         // CodeDoor.doorKey: the safe's code was typed
extern RunFlag codeKnown;         // GetPass.codeKnown: this load's code note was read
extern RunFlag redKey;            // HouseInEight.RedKey, LiftAcess.RedKey: the red key is held
extern RunFlag pliers;            // HouseIntwo.Pliers: the pliers are held
extern RunFlag roofHammer;        // HummerTriggerDoor.Hammer: the roof's hammer is held
extern RunFlag introPlayed;       // AnimTrigger.played: the intro has been seen
extern RunFlag donkeyInPen;       // DonkeyController.donkey: no donkey reward holds it away
extern RunFlag donkeyOffer;       // DonkeyController.donkeyPanel: the donkey's offer may show
extern RunFlagFamily unlocks;     // AdsDemoScript.Item1..Item12: the rewarded unlocks
extern RunFlag donkeyReward;      // AdsDemoScript.donkey: the donkey is led away
extern RunFlag revivalDue;        // AdsDemoScript.rev: a revival waits for the ad controller
extern RunNumber nextReward;      // AdsDemoScript.WhatAd: the reward of the next video
extern RunFlag safeOpened;        // Cat.isSafeOpened: never set
extern RunFlag finalSceneLighter; // FinalScene.lighter: never set

// Saved progress: the settings store.
extern SavedTruth savedDoorKey;       // "redKey"
extern SavedTruth savedDinamite;      // "dinamite"
extern SavedTruth savedLighter;       // "lighter"
extern SavedTruth savedCarKey;        // "carKey"
extern SavedTruth dinamitePlaced;     // "DinamiteInstalled"
extern SavedTruth exploded;           // "explosed"
extern SavedTruth stones;             // "stones"
extern SavedNumber wheelsCount;       // "wheels_count"
extern SavedNumber wheelsTaken;       // "wheels_taken"
extern SavedTruth carFixed;           // "CarFixed"
extern SavedTruth garageScare;        // "garageScreamer"
extern SavedTruth powerCut;           // "electroDisabled"
extern SavedTruth caseHammer;         // "hammer"
extern SavedTruth wallBroken;         // "broken"
extern SavedTruth introSaved;         // "played"
extern SavedText music;               // "Music"
extern SavedTruthFamily savedUnlocks; // "Item1".."Item12"
extern SavedTruth codeNoteRead;       // "codeNoteRead"

// The player's settings: kept by erase all.
extern SavedHundredths lookX;      // "settings.lookX": look speed 0.25..3, default 1
extern SavedHundredths lookY;      // "settings.lookY"
extern SavedSwitch invertLook;     // "settings.invertLook"
extern SavedSwitch leftHanded;     // "settings.leftHanded"
extern SavedHundredths brightness; // "settings.brightness": 0.5..2, default 1
extern SavedHundredths volume;     // "settings.volume": 0..1; absent leaves the volume alone
extern SavedSwitch captions;       // "settings.captions"
extern SavedNumber quality;        // "settings.quality"

// The wheel count the save holds. One out of the range the count is kept in (below 0, or beyond
// what an int holds: a save edited by hand or written by something else) is what the wheels
// taken say ("wheels_taken", a bit a wheel).
int wheelsSoFar(const SettingsStore& store);

} // namespace fact

} // namespace gk
