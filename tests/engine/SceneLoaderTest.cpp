/*
 * Loads scenes from JSON text and checks either the objects that come out or the error message.
 * Scenes that must load mostly go through TestWorld::open, which takes the bare object list;
 * failing ones are written as files, built, and opened with Engine::openScene, which returns false
 * and fills a string. Broken inputs sit in a table driven by one parameterised test, while
 * prefabs, overrides and nesting limits have tests of their own. Messages are matched by
 * fragments, so rewording a loader error can fail tests here. Files are written before build, and
 * build comes before start.
 */
#include "engine/SceneLoader.h"
#include "engine/ui/Button.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: a label for failure output, the JSON value to place under "objects", and
// the fragments to look for. The pointers refer to string literals, so rows can be copied as test
// parameters without owning text.
struct BadScene {
    const char* what;
    const char* objects;               // the scene's object list
    std::vector<const char*> mentions; // the error names these
};

// Fragments are searched for separately, so their order within a row does not matter. The id a is
// listed with its quotes because a bare letter would match almost any message. In the row that
// lists a child first, a's parent b exists but b's parent ghost does not, so the error must blame
// b.
const BadScene kBadScenes[] = {
    {"malformed JSON", R"([{"id": "a",])", {"Bad.json", "malformed"}},
    {"unknown component", R"([{"id": "a", "components": [{"type": "Nope"}]}])", {"Bad.json", "\"a\"", "Nope"}},
    {"unknown field",
     R"([{"id": "a", "components": [{"type": "Probe", "colour": 1}]}])",
     {"Bad.json", "\"a\"", "colour"}},
    {"wrong value type",
     R"([{"id": "a", "components": [{"type": "Probe", "label": 3}]}])",
     {"Bad.json", "\"a\"", "label", "text"}},
    {"reference to a missing id",
     R"([{"id": "a", "components": [{"type": "Probe", "other": "ghost"}]}])",
     {"Bad.json", "\"a\"", "other", "ghost"}},
    {"missing parent", R"([{"id": "a", "parent": "ghost"}])", {"Bad.json", "\"a\"", "parent"}},
    {"parent cycle", R"([{"id": "a", "parent": "b"}, {"id": "b", "parent": "a"}])", {"Bad.json", "parent", "cycle"}},
    {"duplicate id", R"([{"id": "a"}, {"id": "a"}])", {"Bad.json", "\"a\"", "twice"}},
    {"unknown handler",
     R"([{"id": "a", "components": [{"type": "Probe"}, {"type": "Button", "onClick": [{"target": "a", "component": "Probe", "handler": "Nope"}]}]}])",
     {"Bad.json", "\"a\"", "onClick", "Nope"}},
    {"binding to an object without the component",
     R"([{"id": "a", "components": [{"type": "Button", "onClick": [{"target": "a", "component": "Probe", "handler": "Touch"}]}]}])",
     {"Bad.json", "onClick", "no Probe"}},
    {"missing prefab", R"([{"id": "a", "prefab": "prefabs/None.json"}])", {"Bad.json", "\"a\"", "prefab", "None.json"}},
    {"unknown object key", R"([{"id": "a", "colour": 1}])", {"Bad.json", "\"a\"", "colour"}},
    {"not a list of objects", R"({"a": 1})", {"Bad.json", "objects"}},
    {"integer out of range",
     R"([{"id": "a", "components": [{"type": "Canvas", "sortingOrder": 1e300}]}])",
     {"Bad.json", "\"a\"", "sortingOrder", "range"}},
    {"fraction for an integer",
     R"([{"id": "a", "components": [{"type": "Canvas", "sortingOrder": 1.5}]}])",
     {"Bad.json", "sortingOrder", "integer"}},
    {"malformed clip",
     R"([{"id": "a", "components": [{"type": "ClipPlayer", "clips": [{"name": "x", "tracks": [{"property": "spin", "keys": []}]}]}]}])",
     {"Bad.json", "clips", "spin"}},
    {"binding that is not an object",
     R"([{"id": "a", "components": [{"type": "Button", "onClick": ["a"]}]}])",
     {"Bad.json", "onClick", "binding"}},
    {"unknown binding key",
     R"([{"id": "a", "components": [{"type": "Probe"}, {"type": "Button", "onClick": [{"target": "a", "component": "Probe", "handler": "Touch", "when": 1}]}]}])",
     {"Bad.json", "\"a\"", "onClick", "when"}},
    {"object for a list",
     R"([{"id": "a", "components": [{"type": "ClipPlayer", "clips": {"name": "x"}}]}])",
     {"Bad.json", "\"a\"", "clips", "expected a list, found an object"}},
    {"child listed before a parent whose parent is missing",
     R"([{"id": "a", "parent": "b"}, {"id": "b", "parent": "ghost"}])",
     {"Bad.json", "\"b\"", "parent", "ghost"}},
    {"object for a number",
     R"([{"id": "a", "components": [{"type": "Canvas", "sortingOrder": {"value": 1}}]}])",
     {"Bad.json", "\"a\"", "sortingOrder", "found an object"}},
};

