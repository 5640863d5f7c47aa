/*
 * Checks how classes are entered in the registry and then found by name. Static flags can be read
 * as "Class.flag" and put back to their starting values without the class being a component. One
 * component class can also stand behind several scene types, each with its own field names,
 * handlers and parameters. The classes here are registered by static initialisers, so the types
 * exist before a test opens a scene that names them.
 */
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// A class with shared flags and no component behaviour.
class Flagged {
public:
    // These initial values are what resetShared() must bring back, and the test compares against
    // them. Being static, they are shared by the whole process, so a test that changes them has to
    // restore them.
    static inline bool lit = true;
    static inline int count = 3;
    static void describe(gk::Fields<Flagged>& f) {
        f.shared("lit", &Flagged::lit);
        f.shared("count", &Flagged::count);
    }
};

// The bool exists only so that the registration runs during static initialisation; nothing reads
// it.
[[maybe_unused]] const bool flaggedRegistered = gk::Registry::get().addFlags<Flagged>("Flagged");

} // namespace

TEST(Registry, SharedFlagsAreReadByNameAndResetToTheirStartingValues) {
    Flagged::lit = false;
    Flagged::count = 9;
    const gk::SharedFlagInfo* lit = gk::Registry::get().shared("Flagged.lit");
    ASSERT_NE(lit, nullptr);
    EXPECT_FALSE(lit->get().boolean);
    EXPECT_EQ(gk::Registry::get().shared("Flagged.count")->get().number, 9);
    gk::Registry::get().resetShared();
    EXPECT_TRUE(Flagged::lit);
    EXPECT_EQ(Flagged::count, 3);
    // addFlags and add are separate: find() looks up scene component types, so a class that has
    // only flags must not turn up there.
    EXPECT_EQ(gk::Registry::get().find("Flagged"), nullptr) << "flags alone make no scene component";
}

namespace {

// One class behind two scene types: each names its reference and its handler its own way and
// gives the target its own name.
class Namer : public gk::Component {
public:
    gk::Ref<gk::SceneObject> target;
    std::string word; // the name given: a parameter of the scene type, not a scene field

    // Follows the reference without a check, so the scene must name a target before the handler is
    // invoked.
    void apply() { target->name = word; }
};

// Binds the same member and method as describeBlue, but under other names. A scene or a handler
// lookup sees only the names given here.
void describeRed(gk::Fields<Namer>& f) {
    f.ref("redTarget", &Namer::target);
    f.handler("Paint", &Namer::apply);
}

void describeBlue(gk::Fields<Namer>& f) {
    f.ref("blue", &Namer::target);
    f.handler("Dye", &Namer::apply);
}

// The last argument sets up a Namer made for this type. It is the only place where "red" enters,
// as word is not among the described fields.
[[maybe_unused]] const bool redRegistered =
    gk::Registry::get().add<Namer>("RedNamer", describeRed, [](Namer& n) { n.word = "red"; });
[[maybe_unused]] const bool blueRegistered =
    gk::Registry::get().add<Namer>("BlueNamer", describeBlue, [](Namer& n) { n.word = "blue"; });

// Takes the object's last component, so the Namer must be the last one listed in the scene. The
// lookup goes through the component's own type, so a name that belongs to the other type fails.
// ASSERT_NE leaves only this function, and the calling test goes on.
void call(gk::SceneObject& o, const std::string& handler) {
    gk::Component* c = o.components().back().get();
    const gk::HandlerInfo* h = c->type().handler(handler);
    ASSERT_NE(h, nullptr) << handler;
    h->invoke(*c, gk::Value());
}

} // namespace

TEST(Registry, OneClassServesTypesOfTheirOwnFieldsAndParameters) {
    gk::test::TestWorld world;
    world.open(R"([{"id": "a"}, {"id": "b"},
      {"id": "red", "components": [{"type": "RedNamer", "redTarget": "a"}]},
      {"id": "blue", "components": [{"type": "BlueNamer", "blue": "b"}]}])");
    call(world.object("red"), "Paint");
    call(world.object("blue"), "Dye");
    EXPECT_EQ(world.object("a").name, "red");
    EXPECT_EQ(world.object("b").name, "blue");
    EXPECT_EQ(world.object("red").components().back()->typeName(), "RedNamer") << "messages name the scene's type";
    EXPECT_EQ(gk::Registry::get().find("RedNamer")->handler("Dye"), nullptr) << "each type has only its own handlers";
}

TEST(Registry, AFieldOfAnotherTypeOfTheSameClassIsALoadError) {
    gk::test::TestWorld world;
    // Object "a" exists and "blue" is a valid field of BlueNamer, so the only fault is using it on
    // a RedNamer. The error must name both the object and the field.
    world.write("Bad.json",
                R"({"objects": [{"id": "a"}, {"id": "red", "components": [{"type": "RedNamer", "blue": "a"}]}]})");
    world.build({"Bad.json"});
    std::string error;
    EXPECT_FALSE(world.start().openScene("Bad", error));
    EXPECT_NE(error.find("\"red\""), std::string::npos) << error;
    EXPECT_NE(error.find("blue"), std::string::npos) << error;
}
