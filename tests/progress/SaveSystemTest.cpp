/*
 * Opens a scene whose SaveSystem restores the game in its start, then checks which objects and
 * flags that restore changed. The stored texts and the flags in gk::fact are two separate inputs:
 * the store says what was taken, and the flags may still hold values from before the load. Both
 * are therefore set before the scene opens, and one frame is run before the results are read.
 */
#include "puzzles/DinamiteTrigger.h"
#include "puzzles/DoorScript.h"
#include "puzzles/LighterTrigger.h"
#include "state/Facts.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// All ten references set except `lighter`: the restore must stop at the lighter step.
const char* kSave = R"([
  {"id": "doorKey"}, {"id": "carKey"}, {"id": "dinamite"}, {"id": "placed", "active": false}, {"id": "rocks"},
  {"id": "iDoor", "active": false}, {"id": "iCar", "active": false}, {"id": "iLighter", "active": false},
  {"id": "iDinamite", "active": false},
  {"id": "save", "components": [{"type": "SaveSystem", "redKey": "doorKey", "carKey": "carKey", "dinamite": "dinamite",
    "placedDinamite": "placed", "rocks": "rocks", "indicatorRedKey": "iDoor", "indicatorCarKey": "iCar",
    "lighterIndicator": "iLighter", "dinamiteIndicator": "iDinamite"}]}
])";

} // namespace

TEST(SaveSystem, EmptyReferenceEndsTheRestoreAtItsStep) {
    gk::test::TestWorld world;
    world.write("Test.json", std::string("{\"objects\": ") + kSave + "}");
    world.build({"Test.json"});
    gk::Engine& engine = world.start();
    // carKey and explosed belong to steps after the lighter's. They are stored as taken so that
    // those steps, had they run, would have hidden the car key and the rocks.
    engine.store().setText("redKey", "true");
    engine.store().setText("dinamite", "true");
    engine.store().setText("carKey", "true");
    engine.store().setText("explosed", "true");
    // Nothing is stored for the lighter, so a lighter step that got as far as its flag would have
    // cleared it.
    gk::fact::lighterHeld = true;
    std::string error;
    ASSERT_TRUE(engine.openScene(0, error)) << error;
    world.frames(1);
    EXPECT_FALSE(world.object("doorKey").activeSelf()) << "steps before the empty reference took effect";
    EXPECT_TRUE(gk::fact::doorKey);
    EXPECT_TRUE(gk::fact::dinamiteHeld);
    EXPECT_TRUE(world.object("carKey").activeSelf()) << "steps after it did not run";
    EXPECT_TRUE(world.object("rocks").activeSelf());
    EXPECT_TRUE(gk::fact::lighterHeld) << "the lighter step ended before its flag";
    // The empty reference ends the whole start with a single logged error, and opening the scene
    // still succeeds.
    ASSERT_EQ(engine.log().count(gk::LogLevel::Error), 1);
    EXPECT_TRUE(engine.log().contains("SaveSystem.start")) << engine.log().lines().back().text;
    EXPECT_TRUE(engine.log().contains("lighter"));
}

TEST(SaveSystem, ClearsAFlagLeftTrueWhenTheStoreSaysNotTaken) {
    gk::test::TestWorld world;
    std::string full = kSave;
    // Fills in the missing reference so the restore can run to its end. The door key serves as the
    // lighter here, and with nothing stored as taken it stays shown.
    full.insert(full.find("\"placedDinamite\""), "\"lighter\": \"doorKey\", ");
    world.write("Test.json", "{\"objects\": " + full + "}");
    world.build({"Test.json"});
    gk::Engine& engine = world.start();
    gk::fact::doorKey = true;
    std::string error;
    ASSERT_TRUE(engine.openScene(0, error)) << error;
    world.frames(1);
    EXPECT_FALSE(gk::fact::doorKey);
    EXPECT_TRUE(world.object("doorKey").activeSelf());
    EXPECT_FALSE(world.object("iDoor").activeSelf());
}
