/*
 * Checks a light that jumps to a peak whenever its object is shown and then fades to zero.
 * LightFlash drives the intensity of the Light on the same object, so the tests step frames and
 * read that Light. The frame counts rest on steps of a sixtieth of a second.
 */
#include "engine/Camera.h"
#include "engine/LightFlash.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(LightFlash, PeaksAtEachShowingAndFallsToDarkInItsFadeTime) {
    gk::test::TestWorld world;
    world.open(R"([{"id": "blast", "active": false, "components": [{"type": "Light", "intensity": 1},
                 {"type": "LightFlash", "peak": 10, "fadeTime": 1}]}])");
    world.frames(1);
    auto& light = world.component<gk::Light>("blast");
    EXPECT_EQ(light.intensity, 1.0f) << "nothing happens before it is shown";
    world.object("blast").setActive(true);
    // No frame has run since the object was shown: the peak is set by the showing itself.
    EXPECT_EQ(light.intensity, 10.0f);
    // 30 frames are half of the 1 s fade, so about half of the peak of 10 is left. The next 36
    // bring it to 66 frames, past the end, where the intensity must be exactly 0.
    world.frames(30);
    EXPECT_NEAR(light.intensity, 5.0f, 0.2f);
    world.frames(36);
    EXPECT_EQ(light.intensity, 0.0f);
    world.object("blast").setActive(false);
    world.object("blast").setActive(true);
    EXPECT_EQ(light.intensity, 10.0f) << "a second showing flashes again";
}

TEST(LightFlash, FlickersOnlyDownwards) {
    gk::test::TestWorld world;
    world.open(
        R"([{"id": "blast", "components": [{"type": "Light"}, {"type": "LightFlash", "peak": 4, "fadeTime": 2, "flicker": 0.5}]}])");
    auto& light = world.component<gk::Light>("blast");
    auto& flash = world.component<gk::LightFlash>("blast");
    for (int i = 1; i <= 60; ++i) {
        world.frames(1);
        // The value without flicker is the upper bound. With a flicker of 0.5 the light may drop
        // to half of it, so a top of 4 allows 2 to 4.
        float top = flash.intensityAt(static_cast<float>(i) / 60.0f);
        EXPECT_LE(light.intensity, top + 1e-4f);
        EXPECT_GE(light.intensity, top * 0.5f - 1e-4f);
    }
}

TEST(LightFlash, WithoutALightTheFaultIsLoggedAndTheGameGoesOn) {
    gk::test::TestWorld world;
    world.open(R"([{"id": "blast", "components": [{"type": "LightFlash"}]}])");
    world.frames(2);
    EXPECT_TRUE(world.engine().log().contains("a Light on its object"));
}

} // namespace
