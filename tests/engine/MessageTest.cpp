/*
 * Sends a named message to an object and checks which of its components receive it, by handler
 * name and by argument type. The receivers write into one static list, so order across components
 * can be seen, and the return value and error count show the rest. The types must be registered
 * before the fixture opens its scene, which happens during static initialization.
 */
#include "engine/Log.h"
#include "engine/Registry.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace gk::test {
namespace {

// Receivers of the message "Hit": one taking a number, one declaring the name with a text, and
// one whose handler fails.
struct NumberEar : Component {
    // Shared with the text receiver and kept across tests, so the fixture has to empty it before a
    // scene is opened.
    static inline std::vector<std::string> heard;
    std::string label;
    // The number is cut to an integer for a short entry: label "a" with 7.0 is recorded as "a 7".
    void Hit(float v) { heard.push_back(label + " " + std::to_string(static_cast<int>(v))); }
    static void describe(Fields<NumberEar>& f) {
        f.value("label", &NumberEar::label);
        f.handler("Hit", &NumberEar::Hit);
    }
};
struct TextEar : Component {
    void Hit(const std::string& s) { NumberEar::heard.push_back("text " + s); }
    static void describe(Fields<TextEar>& f) { f.handler("Hit", &TextEar::Hit); }
};
struct FailingEar : Component {
    // Matches by name and argument type, so it counts as a receiver even though it throws when
    // called.
    void Hit(float) { throw std::runtime_error("ear broke"); }
    static void describe(Fields<FailingEar>& f) { f.handler("Hit", &FailingEar::Hit); }
};
[[maybe_unused]] const bool r1 = Registry::get().add<NumberEar>("NumberEar");
[[maybe_unused]] const bool r2 = Registry::get().add<TextEar>("TextEar");
[[maybe_unused]] const bool r3 = Registry::get().add<FailingEar>("FailingEar");

struct Messages : testing::Test {
    TestWorld world;
    void SetUp() override {
        NumberEar::heard.clear();
        world.open(R"([
          {"id": "many", "components": [{"type": "NumberEar", "label": "a"}, {"type": "TextEar"},
                                        {"type": "FailingEar"}, {"type": "NumberEar", "label": "b"}]},
          {"id": "none", "name": "Stone"},
          {"id": "text", "name": "Sign", "components": [{"type": "TextEar"}]}])");
        world.frames(1);
        // Drops whatever loading and the first frame logged, so the errors counted later come from
        // the message alone.
        world.engine().log().clear();
    }
    int errors() { return world.engine().log().count(LogLevel::Error); }
};

TEST_F(Messages, EveryNumberReceiverOnTheObjectGetsItInOrderEvenPastAFailingOne) {
    // Three are counted: a, the failing one and b. The failure in the middle must not keep b from
    // being reached.
    EXPECT_EQ(world.object("many").sendMessage("Hit", 7.0f), 3);
    EXPECT_EQ(NumberEar::heard, (std::vector<std::string>{"a 7", "b 7"})) << "the text receiver is not called";
    EXPECT_EQ(errors(), 1) << "the failing receiver is logged by the guard";
    EXPECT_TRUE(world.engine().log().contains("ear broke"));
}

TEST_F(Messages, WithNoReceiverOneErrorIsLogged) {
    EXPECT_EQ(world.object("none").sendMessage("Hit", 1.0f), 0);
    EXPECT_EQ(errors(), 1);
    EXPECT_TRUE(world.engine().log().contains("Hit has no receiver on Stone"));
}

TEST_F(Messages, AHandlerOfThatNameTakingTextIsNoReceiver) {
    EXPECT_EQ(world.object("text").sendMessage("Hit", 1.0f), 0);
    // Had the text handler been called, it would have left an entry here; a matching name with
    // another argument type is treated like no handler.
    EXPECT_TRUE(NumberEar::heard.empty());
    EXPECT_EQ(errors(), 1);
    EXPECT_TRUE(world.engine().log().contains("Hit has no receiver on Sign"));
}

} // namespace
} // namespace gk::test
