/*
 * Runs emitters in small scenes and checks the particles they hold and the mesh draws they make
 * from them. Most tests build a one-object scene from a string of fields, run a number of frames,
 * then read particles() or call addDraws(). Frames last about a sixtieth of a second of game time,
 * so frame counts stand for times: 30 are half a second. Throw directions, speeds and turns may
 * vary between particles, so the tests set the spreads to zero or compare each particle with its
 * own rate.
 */
#include "engine/ParticleEmitter.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using gk::ParticleEmitter;

// Pastes the fields after a comma inside the component, so they must not be empty. The object
// stands at y = 5, the height that the position checks below count from.
std::string emitter(const std::string& fields) {
    return R"([{"id": "fx", "position": [0, 5, 0], "components": [{"type": "ParticleEmitter", )" + fields + "}]}]";
}

TEST(ParticleEmitter, ThrowsItsBurstAtEachShowingAndDropsItWhenHidden) {
    gk::test::TestWorld world;
    world.open(emitter(R"("burst": 12, "lifetime": 10)"));
    world.frames(30);
    auto& fx = world.component<ParticleEmitter>("fx");
    ASSERT_EQ(fx.particles().size(), 12u);
    EXPECT_GT(fx.particles()[0].age, 0.4f);
    // No frame runs between hiding, showing and the checks, so the emitter must drop its particles
    // and throw the new burst within setActive itself. The age of exactly 0 relies on this too.
    world.object("fx").setActive(false);
    EXPECT_TRUE(fx.particles().empty()) << "a hidden effect shows nothing when shown again";
    world.object("fx").setActive(true);
    ASSERT_EQ(fx.particles().size(), 12u);
    EXPECT_EQ(fx.particles()[0].age, 0.0f) << "a fresh burst";
}

TEST(ParticleEmitter, ParticlesGoAtTheEndOfTheirLifeAndStandStillWhilePaused) {
    gk::test::TestWorld world;
    world.open(emitter(R"("burst": 8, "lifetime": 0.5, "speed": 3)"));
    world.frames(1);
    auto& fx = world.component<ParticleEmitter>("fx");
    world.engine().time().timeScale = 0.0f;
    // 120 frames are two seconds, four times the lifetime, so particles that aged by real time
    // would be long gone. The age stays at that of the single frame run before the pause, about
    // 0.017.
    world.frames(120);
    EXPECT_EQ(fx.particles().size(), 8u) << "game time stands";
    EXPECT_LT(fx.particles()[0].age, 0.02f);
    world.engine().time().timeScale = 1.0f;
    // With the one frame before the pause this makes 25 frames, about 0.42 s, still short of the
    // 0.5 s lifetime. The six that follow make 31, about 0.52 s, just past it.
    world.frames(24);
    EXPECT_EQ(fx.particles().size(), 8u);
    world.frames(6);
    EXPECT_TRUE(fx.particles().empty());
}

TEST(ParticleEmitter, ItsRateThrowsOnlyForEmitForSeconds) {
    struct Case {
        const char* fields;
        size_t after2s;
    };
    // Counts expected after two seconds, with lifetimes long enough that none has died. The first
    // is 10 a second for one second, the second 10 a second for two. The third would be 5 + 200 =
    // 205 but stops at maxParticles. The check allows one particle either way, as the last may
    // fall just before or after the final frame.
    const Case cases[] = {
        {R"("burst": 0, "rate": 10, "emitFor": 1, "lifetime": 10)", 10},
        {R"("burst": 0, "rate": 10, "lifetime": 10)", 20}, // emitFor 0: while shown
        {R"("burst": 5, "rate": 100, "lifetime": 10, "maxParticles": 30)", 30},
    };
    for (const Case& c : cases) {
        gk::test::TestWorld world;
        world.open(emitter(c.fields));
        world.frames(120);
        size_t n = world.component<ParticleEmitter>("fx").particles().size();
        EXPECT_NEAR(static_cast<double>(n), static_cast<double>(c.after2s), 1.0) << c.fields;
    }
}

