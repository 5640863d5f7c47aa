#include "platform/gl/Frame.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace gk {
namespace {

// The divide by w turns clip space into the -1..1 cube. A point level with the eye has w = 0 and
// cannot be passed here.
glm::vec3 toNdc(const glm::mat4& m, glm::vec3 p) {
    glm::vec4 clip = m * glm::vec4(p, 1.0f);
    return glm::vec3(clip) / clip.w;
}

// forward need not have unit length, since lookAtLH normalises it, but it must not be vertical:
// its cross product with the up vector would be zero. The remaining fields keep their defaults,
// among them the 60 degree field of view that the tests count on.
CameraView cameraAt(glm::vec3 eye, glm::vec3 forward) {
    CameraView c;
    c.view = glm::lookAtLH(eye, eye + forward, glm::vec3(0, 1, 0));
    c.position = eye;
    return c;
}

TEST(Frame, ProjectsTheLeftHandedWorldWithZForward) {
    CameraView camera = cameraAt({0, 0, 0}, {0, 0, 1});
    // The view is applied first, so it stands on the right.
    glm::mat4 m = cameraProjection(camera, {1280, 720}) * camera.view;
    glm::vec3 ahead = toNdc(m, {0, 0, 10});
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_GT(ahead.z, -1.0f);
    EXPECT_LT(ahead.z, 1.0f);
    // +x is on the right and +y at the top of the screen, as the player sees the world.
    EXPECT_GT(toNdc(m, {1, 0, 10}).x, 0.0f);
    EXPECT_GT(toNdc(m, {0, 1, 10}).y, 0.0f);
    // Nearer is smaller depth; behind the eye is clipped (w < 0).
    EXPECT_LT(toNdc(m, {0, 0, 2}).z, ahead.z);
    // Checked on w itself, because dividing by a negative w could bring the point back inside the
    // cube.
    EXPECT_LT((m * glm::vec4(0, 0, -5, 1)).w, 0.0f);
    // The vertical field of view spans the screen: tan(30 deg) * z up is the top edge.
    EXPECT_NEAR(toNdc(m, {0, std::tan(glm::radians(30.0f)) * 10.0f, 10}).y, 1.0f, 1e-4f);
    EXPECT_NEAR(toNdc(m, {0, 0, camera.nearPlane}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(toNdc(m, {0, 0, camera.farPlane}).z, 1.0f, 1e-3f);
}

TEST(Frame, ShiftsTheImageByTheShakeInPixels) {
    CameraView camera = cameraAt({0, 0, 0}, {0, 0, 1});
    glm::vec3 still = toNdc(cameraProjection(camera, {1280, 720}) * camera.view, {0.3f, 0.2f, 7});
    camera.shake = {64.0f, -36.0f};
    glm::vec3 shaken = toNdc(cameraProjection(camera, {1280, 720}) * camera.view, {0.3f, 0.2f, 7});
    // The cube is 2 wide, so 64 of 1280 pixels are 2 * 64 / 1280 = 0.1, and -36 of 720 are -0.1.
    EXPECT_NEAR(shaken.x - still.x, 0.1f, 1e-5f);
    EXPECT_NEAR(shaken.y - still.y, -0.1f, 1e-5f);
}

TEST(Frame, FindsTheEyeInTheViewMatrix) {
    CameraView camera = cameraAt({3, 1.7f, -8}, {0.5f, -0.1f, 1});
    // The translation column of a view matrix is the eye's position rotated and negated, so it
    // cannot simply be read off; this camera is turned to make that show.
    glm::vec3 eye = eyePosition(camera.view);
    EXPECT_NEAR(glm::distance(eye, glm::vec3(3, 1.7f, -8)), 0.0f, 1e-4f);
}

TEST(Frame, TurnsNormalisedViewportsIntoPixels) {
    struct Case {
        glm::vec4 normalised;
        glm::ivec4 pixels;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, {0, 0, 1280, 720}},
        {{0.5f, 0, 0.5f, 1}, {640, 0, 640, 720}},
        {{0.75f, 0.75f, 0.25f, 0.25f}, {960, 540, 320, 180}},
        {{0.9f, 0, 0.5f, 1}, {1152, 0, 128, 720}}, // clipped at the screen's edge
        {{0, 0, 0, 1}, {0, 0, 0, 720}},
    };
    for (const Case& c : cases) EXPECT_EQ(viewportPixels(c.normalised, {1280, 720}), c.pixels);
}

LightView point(glm::vec3 at, float range) {
    LightView l;
    l.kind = LightKind::Point;
    l.position = at;
    l.range = range;
    l.color = glm::vec3(at.x); // tells the lights apart
    return l;
}

Frustum everywhere() {
    return frustumOf(glm::mat4(0.0f)); // every plane passes every point
}

TEST(Frame, GathersTheMoonAndThePointLightsInSight) {
    std::vector<LightView> lights;
    for (int i = 0; i < 12; ++i) lights.push_back(point({static_cast<float>(i) * 10.0f, 0, 0}, 5.0f));
    LightView dark = point({1, 1, 1}, 5.0f);
    dark.color = glm::vec3(0.0f);
    lights.push_back(dark);
    LightView moon;
    moon.kind = LightKind::Directional;
    moon.direction = {0, -2, 0};
    moon.color = {0.1f, 0.2f, 0.3f};
    lights.push_back(moon);
    FrameLights out;
    gatherLights(lights, everywhere(), out);
    EXPECT_EQ(out.pointPositionRange.size(), 11u); // the first is black (its colour is its x) and so is the dark one
    EXPECT_EQ(out.sunDirection, glm::vec3(0, -1, 0));
    EXPECT_EQ(out.sunColor, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_TRUE(out.spots.empty());

    // A camera at the origin looking along +z sees none of the lamps behind it.
    glm::mat4 viewProjection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) *
                               glm::lookAtLH(glm::vec3(0, 0, 30), glm::vec3(0, 0, 31), glm::vec3(0, 1, 0));
    gatherLights(lights, frustumOf(viewProjection), out);
    EXPECT_TRUE(out.pointPositionRange.empty());
}

TEST(Frame, ChoosesTheLampsThatReachAMeshDeepestFirstUpToTheCap) {
    FrameLights lights;
    lights.pointPositionRange = {{0, 0, 0, 5}, {20, 0, 0, 5}, {9, 0, 0, 5}, {6, 0, 0, 20}};
    lights.pointColor = {glm::vec3(1), glm::vec3(21), glm::vec3(10), glm::vec3(7)}; // x + 1
    DrawLights out;
    struct Case {
        glm::vec3 centre;
        float radius;
        int cap;
        std::vector<float> xs;
    };
    const Case cases[] = {
        {{0, 0, 0}, 1.0f, 8, {0, 6}},    {{4.5f, 0, 0}, 1.0f, 8, {6, 0, 9}}, // all three reach past its surface
        {{4.5f, 0, 0}, 1.0f, 2, {6, 0}}, {{4.5f, 0, 0}, 1.0f, 0, {}},        {{40.0f, 0, 0}, 0.4f, 8, {}},
    };
    for (const Case& c : cases) {
        chooseLights(lights, c.centre, c.radius, c.centre, c.cap, 4, out);
        ASSERT_EQ(out.count, static_cast<int>(c.xs.size())) << c.centre.x << " cap " << c.cap;
        for (size_t k = 0; k < c.xs.size(); ++k) EXPECT_EQ(out.positionRange[k].x, c.xs[k]) << c.centre.x;
        for (size_t k = 0; k < c.xs.size(); ++k) EXPECT_EQ(out.color[k], glm::vec3(c.xs[k] + 1.0f));
    }
    // The ground the player stands on is lit by the lamps nearest the player, not its middle.
    FrameLights lamps;
    for (int i = 0; i < 6; ++i) {
        lamps.pointPositionRange.emplace_back(static_cast<float>(i) * 20.0f, 4, 0, 12);
        lamps.pointColor.emplace_back(1.0f);
    }
    chooseLights(lamps, {0, 0, 0}, 150.0f, {100, 1.7f, 0}, 2, 4, out);
    ASSERT_EQ(out.count, 2);
    EXPECT_EQ(out.positionRange[0].x, 100.0f);
    EXPECT_EQ(out.positionRange[1].x, 80.0f);
}

LightView spot(glm::vec3 at, glm::vec3 direction, float angle, float range) {
    LightView l;
    l.kind = LightKind::Spot;
    l.position = at;
    l.direction = direction;
    l.spotAngle = angle;
    l.innerSpotAngle = angle * 0.5f;
    l.range = range;
    return l;
}

TEST(Frame, LetsASpotReachOnlyWhatLiesInItsConeAndRange) {
    SpotLight dark = spotLight(spot({0, 0, 0}, {0, 0, 1}, 40.0f, 20.0f));
    dark.color = glm::vec3(0.0f);
    EXPECT_FALSE(spotReaches(dark, {0, 0, 5}, 1.0f));
    SpotLight torch = spotLight(spot({0, 0, 0}, {0, 0, 1}, 40.0f, 20.0f));
    EXPECT_TRUE(spotReaches(torch, {0, 0, 10}, 0.5f));
    EXPECT_TRUE(spotReaches(torch, {0, 0, 0.2f}, 0.5f)); // round the bulb
    EXPECT_FALSE(spotReaches(torch, {0, 0, -10}, 0.5f)); // behind it
    EXPECT_FALSE(spotReaches(torch, {10, 0, 10}, 0.5f)); // 45 degrees off
    EXPECT_TRUE(spotReaches(torch, {10, 0, 10}, 6.0f));  // but large enough to reach into it
    EXPECT_FALSE(spotReaches(torch, {0, 0, 25}, 1.0f));  // beyond its range
    // Its spill falls round the cone, twice as wide: 35 degrees off is then within it.
    LightView spilling = spot({0, 0, 0}, {0, 0, 1}, 40.0f, 20.0f);
    spilling.spill = 0.1f;
    EXPECT_TRUE(spotReaches(spotLight(spilling), {10, 0, 14}, 0.5f));
    EXPECT_FALSE(spotReaches(spotLight(spilling), {10, 0, -10}, 0.5f));
}

TEST(Frame, GivesASpotASoftEdgeBetweenItsInnerAndOuterCones) {
    LightView l = spot({0, 0, 0}, {0, 0, 3}, 60.0f, 10.0f);
    l.innerSpotAngle = 40.0f;
    SpotLight s = spotLight(l);
    EXPECT_EQ(glm::vec3(s.directionCos), glm::vec3(0, 0, 1));
    EXPECT_NEAR(s.directionCos.w, std::cos(glm::radians(30.0f)), 1e-6f);
    EXPECT_NEAR(s.shape.x, 1.0f / (std::cos(glm::radians(20.0f)) - std::cos(glm::radians(30.0f))), 1e-3f);
    EXPECT_EQ(s.shape.z, 0.0f);
    // An inner cone wider than the outer one leaves an edge a hair wide, never none.
    l.innerSpotAngle = 90.0f;
    s = spotLight(l);
    EXPECT_GT(s.shape.x, 0.0f);
    EXPECT_TRUE(std::isfinite(s.shape.x));
}

TEST(Frame, LightsEachMeshWithTheSpotsThatReachItNearestFirstUpToTheCap) {
    // The torch at the eye, a lamp shade's spot over a table and one across the street.
    std::vector<LightView> views = {spot({0, 3, 8}, {0, -1, 0}, 90.0f, 6.0f),
                                    spot({0, 1.6f, 0}, {0, 0, 1}, 50.0f, 20.0f),
                                    spot({40, 3, 0}, {0, -1, 0}, 90.0f, 6.0f)};
    FrameLights lights;
    gatherLights(views, everywhere(), lights);
    ASSERT_EQ(lights.spots.size(), 3u);
    DrawLights out;
    struct Case {
        glm::vec3 centre;
        int cap;
        std::vector<float> zs;
    };
    const Case cases[] = {
        {{0, 0.5f, 8}, 4, {0, 8}}, // the table under the shade, in the torch's beam: both, the torch first
        {{0, 0.5f, 8}, 1, {0}},    {{0, 0.5f, 8}, 0, {}}, {{0, 0.5f, -3}, 4, {}}, // behind the eye, far from the shade
        {{40, 0.5f, 0}, 4, {0}}, // across the street: its own lamp only (the torch points away)
    };
    for (const Case& c : cases) {
        chooseLights(lights, c.centre, 0.5f, {0, 1.6f, 0}, 8, c.cap, out);
        ASSERT_EQ(out.spotCount, static_cast<int>(c.zs.size())) << c.centre.z << " cap " << c.cap;
        for (size_t k = 0; k < c.zs.size(); ++k) EXPECT_EQ(out.spotPositionRange[k].z, c.zs[k]) << c.centre.z;
    }
    EXPECT_EQ(out.spotPositionRange[0].x, 40.0f);
}

TEST(Frame, PlacesTextOnTheNineAlignmentsOfItsRect) {
    const glm::vec4 rect{100, 200, 300, 100}; // x 100..400, y 200..300
    const glm::ivec2 text{50, 20};
    struct Case {
        int align;
        glm::vec2 at;
    };
    const Case cases[] = {
        {0, {100, 280}}, {1, {225, 280}}, {2, {350, 280}}, {3, {100, 240}}, {4, {225, 240}},
        {5, {350, 240}}, {6, {100, 200}}, {7, {225, 200}}, {8, {350, 200}},
    };
    for (const Case& c : cases) {
        glm::vec4 placed = placeText(rect, c.align, text);
        EXPECT_EQ(glm::vec2(placed), c.at) << "align " << c.align;
        EXPECT_EQ(glm::vec2(placed.z, placed.w), glm::vec2(50, 20));
    }
    EXPECT_EQ(glm::vec2(placeText(rect, 4, {51, 21})), glm::vec2(225, 240)); // whole pixels
}

MeshDraw boxAt(glm::vec3 at, float size = 1.0f, float alpha = 1.0f) {
    MeshDraw d;
    // The scale is multiplied in last and so acts first; the box grows about its own centre and
    // still ends up at `at`.
    d.world = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(size));
    d.material.color.a = alpha;
    return d;
}

TEST(Frame, LeavesOutMeshesTheCameraCannotSeeButKeepsOnesAcrossTheEdge) {
    CameraView camera = cameraAt({0, 0, 0}, {0, 0, 1});
    camera.farPlane = 100.0f;
    glm::mat4 vp = cameraProjection(camera, {1280, 720}) * camera.view;
    // At 10 m the left edge of the view is tan(30 deg) * 16/9 * 10 = 10.26 m to the left.
    std::vector<MeshDraw> meshes = {
        boxAt({0, 0, 10}),      // ahead
        boxAt({0, 0, -5}),      // behind
        boxAt({-11.0f, 0, 10}), // centre outside the left edge, corner inside
        boxAt({-13.0f, 0, 10}), // wholly outside
        boxAt({0, 0, 130}),     // past the far plane
    };
    std::vector<int> order;
    std::vector<float> keys;
    orderMeshes(meshes, vp, {0, 0, 0}, order, keys);
    EXPECT_EQ(order, (std::vector<int>{0, 2}));
}

TEST(Frame, DrawsSolidMeshesNearestFirstAndSeeThroughOnesFarthestFirst) {
    CameraView camera = cameraAt({0, 0, 0}, {0, 0, 1});
    glm::mat4 vp = cameraProjection(camera, {1280, 720}) * camera.view;
    std::vector<MeshDraw> meshes = {
        boxAt({0, 0, 30}), boxAt({0, 0, 10}, 1.0f, 0.5f), boxAt({0, 0, 5}), boxAt({0, 0, 40}, 1.0f, 0.5f),
        boxAt({1, 0, 20}),
    };
    std::vector<int> order;
    std::vector<float> keys;
    size_t solid = orderMeshes(meshes, vp, {0, 0, 0}, order, keys);
    EXPECT_EQ(solid, 3u);
    EXPECT_EQ(order, (std::vector<int>{2, 4, 0, 3, 1}));
}

TEST(Frame, DrawsAGlowThatAddsLightWithTheSeeThroughMeshesEvenAtFullOpacity) {
    CameraView camera = cameraAt({0, 0, 0}, {0, 0, 1});
    glm::mat4 vp = cameraProjection(camera, {1280, 720}) * camera.view;
    std::vector<MeshDraw> meshes = {boxAt({0, 0, 10}), boxAt({0, 0, 20}), boxAt({0, 0, 30}, 1.0f, 0.5f)};
    meshes[1].material.additive = true;
    std::vector<int> order;
    std::vector<float> keys;
    size_t solid = orderMeshes(meshes, vp, {0, 0, 0}, order, keys);
    EXPECT_EQ(solid, 1u);
    // The glow has an alpha of 1 but must add to what is behind it, so it is sorted with the
    // blended meshes: 30 m before 20 m.
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1}));
}

} // namespace
} // namespace gk
