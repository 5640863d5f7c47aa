/*
 * Pins down how a JSON-like value is searched by key, checked for unexpected keys and written out
 * as text. Tests that need varied content build the same sample object, which nests a list and a
 * further object holding a null.
 */
#include "engine/Value.h"

#include <gtest/gtest.h>

namespace {

gk::Value sample() {
    return gk::Value::object({{"name", gk::Value::of(std::string("door"))},
                              {"open", gk::Value::of(true)},
                              {"keys", gk::Value::list({gk::Value::of(1.0), gk::Value::of(2.5)})},
                              {"inner", gk::Value::object({{"x", gk::Value()}})}});
}

TEST(Value, ObjectFindsMembersByKey) {
    gk::Value v = sample();
    ASSERT_NE(v.find("open"), nullptr);
    EXPECT_TRUE(v.find("open")->boolean);
    ASSERT_NE(v.find("inner"), nullptr);
    // A member that holds null is still found: its type is Null, whereas a missing key gives
    // nullptr.
    EXPECT_EQ(v.find("inner")->find("x")->type, gk::Value::Null);
    EXPECT_EQ(v.find("missing"), nullptr);
    // Only objects have members: a list of [key, value] pairs is not one.
    gk::Value pairs = gk::Value::list({gk::Value::list({gk::Value::of(std::string("open")), gk::Value::of(true)})});
    EXPECT_EQ(pairs.find("open"), nullptr);
    EXPECT_EQ(gk::Value::of(std::string("open")).find("open"), nullptr);
}

TEST(Value, ObjectKeepsTheLastValueOfAKeyGivenTwice) {
    gk::Value v = gk::Value::object({{"a", gk::Value::of(1.0)}, {"b", gk::Value::of(2.0)}, {"a", gk::Value::of(3.0)}});
    ASSERT_EQ(v.members.size(), 2u);
    EXPECT_EQ(v.find("a")->number, 3.0);
    // The later value replaces the earlier one in place, so a still comes before b.
    EXPECT_EQ(v.json(), R"({"a":3,"b":2})");
}

TEST(Value, UnknownKeyNamesTheFirstKeyNotKnown) {
    gk::Value v = sample();
    EXPECT_EQ(v.unknownKey({"name", "open", "keys", "inner"}), "");
    // Both open and inner are unknown here; open is named because it comes first in the object.
    EXPECT_EQ(v.unknownKey({"name", "keys"}), "open");
}

TEST(Value, JsonAndTypeNameOfEachKind) {
    // Whole numbers are written without a decimal point, so 1.0 becomes 1.
    EXPECT_EQ(sample().json(), R"({"name":"door","open":true,"keys":[1,2.5],"inner":{"x":null}})");
    EXPECT_EQ(gk::Value::object({{"say \"hi\"", gk::Value::of(std::string("a\\b"))}}).json(),
              R"({"say \"hi\"":"a\\b"})");
    EXPECT_EQ(gk::Value::object({}).json(), "{}");
    EXPECT_STREQ(sample().typeName(), "an object");
    EXPECT_STREQ(gk::Value::list({}).typeName(), "a list");
}

} // namespace
