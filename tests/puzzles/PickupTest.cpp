// The items lying in the world: any collider in the volume offers the take button, any collider
// leaving hides it, and the take sets the item's fact, saves it where it is saved, shows its icon
// and removes the item.

#include "engine/Log.h"
#include "platform/physics_bullet/BulletPhysics.h"
#include "puzzles/Pickup.h"
#include "state/Facts.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gk::vec3;

// One item as its scene file writes it.
struct Item {
    const char* type;
    const char* button;    // field of the take button
    const char* indicator; // field of the icon
    const char* handler;
    gk::RunFlag* held;
    const char* savedKey; // "" when not saved
    bool onStay;          // the pliers: offered at every step inside
    const char* extra;    // further fields, as JSON members
};

const Item kItems[] = {
    {"DoorKey", "ButtonTake", "KeyIndicatorblue", "TakeKey", &gk::fact::doorKey, "redKey", false, ""},
    {"RedKey", "ButtonTake", "KeyIndicatorred", "TakeKey", &gk::fact::redKey, "", false, ""},
    {"CarKey", "ButtonTake", "KeyIndicator", "TakeKey", &gk::fact::carKey, "carKey", false, ""},
    {"Lighter", "TakeLighter", "IndicatorLighter", "Hammer", &gk::fact::lighterHeld, "lighter", false, ""},
    {"Hummerscript", "TakeHammer", "IndicatorHammer", "Hammer", &gk::fact::roofHammer, "", false, ""},
    {"pliers", "ButtonTake", "PliersIndicator", "TakePliers", &gk::fact::pliers, "", true, ""},
    {"DinamiteItem", "ButtonTake", "DinamiteIndicator", "TakeKey", &gk::fact::dinamiteHeld, "dinamite", false,
     R"(, "rateUs": "rate", "dinamiteHint": "hint")"},
};

struct ItemWorld {
    gk::test::TestWorld world;

    // The item at the origin with every reference set (or, with `button` false, its take button
    // left empty); a barrel and the player wait 10 m and 20 m away.
    ItemWorld(const Item& item, bool button = true) {
        std::string fields = std::string(R"(, ")") + item.indicator + R"(": "icon")" + item.extra;
        if (button) fields += std::string(R"(, ")") + item.button + R"(": "take")";
        world.open(R"([{"id": "take", "active": false}, {"id": "icon", "active": false},
          {"id": "rate", "active": false}, {"id": "hint", "active": false},
          {"id": "item", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 1},
            {"type": ")" +
                       std::string(item.type) + "\"" + fields + R"(}]},
          {"id": "barrel", "position": [10, 0, 0], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
            {"type": "RigidBody", "isKinematic": true}]},
          {"id": "player", "tag": "Player", "position": [20, 0, 0], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
            {"type": "RigidBody", "isKinematic": true}]}])",
                   gk::createBulletPhysics());
        world.frames(1);
    }
    void put(const std::string& id, vec3 at, int frames = 2) {
        world.object(id).transform().setPosition(at);
        world.frames(frames);
    }
    bool shown(const std::string& id) { return world.object(id).activeSelf(); }
    bool present() { return world.engine().scenes().active()->findById("item") != nullptr; }
    void take(const Item& item) {
        gk::Component* c = world.object("item").components().back().get();
        // As a button press runs it: inside the engine's guard, which logs a missing reference.
        c->invoke(*c->type().handler(item.handler), gk::Value());
        world.frames(1);
    }
};

class EveryItem : public ::testing::TestWithParam<Item> {};

TEST_P(EveryItem, AnyColliderInsideOffersItAndAnyLeavingWithdrawsIt) {
    const Item& item = GetParam();
    ItemWorld w(item);
    EXPECT_FALSE(w.shown("take"));
    w.put("barrel", {0, 0, 0});
    EXPECT_TRUE(w.shown("take")) << "a barrel, or a monster, offers it too";
    w.put("player", {0.3f, 0, 0});
    w.put("barrel", {10, 0, 0}, 1);
    EXPECT_FALSE(w.shown("take")) << "the barrel left while the player stays";
    w.world.frames(2);
    EXPECT_EQ(w.shown("take"), item.onStay) << "only the pliers offer themselves again at the next step";
}

TEST_P(EveryItem, TakingSetsItsFactSavesItShowsItsIconAndRemovesIt) {
    const Item& item = GetParam();
    ItemWorld w(item);
    w.put("player", {0, 0, 0});
    ASSERT_FALSE(*item.held);
    w.take(item);
    EXPECT_TRUE(*item.held);
    EXPECT_FALSE(w.shown("take"));
    EXPECT_TRUE(w.shown("icon"));
    EXPECT_FALSE(w.present()) << "no second take";
    for (const char* key : {"redKey", "carKey", "lighter", "dinamite"})
        EXPECT_EQ(w.world.engine().store().getText(key), key == std::string(item.savedKey) ? "true" : "") << key;
    bool dynamite = item.type == std::string("DinamiteItem");
    EXPECT_EQ(w.shown("rate"), dynamite);
    EXPECT_EQ(w.world.engine().analytics().count("TakedDinamite"), dynamite ? 1 : 0);
}

TEST_P(EveryItem, AnEmptyTakeButtonEndsTheTakeThereWithTheStepsBeforeItDone) {
    const Item& item = GetParam();
    ItemWorld w(item, false);
    w.take(item);
    EXPECT_EQ(w.world.engine().log().count(gk::LogLevel::Error), 1);
    EXPECT_TRUE(w.present());
    // The lighter and the hammer show their icon first; the hammer sets its fact before the button.
    std::string type = item.type;
    EXPECT_EQ(w.shown("icon"), type == "Lighter" || type == "Hummerscript");
    EXPECT_EQ(bool(*item.held), type != "Lighter");
    EXPECT_EQ(w.world.engine().store().getText("lighter"), "") << "the lighter saves after its button";
}

INSTANTIATE_TEST_SUITE_P(Pickups, EveryItem, ::testing::ValuesIn(kItems),
                         [](const auto& info) { return std::string(info.param.type); });

TEST(DinamiteItem, ShowsItsIconEveryFrameOnceTheDynamiteIsPlacedAndNeverHidesIt) {
    ItemWorld w(kItems[6]);
    w.world.frames(2);
    EXPECT_FALSE(w.shown("icon"));
    w.world.engine().store().setText("DinamiteInstalled", "true");
    w.world.frames(1);
    EXPECT_TRUE(w.shown("icon"));
    w.world.object("icon").setActive(false);
    w.world.frames(1);
    EXPECT_TRUE(w.shown("icon")) << "every frame";
    w.world.engine().store().setText("DinamiteInstalled", "TRUE");
    w.world.frames(1);
    EXPECT_TRUE(w.shown("icon")) << "never hidden by the refresh";
}

TEST(Pickups, AFieldOfAnotherItemIsALoadError) {
    gk::test::TestWorld world;
    world.write("Bad.json",
                R"({"objects": [{"id": "a"}, {"id": "key", "components": [{"type": "CarKey", "TakeLighter": "a"}]}]})");
    world.build({"Bad.json"});
    std::string error;
    EXPECT_FALSE(world.start().openScene("Bad", error));
    EXPECT_NE(error.find("TakeLighter"), std::string::npos) << error;
}

} // namespace