TEST(ParticleEmitter, FliesAlongItsDirectionUnderGravity) {
    gk::test::TestWorld world;
    // Both spreads are zero so that the path can be worked out. After one second x is 2 * 1 = 2,
    // and y is 5 + 0.5 * 2 * 1 = 6. The tolerance of 0.05 leaves room for moving in steps of a
    // frame.
    world.open(emitter(R"("burst": 1, "lifetime": 10, "direction": [1, 0, 0], "spread": 0, "speed": 2,
                       "speedSpread": 0, "gravity": -2)"));
    world.frames(60);
    const auto& p = world.component<ParticleEmitter>("fx").particles().at(0);
    EXPECT_NEAR(p.position.x, 2.0f, 0.05f);
    EXPECT_NEAR(p.position.y, 6.0f, 0.05f) << "a negative pull lifts, as smoke rises";
    EXPECT_NEAR(p.position.z, 0.0f, 1e-4f);
}

TEST(ParticleEmitter, DrawsEachParticleGrowingAndFadingWithItsGlow) {
    gk::test::TestWorld world;
    world.open(emitter(R"("burst": 3, "lifetime": 1, "speed": 0, "startSize": 1, "endSize": 3,
                       "startColor": [1, 0.5, 0, 1], "endColor": [0, 0.5, 1, 0], "glow": 2, "additive": true)"));
    // Set before the frames run, so that they also fill the engine's view, which is counted at the
    // end beside the direct addDraws call.
    world.engine().wantView = true;
    world.frames(30);
    std::vector<gk::MeshDraw> draws;
    world.component<ParticleEmitter>("fx").addDraws(draws);
    ASSERT_EQ(draws.size(), 3u);
    // At 0.5 s of a 1 s life each value is halfway: size 1 + (3 - 1) * 0.5 = 2, alpha 0.5, and red
    // 0.5, which the glow of 2 brings to an emission of 1.
    const gk::MeshDraw& d = draws[0];
    EXPECT_EQ(d.mesh, gk::MeshKind::Sphere);
    EXPECT_NEAR(d.world[0][0], 2.0f, 0.05f) << "half its life: half grown";
    EXPECT_NEAR(d.material.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(d.material.emission.r, 1.0f, 0.05f);
    EXPECT_TRUE(d.material.additive);
    EXPECT_NEAR(d.world[3][1], 5.0f, 1e-4f);
    EXPECT_EQ(d.id, 0u) << "never merged into a batch of meshes that stay put";
    size_t inView = 0;
    for (const gk::MeshDraw& m : world.engine().view().meshes) inView += m.mesh == gk::MeshKind::Sphere;
    EXPECT_EQ(inView, 3u);
}

TEST(ParticleEmitter, QuadsFaceTheCameraThePlayerSeesThrough) {
    gk::test::TestWorld world;
    world.open(
        R"([{"id": "eye", "tag": "MainCamera", "position": [4, 5, 0], "rotation": [0, -90, 0], "components": [{"type": "Camera"}]},
      {"id": "fx", "position": [0, 5, 0], "components": [{"type": "ParticleEmitter", "burst": 1, "speed": 0, "lifetime": 5,
        "startSize": 2, "endSize": 2, "mesh": "quad", "texture": "puff"}]}])");
    world.engine().wantView = true;
    world.frames(2);
    // Points into the engine's view, so no further frame may run while it is used.
    const gk::MeshDraw* quad = nullptr;
    for (const gk::MeshDraw& m : world.engine().view().meshes)
        if (m.mesh == gk::MeshKind::Quad) quad = &m;
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->material.texture, "puff");
    EXPECT_LT(quad->material.color.a, 0.999f) << "its texture's alpha shapes it: never drawn as a solid square";
    // The quad's face (-z) points back along the camera's view, here towards +x where it stands.
    glm::vec3 face = -glm::normalize(glm::vec3(quad->world[2]));
    EXPECT_NEAR(face.x, 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(glm::vec3(quad->world[0])), 2.0f, 1e-4f) << "its size kept";
}

TEST(ParticleEmitter, QuadsStartTurnedEachItsOwnWayAndSpinAboutTheLineToTheEye) {
    gk::test::TestWorld world;
    world.open(emitter(R"("burst": 6, "speed": 0, "lifetime": 5, "startSize": 1, "endSize": 1, "mesh": "quad",
                       "texture": "puff", "spin": 2)"));
    world.frames(1);
    // The angle of a quad's right edge in radians, from draws made afresh at each call, so it can
    // be compared before and after frames.
    auto turnOf = [&](size_t i) {
        std::vector<gk::MeshDraw> draws;
        world.component<ParticleEmitter>("fx").addDraws(draws);
        glm::vec3 right = glm::vec3(draws.at(i).world[0]);
        // Facing no camera, a quad's face stays -z: its turn is that of its right edge in x, y.
        EXPECT_NEAR(right.z, 0.0f, 1e-4f);
        return std::atan2(right.y, right.x);
    };
    float first = turnOf(0);
    int unlike = 0;
    // Counts the quads whose angle differs from the first one's. Four of the five are enough, so
    // one chance match does not fail the test.
    for (size_t i = 1; i < 6; ++i) unlike += std::abs(turnOf(i) - first) > 0.05f;
    EXPECT_GE(unlike, 4) << "six puffs of one shape, each turned its own way";
    const auto& p = world.component<ParticleEmitter>("fx").particles()[0];
    float rate = p.rollRate;
    EXPECT_LE(std::abs(rate), 2.0f);
    world.frames(30);
    // atan2 jumps from pi to -pi, so the plain difference can be a whole turn off. From 3.0, a
    // turn of 1 reads as -2.28; the difference of -5.28 is brought back to 1 by the remainder.
    float turned = std::remainder(turnOf(0) - first, 6.2831853f);
    EXPECT_NEAR(turned, std::remainder(rate * 0.5f, 6.2831853f), 0.02f) << "half a second at its own rate";
}

TEST(ParticleEmitter, MeshesOtherThanQuadsAreNotTurned) {
    gk::test::TestWorld world;
    world.open(emitter(R"("burst": 3, "speed": 0, "lifetime": 5, "startSize": 1, "endSize": 1, "spin": 5)"));
    world.frames(10);
    std::vector<gk::MeshDraw> draws;
    world.component<ParticleEmitter>("fx").addDraws(draws);
    // The first entry of the matrix is the full size, 1, only while there is no turn; a roll about
    // z would shrink it by the cosine of the angle.
    for (const gk::MeshDraw& d : draws) EXPECT_NEAR(d.world[0][0], 1.0f, 1e-5f) << "a sphere stays as thrown";
}

} // namespace
