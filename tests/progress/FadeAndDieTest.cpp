/*
 * Checks when an object with FadeAndDie leaves the scene: five seconds of game time after its
 * first active frame, together with its children.
 */
#include "progress/FadeAndDie.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// An eighth of a second is exact in binary, so the sums carry no rounding and the limit can be
// tested to the frame.
constexpr float kDt = 0.125f;

// Looks the id up afresh, because a reference kept from earlier could outlive the object.
bool present(gk::test::TestWorld& world, const char* id) {
    return world.engine().activeScene()->findById(id) != nullptr;
}

} // namespace

TEST(FadeAndDie, GoesFiveSecondsAfterItsFirstFrame) {
    gk::test::TestWorld world;
    world.open(R"([{"id": "notice", "components": [{"type": "FadeAndDie"}]}, {"id": "child", "parent": "notice"}])");
    world.frames(40, kDt); // first frame at 0.125 s; now 5.0 s
    EXPECT_TRUE(present(world, "notice"));
    world.frames(1, kDt);
    EXPECT_FALSE(present(world, "notice"));
    EXPECT_FALSE(present(world, "child"));
}

TEST(FadeAndDie, CountsFromWhenItIsFirstShownInGameTime) {
    gk::test::TestWorld world;
    world.open(R"([{"id": "notice", "active": false, "components": [{"type": "FadeAndDie"}]}])");
    world.frames(80, kDt); // 10 s hidden
    world.object("notice").setActive(true);
    // These 20 frames and the 20 after the pause make the same 40 as in the first test; the 25 s
    // of pause between them must not count.
    world.frames(20, kDt);
    world.engine().time().timeScale = 0.0f;
    world.frames(200, kDt); // paused: the game clock stands
    world.engine().time().timeScale = 1.0f;
    world.frames(20, kDt);
    EXPECT_TRUE(present(world, "notice"));
    world.frames(1, kDt);
    EXPECT_FALSE(present(world, "notice"));
}
