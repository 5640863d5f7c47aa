// The rules of the physics reports that the game leans on, pinned against a small fake backend:
// reports reach every component of both objects, disabled ones too; a trigger pair reports stay
// at every physics step; hiding or removing an object inside a volume ends the pair without an
// exit, and showing it again there brings a new enter (shown elsewhere, the exit it missed:
// TeleportReportsTest.cpp); reports about a side that is no longer in the world are dropped,
// whatever a backend sends.

#include "engine/PhysicsWorld.h"
#include "engine/Registry.h"
#include "tests/support/FakePhysics.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using gk::test::Probe;

namespace {

const char* kScene = R"([
  {"id": "volume", "name": "Volume", "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
    {"type": "Probe", "label": "v1"}, {"type": "Probe", "label": "v2"}]},
  {"id": "mover", "name": "Mover", "position": [10, 0, 0], "components": [
    {"type": "RigidBody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.5},
    {"type": "Probe", "label": "m"}]},
  {"id": "hand", "name": "Hand", "parent": "mover", "position": [0, 5, 0], "components": [
    {"type": "SphereCollider", "radius": 0.2}, {"type": "Probe", "label": "h"}]}
])";

// The scene on the fake backend; a frame of 0.02 s is one physics step.
struct Rig {
    Rig() {
        Probe::calls.clear();
        auto backend = std::make_unique<gk::test::FakePhysics>();
        fake = backend.get();
        world.open(kScene, std::move(backend));
    }
    void step(int n = 1) { world.frames(n, 0.02f); }
    // The hand reaches into the volume with the mover (it is held above it otherwise).
    void lowerHand() { world.object("hand").transform().localPosition = gk::vec3(0.0f); }
    void moveIn() {
        world.object("mover").transform().setPosition(gk::vec3(0.0f));
        step();
    }
    Probe& probe(const std::string& id, const std::string& label) {
        for (const auto& c : world.object(id).components())
            if (auto* p = dynamic_cast<Probe*>(c.get()); p && p->label == label) return *p;
        throw std::runtime_error("no probe " + label);
    }
    gk::BodyId body(const std::string& id) { return world.object(id).getComponent<gk::Collider>()->body(); }

    gk::test::TestWorld world;
    gk::test::FakePhysics* fake = nullptr;
};

int count(const std::string& call) { return Probe::count(call); }

} // namespace

TEST(PhysicsWorld, AReportReachesEveryComponentOfBothObjects) {
    Rig rig;
    rig.moveIn();
    EXPECT_EQ(count("v1:enter Mover"), 1);
    EXPECT_EQ(count("v2:enter Mover"), 1);
    EXPECT_EQ(count("m:enter Volume"), 1);
}

TEST(PhysicsWorld, AReportReachesDisabledComponents) {
    Rig rig;
    rig.probe("volume", "v2").setEnabled(false);
    rig.moveIn();
    rig.step();
    EXPECT_EQ(count("v2:enter Mover"), 1);
    EXPECT_EQ(count("v2:stay Mover"), 1);
    EXPECT_EQ(count("v1:enter Mover"), 1) << "a disabled component takes nothing from the collider";
}

TEST(PhysicsWorld, APairReportsStayAtEveryPhysicsStep) {
    Rig rig;
    rig.moveIn();
    int before = rig.fake->steps;
    rig.world.frames(1, 0.06f); // three steps in one frame
    ASSERT_EQ(rig.fake->steps - before, 3);
    EXPECT_EQ(count("v1:stay Mover"), 3);
    EXPECT_EQ(count("m:stay Volume"), 3);
}

TEST(PhysicsWorld, HidingEitherSideInsideEndsThePairWithoutExitAndShowingItBringsANewEnter) {
    for (const char* hidden : {"mover", "volume"}) {
        Rig rig;
        rig.moveIn();
        rig.world.object(hidden).setActive(false);
        rig.step(3);
        EXPECT_EQ(count("v1:exit Mover"), 0) << hidden;
        EXPECT_EQ(count("m:exit Volume"), 0) << hidden;
        EXPECT_EQ(count("v1:stay Mover"), 0) << hidden;
        rig.world.object(hidden).setActive(true);
        rig.step();
        EXPECT_EQ(count("v1:enter Mover"), 2) << hidden;
        EXPECT_EQ(count("m:enter Volume"), 2) << hidden;
    }
}