// Holds no state; it exists to hand each BadScene to TEST_P through GetParam.
class SceneLoaderErrors : public ::testing::TestWithParam<BadScene> {};

} // namespace

// Opens a good scene first so that there is something to keep, then tries the bad one by both
// routes: openScene, which hands the error back, and loadScene, which is judged by the log and the
// active scene.
TEST_P(SceneLoaderErrors, NamesFileObjectAndFieldAndKeepsTheCurrentScene) {
    const BadScene& bad = GetParam();
    gk::test::TestWorld world;
    world.write("Good.json", R"({"objects": [{"id": "kept"}]})");
    // The row is pasted in unparsed, which lets it be broken JSON or something other than a list.
    // The malformed row gives {"objects": [{"id": "a",]}.
    world.write("Bad.json", std::string("{\"objects\": ") + bad.objects + "}");
    world.build({"Good.json", "Bad.json"});
    gk::Engine& engine = world.start();
    std::string error;
    // An ASSERT, because without Good open the later check that it was kept would mean nothing.
    ASSERT_TRUE(engine.openScene("Good", error)) << error;
    EXPECT_FALSE(engine.openScene("Bad", error)) << bad.what;
    for (const char* m : bad.mentions) EXPECT_NE(error.find(m), std::string::npos) << bad.what << ": " << error;
    // Inside a running game the load is logged and the scene stays.
    engine.loadScene("Bad");
    // The outcome of loadScene is looked at after a frame has run, by which point the request must
    // have been handled.
    world.frames(1);
    EXPECT_EQ(engine.activeScene()->name(), "Good");
    EXPECT_TRUE(engine.log().contains("Bad.json"));
}

// Test names in gtest cannot contain spaces, so the labels will not do and the row's index is
// used: "malformed JSON" is Case0. Inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, SceneLoaderErrors, ::testing::ValuesIn(kBadScenes),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// An instance's root object takes the instance's own id and the other object gets it as a prefix,
// so leaf in Pair.json becomes left/leaf and right/leaf. Overrides are keyed by the ids used
// inside the prefab, not by these longer ones.
TEST(SceneLoader, PrefabInstancesTakeOverridesAndResolveTheirOwnIds) {
    gk::test::TestWorld world;
    world.write("prefabs/Pair.json", R"({"objects": [
      {"id": "root", "name": "Pair", "components": [{"type": "Probe", "label": "root", "other": "leaf"}]},
      {"id": "leaf", "name": "Leaf", "parent": "root", "position": [1, 0, 0]}
    ]})");
    gk::Engine& engine = world.open(R"([
      {"id": "left", "prefab": "prefabs/Pair.json", "position": [-5, 0, 0]},
      {"id": "right", "prefab": "prefabs/Pair.json", "name": "RightPair", "position": [5, 0, 0],
       "overrides": {"leaf": {"name": "Tip", "active": false}, "root": {"components": {"Probe": {"label": "r"}}}}}
    ])");
    gk::Scene& scene = *engine.activeScene();
    auto& left = world.component<gk::test::Probe>("left");
    auto& right = world.component<gk::test::Probe>("right");
    EXPECT_EQ(left.other.get(), scene.findById("left/leaf")) << "a prefab's reference stays inside its instance";
    EXPECT_EQ(right.other.get(), scene.findById("right/leaf"));
    EXPECT_EQ(right.label, "r");
    EXPECT_EQ(scene.findById("right")->name, "RightPair");
    EXPECT_EQ(scene.findById("right/leaf")->name, "Tip");
    EXPECT_FALSE(scene.findById("right/leaf")->activeSelf());
    // The leaf's own x of 1 is added to the instance's -5, giving -4.
    EXPECT_NEAR(scene.findById("left/leaf")->transform().position().x, -4.0f, 1e-5);
    // Paths are made of names, not ids; both parts of this one come from the scene's changes to
    // the prefab.
    EXPECT_NE(scene.findByPath("RightPair/Tip"), nullptr);
}

// Ids grow by one part per level of nesting, as in a/own/leaf. A reference is looked up in the
// inner instance first and then in the prefab around it.
TEST(SceneLoader, APrefabInsideAPrefabReachesTheObjectsOfTheOuterOne) {
    gk::test::TestWorld world;
    world.write("prefabs/Pair.json", R"({"objects": [
      {"id": "root", "components": [{"type": "Probe", "label": "inner"}]},
      {"id": "leaf", "parent": "root"}
    ]})");
    world.write("prefabs/Menu.json", R"({"objects": [
      {"id": "menu"},
      {"id": "panel", "parent": "menu"},
      {"id": "leaf", "parent": "menu"},
      {"id": "button", "prefab": "prefabs/Pair.json", "parent": "menu",
       "overrides": {"root": {"components": {"Probe": {"other": "panel"}}}}},
      {"id": "own", "prefab": "prefabs/Pair.json", "parent": "menu",
       "overrides": {"root": {"components": {"Probe": {"other": "leaf"}}}}}
    ]})");
    // The scene has a panel of its own, so a lookup that skipped the Menu instance would find the
    // wrong object instead of failing.
    gk::Engine& engine = world.open(R"([{"id": "panel"}, {"id": "a", "prefab": "prefabs/Menu.json"}])");
    gk::Scene& scene = *engine.activeScene();
    // Pair.json has no panel, so the search moves out to the Menu instance and ends at a/panel.
    EXPECT_EQ(world.component<gk::test::Probe>("a/button").other.get(), scene.findById("a/panel"));
    EXPECT_EQ(world.component<gk::test::Probe>("a/own").other.get(), scene.findById("a/own/leaf"))
        << "the innermost instance is searched first";
}

