/*
 * Checks the table of facts: rows are found by name or alias, and their values live either in a
 * SettingsStore or in the Registry's shared flags. Tests of saved facts build their own store in
 * memory, so they share nothing through it. Shared flags outlive a test, so the test that reads
 * them by name resets the registry first, then again to see the starting values.
 */
#include "state/Facts.h"

#include "engine/Registry.h"
#include "engine/SettingsStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

gk::SettingsStore memoryStore() { return gk::SettingsStore(std::make_unique<gk::MemoryStoreBackend>()); }

// One saved value and the truth it should read as. isInt picks whether integer or text goes into
// the store; the other is only printed on failure.
struct Reading {
    const char* key;
    bool isInt;
    const char* text;
    long long integer;
    bool set;
};

} // namespace

TEST(Facts, EachNameIsOneRowAndFindsIt) {
    std::set<std::string> names;
    for (const gk::Fact* fact : gk::allFacts()) {
        const gk::FactInfo& row = fact->info();
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        // Aliases go into the same set as names, so an alias that repeats another row's name fails
        // too. A row without an alias holds an empty string, not null, since its first character
        // is read here.
        if (*row.alias) { EXPECT_TRUE(names.insert(row.alias).second) << row.alias; }
        EXPECT_EQ(gk::findFact(row.name), fact) << row.name;
    }
    EXPECT_EQ(gk::findFact("LiftAcess.RedKey"), &gk::fact::redKey);
    EXPECT_EQ(gk::findFact("nothing"), nullptr);
}

// A saved game keeps each truth in the form it always had; nothing else counts.
TEST(Facts, SavedTruthsReadOnlyTheirOwnForm) {
    const Reading cases[] = {
        {"carKey", false, "true", 0, true},           {"carKey", false, "True", 0, false},
        {"carKey", false, " true", 0, false},         {"carKey", true, "", 1, false},
        {"electroDisabled", true, "", 1, true},       {"electroDisabled", true, "", 2, false},
        {"electroDisabled", false, "true", 0, false}, {"Item7", true, "", 1, true},
        {"Item7", false, "true", 0, false},           {"DinamiteInstalled", false, "yes", 0, false},
    };
    for (const Reading& r : cases) {
        auto store = memoryStore();
        if (r.isInt) store.setInt(r.key, r.integer);
        else store.setText(r.key, r.text);
        const gk::SavedTruth* truth = gk::findSavedTruth(r.key);
        ASSERT_NE(truth, nullptr) << r.key;
        EXPECT_EQ(truth->in(store), r.set) << r.key << " " << r.text << r.integer;
    }
}

TEST(Facts, SavedTruthsWriteTheFormSavedGamesHold) {
    auto store = memoryStore();
    gk::fact::savedCarKey.save(store);
    gk::fact::wallBroken.save(store);
    // The number becomes part of the key: 12 is saved under Item12, as the integer 1, while the
    // car key is saved as text.
    gk::fact::savedUnlocks.save(store, 12);
    EXPECT_EQ(store.getText("carKey"), "true");
    EXPECT_EQ(store.getInt("broken"), 1);
    EXPECT_EQ(store.getInt("Item12"), 1);
    EXPECT_TRUE(gk::fact::savedUnlocks.in(store, 12));
}

TEST(Facts, AFamilyOutsideItsNumbersNeitherReadsNorWrites) {
    auto store = memoryStore();
    // 12 is accepted above, but 13 and 0 are outside the family: their key is empty, and saving
    // them must not leave even an entry under that empty key.
    gk::fact::savedUnlocks.save(store, 13);
    gk::fact::savedUnlocks.save(store, 0);
    EXPECT_TRUE(store.values().empty());
    EXPECT_EQ(gk::fact::savedUnlocks.key(13), "");
    gk::fact::unlocks.set(13, true);
    EXPECT_FALSE(gk::fact::unlocks.get(13));
    EXPECT_FALSE(gk::fact::unlocks.get(0));
    EXPECT_EQ(gk::fact::unlocks.name(13), "");
    EXPECT_EQ(gk::fact::unlocks.name(12), "AdsDemoScript.Item12");
}

// Scenarios and scene data reach run flags by the names the game has always given them.
TEST(Facts, RunFlagsAreTheRegistrysSharedFlagsUnderTheirNames) {
    gk::Registry::get().resetShared();
    gk::fact::redKey = true;
    EXPECT_TRUE(gk::Registry::get().shared("HouseInEight.RedKey")->get().boolean);
    EXPECT_TRUE(gk::Registry::get().shared("LiftAcess.RedKey")->get().boolean) << "one fact, two names";
    // set returns an error text, empty when the value was taken.
    EXPECT_EQ(gk::Registry::get().shared("AdsDemoScript.Item3")->set(gk::Value::of(true)), "");
    EXPECT_TRUE(gk::fact::unlocks.get(3));
    EXPECT_NE(gk::Registry::get().shared("AdsDemoScript.WhatAd")->set(gk::Value::of(true)), "") << "a number";

    gk::Registry::get().resetShared();
    EXPECT_FALSE(gk::fact::redKey);
    EXPECT_FALSE(gk::fact::unlocks.get(3));
    EXPECT_TRUE(gk::fact::donkeyInPen) << "starts true";
}

TEST(Facts, TheWheelCountFallsBackOnTheWheelsTakenWhenOutOfRange) {
    auto store = memoryStore();
    EXPECT_EQ(gk::fact::wheelsSoFar(store), 0);
    gk::fact::wheelsCount.save(store, 3);
    EXPECT_EQ(gk::fact::wheelsSoFar(store), 3);
    // Three bits of 0b1011 are set, so the fallback gives 3. Of the counts tried below, 1LL << 40
    // would become 0 if cut to 32 bits, so the range must be checked on the full value.
    gk::fact::wheelsTaken.save(store, 0b1011);
    gk::fact::wheelsCount.save(store, -1);
    EXPECT_EQ(gk::fact::wheelsSoFar(store), 3);
    gk::fact::wheelsCount.save(store, 1LL << 40);
    EXPECT_EQ(gk::fact::wheelsSoFar(store), 3);
}

// Erase all keeps exactly the keys under the player's prefix: the table's settings, and no
// saved progress.
TEST(Facts, ErasingKeepsThePlayersSettingsAndNoProgress) {
    const std::string prefix = gk::SettingsStore::kPlayerSettingsPrefix;
    auto store = memoryStore();
    for (const gk::Fact* fact : gk::allFacts()) {
        const gk::FactInfo& row = fact->info();
        if (row.kind == gk::FactKind::RunFlag) continue;
        bool setting = row.kind == gk::FactKind::Setting;
        // rfind from position 0 can match only at the very start, so this asks whether the name
        // begins with the prefix.
        EXPECT_EQ(std::string(row.name).rfind(prefix, 0) == 0, setting) << row.name;
        store.setInt(row.name, 1);
    }
    store.eraseAll();
    for (const gk::Fact* fact : gk::allFacts()) {
        const gk::FactInfo& row = fact->info();
        if (row.kind == gk::FactKind::RunFlag) continue;
        EXPECT_EQ(store.has(row.name), row.kind == gk::FactKind::Setting) << row.name;
    }
}
