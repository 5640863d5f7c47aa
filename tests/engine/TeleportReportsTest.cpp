// A body that leaves volumes by a move that is no walk (a teleport, a move while its object is
// hidden) gets the same reports a walk out would give, at the same physics step: an exit from
// each volume it left, an enter into each it came to. One table of moves, run on the fake
// backend and on Bullet.

#include "engine/PhysicsWorld.h"
#include "engine/SceneObject.h"
#include "platform/physics_bullet/BulletPhysics.h"
#include "tests/support/FakePhysics.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

using gk::test::Probe;

namespace {

// Two volumes 20 m apart, a body standing in the first (a kinematic sphere, or the player's
// capsule mover); a frame of 0.02 s is one physics step.
std::string scene(bool character) {
    std::string body = character
                           ? R"({"type": "CharacterController", "radius": 0.4, "height": 1.8})"
                           : R"({"type": "RigidBody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.4})";
    return R"([
  {"id": "a", "name": "A", "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "Probe", "label": "a"}]},
  {"id": "b", "name": "B", "position": [20, 0, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "Probe", "label": "b"}]},
  {"id": "body", "name": "Body", "components": [)" +
           body + R"(, {"type": "Probe", "label": "body"}]}
])";
}

struct World {
    World(bool bullet, bool character) {
        Probe::calls.clear();
        if (bullet) world.open(scene(character), gk::createBulletPhysics());
        else world.open(scene(character), std::make_unique<gk::test::FakePhysics>());
        step();
        Probe::calls.clear();
    }
    void step() { world.frames(1, 0.02f); }
    gk::SceneObject& object(const char* id) { return world.object(id); }
    void place(const char* id, gk::vec3 p) { object(id).transform().setPosition(p); }
    // The trigger reports the volumes heard since the last call.
    std::vector<std::string> heard() {
        std::vector<std::string> out;
        for (const std::string& c : Probe::calls)
            if (c.rfind("a:", 0) == 0 || c.rfind("b:", 0) == 0)
                if (c.find("enter") != std::string::npos || c.find("stay") != std::string::npos ||
                    c.find("exit") != std::string::npos)
                    out.push_back(c);
        Probe::calls.clear();
        return out;
    }
    gk::test::TestWorld world;
};

using Move = std::function<void(World&)>;

struct Case {
    const char* name;
    Move before; // done in the frames before the move, one step each
    int stepsBefore;
    Move move;                      // done in the frame before the step looked at
    std::vector<std::string> heard; // what the volumes hear at that step
};

const gk::vec3 kInB{20, 0, 0};

const Case kCases[] = {
    // A walk out: the last move of the walk leaves A; the next step reports the exit.
    {"WalkOut",
     [](World& w) {
         w.place("body", {0.5f, 0, 0});
     },
     1,
     [](World& w) {
         w.place("body", {1.5f, 0, 0});
     },
     {"a:exit Body"}},
    {"TeleportOut",
     nullptr,
     0,
     [](World& w) {
         w.place("body", {-9, 0, 5});
     },
     {"a:exit Body"}},
    {"TeleportIntoAnother", nullptr, 0, [](World& w) { w.place("body", kInB); }, {"b:enter Body", "a:exit Body"}},
    // Hidden inside A, moved while hidden, shown in B: A's exit and B's enter, as a walk gives.
    {"MovedWhileHiddenAndShown",
     [](World& w) {
         w.object("body").setActive(false);
         w.place("body", kInB);
     },
     3,
     [](World& w) { w.object("body").setActive(true); },
     {"b:enter Body", "a:exit Body"}},
    {"HiddenMovedAndShownInOneFrame",
     nullptr,
     0,
     [](World& w) {
         w.object("body").setActive(false);
         w.place("body", {0, 0, 9});
         w.object("body").setActive(true);
     },
     {"a:exit Body"}},
    // Shown again where it was hidden: a new enter, no exit.
    {"HiddenAndShownInPlace",
     [](World& w) { w.object("body").setActive(false); },
     2,
     [](World& w) { w.object("body").setActive(true); },
     {"a:enter Body"}},
    // Shown elsewhere and back before a step: it never left.
    {"ShownAfterAMoveThereAndBack",
     [](World& w) {
         w.object("body").setActive(false);
         w.place("body", kInB);
     },
     1,
     [](World& w) {
         w.place("body", {0, 0, 0});
         w.object("body").setActive(true);
     },
     {"a:enter Body"}},
    // While it stays hidden nothing is reported, wherever it is.
    {"MovedAndStillHidden",
     [](World& w) { w.object("body").setActive(false); },
     1,
     [](World& w) { w.place("body", kInB); },
     {}},
    // The volume hidden while the body stands in it, the body walks away, the volume is shown.
    {"VolumeShownAfterTheBodyLeft",
     [](World& w) {
         w.object("a").setActive(false);
         w.place("body", {0, 0, 9});
     },
     2,
     [](World& w) { w.object("a").setActive(true); },
     {"a:exit Body"}},
    // Removed while hidden: a pair with a side gone ends without a word.
    {"RemovedWhileHidden",
     [](World& w) { w.object("body").setActive(false); },
     1,
     [](World& w) { w.world.engine().activeScene()->destroy(w.object("body")); },
     {}},
};

struct Run {
    const Case* c;
    bool bullet;
    bool character;
};

class TeleportReports : public testing::TestWithParam<Run> {};

TEST_P(TeleportReports, ComeAtTheStepAWalkOutsWould) {
    const Case& c = *GetParam().c;
    World w(GetParam().bullet, GetParam().character);
    w.heard();
    if (c.before) c.before(w);
    for (int i = 0; i < c.stepsBefore; ++i) w.step();
    w.heard();
    c.move(w);
    w.step();
    std::vector<std::string> heard = w.heard();
    std::sort(heard.begin(), heard.end());
    std::vector<std::string> expected = c.heard;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(heard, expected);
    // Nothing more comes later: the exit is not repeated, and no late one follows.
    w.step();
    for (const std::string& s : w.heard()) EXPECT_EQ(s.find("exit"), std::string::npos) << s;
}

std::vector<Run> runs() {
    std::vector<Run> out;
    for (bool bullet : {false, true})
        for (bool character : {false, true})
            for (const Case& c : kCases) out.push_back({&c, bullet, character});
    return out;
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorld, TeleportReports, testing::ValuesIn(runs()), [](const auto& info) {
    return std::string(info.param.bullet ? "Bullet" : "Fake") + (info.param.character ? "Mover" : "Body") +
           info.param.c->name;
});

} // namespace