// Standard JSON has no comments. The line break inside the text matters, because it ends the //
// form; the second comment uses the block form.
TEST(SceneLoader, CommentsAreAllowed) {
    gk::test::TestWorld world;
    gk::Engine& engine = world.open("[ // the objects\n {\"id\": \"a\"} /* one */ ]");
    EXPECT_NE(engine.activeScene()->findById("a"), nullptr);
}

// The bad reference lands in a Probe declared in Pair.json, but the text that is wrong stands in
// Level.json, so the message must name that file and the instance's id pair rather than the
// prefab's root.
TEST(SceneLoader, AnOverrideErrorNamesTheSceneThatWroteIt) {
    gk::test::TestWorld world;
    world.write("prefabs/Pair.json", R"({"objects": [{"id": "root", "components": [{"type": "Probe"}]}]})");
    world.write("Level.json", R"({"objects": [
      {"id": "pair", "prefab": "prefabs/Pair.json", "overrides": {"root": {"components": {"Probe": {"other": "ghost"}}}}}
    ]})");
    world.build({"Level.json"});
    gk::Engine& engine = world.start();
    std::string error;
    EXPECT_FALSE(engine.openScene(0, error));
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix
    // check: nothing may come before the file name.
    EXPECT_EQ(error.rfind("Level.json: object \"pair\": field \"other\"", 0), 0u) << error;
}

namespace {

// A one-object scene whose Probe "label" holds `levels` nested lists: [[[...]]].
std::string deeplyNestedValue(int levels) {
    // With levels at 2 the value is [[]]. The brackets balance, so the text stays well-formed and
    // the load cannot fail on syntax.
    return R"([{"id": "deep", "components": [{"type": "Probe", "label": )" + std::string(levels, '[') +
           std::string(levels, ']') + "}]}]";
}

// `count` objects, each the parent of the next.
std::string chainOfObjects(int count) {
    std::string objects = R"([{"id": "o0"})";
    // Starts at 1 because o0 is the root and has no parent. A count of 3 gives o0, o1 under o0,
    // and o2 under o1.
    for (int i = 1; i < count; ++i)
        objects += R"(, {"id": "o)" + std::to_string(i) + R"(", "parent": "o)" + std::to_string(i - 1) + "\"}";
    return objects + "]";
}

// The failure check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
// returns a value. The message is returned by value, as the world is gone once the function ends.
std::string loadError(const std::string& objects) {
    gk::test::TestWorld world;
    world.write("Bad.json", "{\"objects\": " + objects + "}");
    world.build({"Bad.json"});
    gk::Engine& engine = world.start();
    std::string error;
    EXPECT_FALSE(engine.openScene("Bad", error));
    return error;
}

} // namespace

TEST(SceneLoader, ValuesNestedBeyondASaneDepthAreALoadError) {
    // Far past the depth at which walking the value used to overflow the stack.
    std::string error = loadError(deeplyNestedValue(100000));
    EXPECT_NE(error.find("Bad.json: object \"deep\": field \"label\""), std::string::npos) << error;
    // The label field takes text, so a list is wrong there at any depth; this fragment shows that
    // the depth was the reason reported.
    EXPECT_NE(error.find("nest deeper"), std::string::npos) << error;
}

TEST(SceneLoader, ObjectsNestedBeyondASaneDepthAreALoadError) {
    std::string error = loadError(chainOfObjects(300));
    // o257 has 257 objects above it, and the message must name it rather than the end of the
    // chain, o299. The id follows from the loader's depth limit and has to move with it.
    EXPECT_NE(error.find("Bad.json: object \"o257\": field \"parent\""), std::string::npos) << error;
    EXPECT_NE(error.find("nest deeper"), std::string::npos) << error;
}

// The deepest object, o199, has 199 above it, which keeps the chain under the bound that the
// 300-object one crosses.
TEST(SceneLoader, ADeepButSaneHierarchyLoads) {
    gk::test::TestWorld world;
    gk::Engine& engine = world.open(chainOfObjects(200));
    world.frames(2);
    EXPECT_EQ(world.object("o199").transform().parent(), &world.object("o198").transform());
    // Entries of other levels are accepted; a single error entry fails the test.
    EXPECT_TRUE(engine.log().lines().empty() || engine.log().count(gk::LogLevel::Error) == 0);
}