TEST(PhysicsWorld, RemovingAnObjectInsideEndsThePairWithoutExit) {
    Rig rig;
    rig.moveIn();
    gk::BodyId body = rig.body("mover");
    rig.world.engine().activeScene()->destroy(rig.world.object("mover"));
    rig.step(3);
    EXPECT_EQ(count("v1:exit Mover"), 0);
    EXPECT_EQ(count("m:exit Volume"), 0);
    EXPECT_EQ(rig.fake->body(body), nullptr) << "the body left the world with its object";
}

TEST(PhysicsWorld, ReportsAboutASideOutOfTheWorldAreDropped) {
    Rig rig;
    rig.moveIn();
    gk::BodyId volume = rig.body("volume"), mover = rig.body("mover");
    rig.world.object("mover").setActive(false);
    // A backend that still reports the hidden body, and one that reports a body it never made.
    rig.fake->extra = {{gk::ContactKind::TriggerExit, volume, mover},
                       {gk::ContactKind::TriggerStay, mover, volume},
                       {gk::ContactKind::TriggerEnter, volume, 999}};
    rig.step();
    EXPECT_EQ(count("v1:exit Mover"), 0);
    EXPECT_EQ(count("v1:stay Mover"), 0);
    EXPECT_EQ(count("m:exit Volume"), 0);
    EXPECT_TRUE(rig.fake->extra.empty());
}

namespace {

// Hides whatever enters its object's volume, as a capture does.
class HideOnEnter : public gk::Component {
public:
    void onTriggerEnter(gk::Collider& other) override { other.object().setActive(false); }
    static void describe(gk::Fields<HideOnEnter>&) {}
};

[[maybe_unused]] const bool registered = gk::Registry::get().add<HideOnEnter>("HideOnEnter");

} // namespace

TEST(PhysicsWorld, ASideHiddenByAReportGetsNoMoreReportsOfThatStep) {
    Rig rig;
    rig.world.object("volume").addComponent<HideOnEnter>();
    rig.lowerHand();
    rig.moveIn();
    EXPECT_FALSE(rig.world.object("mover").activeInHierarchy());
    EXPECT_EQ(count("v1:enter Mover"), 1) << "the volume's own components all hear it";
    EXPECT_EQ(count("m:enter Volume"), 0);
    EXPECT_EQ(count("h:enter Volume"), 0) << "the hand's pair comes later in the same step";
}

TEST(PhysicsWorld, AColliderUnderABodyReportsToTheBodysObjectToo) {
    Rig rig;
    rig.lowerHand();
    rig.moveIn();
    EXPECT_EQ(count("h:enter Volume"), 1);
    EXPECT_EQ(count("m:enter Volume"), 2) << "its own collider's enter and the hand's";
    EXPECT_EQ(count("v1:enter Hand"), 1);
}

TEST(PhysicsWorld, AnObjectsCollidersAndItsChildrensAreOneThingAndNeverReportEachOther) {
    Probe::calls.clear();
    gk::test::TestWorld world;
    world.open(R"([
      {"id": "door", "name": "Door", "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]}, {"type": "Probe", "label": "d"}]},
      {"id": "leaf", "name": "Leaf", "parent": "door", "position": [0.7, 0, 0], "components": [
        {"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider", "size": [1.4, 2, 0.1]},
        {"type": "Probe", "label": "l"}]},
      {"id": "visitor", "name": "Visitor", "position": [10, 0, 0], "components": [
        {"type": "RigidBody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.4}]}
    ])",
               std::make_unique<gk::test::FakePhysics>());
    world.frames(3, 0.02f);
    EXPECT_EQ(count("d:enter Leaf"), 0) << "the door's volume does not see its own leaf";
    EXPECT_EQ(count("l:enter Door"), 0);
    world.object("visitor").transform().setPosition(gk::vec3(-1, 0, 0));
    world.frames(1, 0.02f);
    EXPECT_EQ(count("d:enter Visitor"), 1) << "anything else still counts";
}
