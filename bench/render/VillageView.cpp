/*
 * Builds one fixed night scene as a RenderView. villageView fills a local view from top to bottom:
 * camera, moon and torch, ground, then houses, fences, lamps and trees in loops, and the UI last.
 * The helpers append to that view, and each mesh goes through add, which numbers it by its place
 * in the list. Variation comes from vary, which depends on its arguments alone, so the order of
 * calls fixes both picture and ids.
 */
#include "bench/render/VillageView.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace gk::bench {

namespace {

// The product applies right to left: a mesh is scaled first, then rolled about z, turned about y
// and moved last.
glm::mat4 place(glm::vec3 position, glm::vec3 size, float yawDegrees = 0.0f, float rollDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(rollDegrees), glm::vec3(0, 0, 1));
    return glm::scale(m, size);
}

void add(RenderView& v, MeshKind kind, const glm::mat4& world, glm::vec3 colour, const char* texture = "",
         glm::vec3 emission = glm::vec3(0.0f)) {
    // Ids as the engine gives them, so the renderer can batch what stays put.
    auto id = static_cast<std::uint32_t>(v.meshes.size() + 1);
    // The id was taken before this push, so the first mesh gets 1. Inserting an add call shifts
    // the ids of the meshes after it.
    v.meshes.push_back(MeshDraw{kind, world, Material{glm::vec4(colour, 1.0f), emission, texture}, id});
}

// A pseudo-random but fixed 0..1 per house, so every run draws the same village.
float vary(int i, int salt) { return static_cast<float>((i * 7919 + salt * 104729) % 1000) / 1000.0f; }

void addHouse(RenderView& v, glm::vec3 at, float yaw, int i) {
    // House 0 draws 0.729, 0.458 and 0.187 here, giving about 6.46 wide, 6.92 deep and 3.39 high.
    // Each trait has its own salt; trees use 7 to 9.
    float w = 5.0f + 2.0f * vary(i, 1), d = 6.0f + 2.0f * vary(i, 2), h = 3.2f + 1.0f * vary(i, 3);
    bool brick = vary(i, 4) > 0.5f;
    // Carries no scale, so local can place and size parts in world units within the house's own
    // frame.
    glm::mat4 base = glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(yaw), glm::vec3(0, 1, 0));
    auto local = [&](glm::vec3 p, glm::vec3 s, float roll = 0.0f) {
        glm::mat4 m = glm::translate(base, p);
        m = glm::rotate(m, glm::radians(roll), glm::vec3(0, 0, 1));
        return glm::scale(m, s);
    };
    glm::vec3 wall = brick ? glm::vec3(0.8f, 0.75f, 0.7f) : glm::vec3(0.85f, 0.8f, 0.75f);
    add(v, MeshKind::Box, local({0, h * 0.5f, 0}, {w, h, d}), wall, brick ? "brick" : "wood");
    // A gable roof: two slabs leaning together.
    float slope = 35.0f, half = w * 0.5f / std::cos(glm::radians(slope)) + 0.3f;
    // Slabs are centred a quarter width from the ridge, so rise lifts them to half the roof's
    // height. For w = 6, half is 3 / cos 35° + 0.3 = 3.96, the slab's whole length, and rise is
    // 0.70 * 1.5 = 1.05, putting the ridge 2.1 above the walls.
    float rise = std::tan(glm::radians(slope)) * w * 0.25f;
    add(v, MeshKind::Box, local({-w * 0.25f, h + rise, 0}, {half, 0.2f, d + 0.6f}, slope), glm::vec3(0.6f), "roof");
    add(v, MeshKind::Box, local({w * 0.25f, h + rise, 0}, {half, 0.2f, d + 0.6f}, -slope), glm::vec3(0.6f), "roof");
    // Sunk 0.02 into the wall and standing 0.06 out, so the two faces do not coincide and flicker.
    add(v, MeshKind::Box, local({0, 1.0f, -d * 0.5f - 0.02f}, {1.0f, 2.0f, 0.08f}), {0.25f, 0.17f, 0.1f}, "wood");
    // Most windows are dark; a few glow warm.
    glm::vec3 glow = vary(i, 5) > 0.7f ? glm::vec3(0.9f, 0.55f, 0.2f) : glm::vec3(0.0f);
    add(v, MeshKind::Box, local({w * 0.3f, h * 0.6f, -d * 0.5f - 0.02f}, {0.9f, 0.9f, 0.06f}), {0.05f, 0.06f, 0.08f},
        "", glow);
    add(v, MeshKind::Box, local({-w * 0.3f, h * 0.6f, -d * 0.5f - 0.02f}, {0.9f, 0.9f, 0.06f}), {0.05f, 0.06f, 0.08f},
        "", glow * 0.6f);
    add(v, MeshKind::Box, local({w * 0.25f, h + rise * 2.0f + 0.6f, d * 0.2f}, {0.6f, 1.6f, 0.6f}), {0.5f, 0.3f, 0.25f},
        "brick");
}

void addLamp(RenderView& v, glm::vec3 at) {
    add(v, MeshKind::Cylinder, place(at + glm::vec3(0, 2.0f, 0), {0.15f, 2.0f, 0.15f}), glm::vec3(0.15f), "metal");
    add(v, MeshKind::Sphere, place(at + glm::vec3(0, 4.1f, 0), glm::vec3(0.45f)), glm::vec3(1.0f), "",
        glm::vec3(1.6f, 1.1f, 0.55f));
    LightView l;
    l.kind = LightKind::Point;
    l.position = at + glm::vec3(0, 4.0f, 0);
    l.color = glm::vec3(2.2f, 1.5f, 0.8f);
    l.range = 12.0f;
    v.lights.push_back(l);
}

void addTree(RenderView& v, glm::vec3 at, int i) {
    float h = 4.0f + 3.0f * vary(i, 7);
    add(v, MeshKind::Cylinder, place(at + glm::vec3(0, h * 0.25f, 0), {0.35f, h * 0.25f, 0.35f}), {0.3f, 0.22f, 0.15f},
        "wood");
    add(v, MeshKind::Cone, place(at + glm::vec3(0, h * 0.75f, 0), {2.6f, h * 0.8f, 2.6f}), {0.12f, 0.22f, 0.12f},
        "grass");
}

void addUi(RenderView& v) {
    // Rects are laid out for the 1280 by 720 screen that villageView sets, so both must change
    // together. Push order matters: each label follows the circle it sits on.
    auto rect = [&](glm::vec4 r, glm::vec4 c, const char* sprite = "", float rotation = 0.0f) {
        UiDraw d;
        d.kind = UiDraw::Rect;
        d.rect = r;
        d.color = c;
        d.sprite = sprite;
        d.rotation = rotation;
        v.ui.push_back(d);
    };
    auto text = [&](glm::vec4 r, const char* s, float size, int align, glm::vec4 c) {
        UiDraw d;
        d.kind = UiDraw::Text;
        d.rect = r;
        d.text = s;
        d.fontSize = size;
        d.align = align;
        d.color = c;
        v.ui.push_back(d);
    };
    // The play screen as the village draws it: the vignette first, under the controls; the look
    // field over the right half and the fade at rest, both clear.
    rect({0, 0, 1280, 720}, {0, 0, 0, 0.35f}, "vignette");
    rect({640, 0, 640, 720}, {1, 1, 1, 0});
    rect({60, 60, 220, 220}, {1, 1, 1, 0.18f}, "ring");
    rect({125, 125, 90, 90}, {1, 1, 1, 0.35f}, "circle");
    rect({1090, 80, 130, 130}, {1, 1, 1, 0.25f}, "circle");
    text({1090, 80, 130, 130}, "JUMP", 26, 4, {1, 1, 1, 0.9f});
    rect({1100, 250, 110, 110}, {0.9f, 0.8f, 0.4f, 0.3f}, "circle");
    text({1100, 250, 110, 110}, "TAKE", 24, 4, {1, 1, 1, 0.9f});
    rect({20, 650, 48, 48}, {1, 1, 1, 0.5f}, "", 45.0f);
    text({90, 640, 600, 60}, "Find the car key before he finds you", 28, 3, {0.85f, 0.85f, 0.8f, 1});
    text({1000, 640, 260, 60}, "Day 1", 28, 5, {0.8f, 0.2f, 0.15f, 1});
    OverlayDraw fade;
    fade.depth = -2;
    fade.texture = "white";
    fade.color = glm::vec4(0.0f);
    v.overlays.push_back(fade);
}

} // namespace

RenderView villageView(VillageStats* stats) {
    RenderView v;
    v.screen = {1280, 720};
    v.ambient = {0.03f, 0.035f, 0.06f};

    CameraView camera;
    glm::vec3 eye{1.5f, 1.7f, -58.0f};
    camera.view = glm::lookAtLH(eye, eye + glm::vec3(0.15f, -0.05f, 1.0f), glm::vec3(0, 1, 0));
    camera.position = eye;
    camera.fieldOfView = 60.0f;
    camera.background = {0.012f, 0.018f, 0.04f, 1.0f};
    camera.fog.enabled = true;
    camera.fog.mode = FogMode::Exponential;
    // Same colour as the background, so distant geometry fades into the sky without an edge.
    camera.fog.color = {0.012f, 0.018f, 0.04f};
    camera.fog.density = 0.03f;
    v.cameras.push_back(camera);

    LightView moon;
    moon.kind = LightKind::Directional;
    moon.direction = glm::normalize(glm::vec3(0.4f, -0.55f, 0.6f));
    moon.color = {0.16f, 0.2f, 0.32f};
    v.lights.push_back(moon);
    LightView torch;
    torch.kind = LightKind::Spot;
    torch.position = eye + glm::vec3(0.3f, -0.3f, 0.0f);
    torch.direction = glm::normalize(glm::vec3(0.1f, -0.15f, 1.0f));
    torch.color = {1.6f, 1.5f, 1.2f};
    torch.range = 22.0f;
    torch.spotAngle = 40.0f;
    v.lights.push_back(torch);

    add(v, MeshKind::Plane, place({0, 0, 0}, {20, 1, 20}), {0.55f, 0.6f, 0.5f}, "grass");
    add(v, MeshKind::Box, place({0, 0.01f, 0}, {6, 0.02f, 200}), {0.8f, 0.75f, 0.7f}, "dirt");
    add(v, MeshKind::Box, place({0, 0.01f, 0}, {200, 0.02f, 6}), {0.8f, 0.75f, 0.7f}, "dirt");

    VillageStats counted;
    // Houses face the two crossing roads, fifteen along each side of each road.
    for (int i = 0; i < 60; ++i) {
        // House 37, for example, gets road 1, side 0, slot 7.
        int road = i / 30, side = (i / 15) % 2, slot = i % 15;
        float along = -84.0f + 12.0f * static_cast<float>(slot);
        // Slots run from -84 to 84 in steps of 12, so only slot 7, at 0, is moved; left there it
        // would stand on the other road.
        if (std::abs(along) < 8.0f) along += 10.0f;
        float across = side ? 12.0f : -12.0f;
        glm::vec3 at = road == 0 ? glm::vec3(across, 0, along) : glm::vec3(along, 0, across);
        float yaw = road == 0 ? (side ? -90.0f : 90.0f) : (side ? 180.0f : 0.0f);
        addHouse(v, at, yaw, i);
        ++counted.houses;
    }
    // Fences line the first road on both sides.
    for (int side = -1; side <= 1; side += 2) {
        for (int p = 0; p < 80; ++p) {
            float z = -95.0f + 2.4f * static_cast<float>(p);
            // Keeps the crossing open: posts 38 to 41, at -3.8 to 3.4, are dropped, leaving 76 a
            // side and 152 in all.
            if (std::abs(z) < 5.0f) continue;
            add(v, MeshKind::Box, place({4.5f * static_cast<float>(side), 0.6f, z}, {0.15f, 1.2f, 0.15f}),
                {0.45f, 0.35f, 0.25f}, "wood");
            // Centred half a spacing past its post, so the rail reaches the next one. Rails are
            // not counted in fencePosts.
            add(v, MeshKind::Box, place({4.5f * static_cast<float>(side), 0.9f, z + 1.2f}, {0.06f, 0.12f, 2.4f}),
                {0.45f, 0.35f, 0.25f}, "wood");
            ++counted.fencePosts;
        }
    }
    for (int i = 0; i < 8; ++i) {
        float z = -80.0f + 22.0f * static_cast<float>(i);
        // Sides alternate, so neighbouring lamps are about 23.4 apart, just under twice their
        // light's range of 12.
        addLamp(v, {i % 2 ? 4.0f : -4.0f, 0, z});
        ++counted.lamps;
    }
    for (int i = 0; i < 40; ++i) {
        // Steps of 0.61 radians, about 35 degrees, wind the forty trees through nearly four turns
        // at radii from 40 to 90.
        float angle = static_cast<float>(i) * 0.61f;
        float radius = 40.0f + 50.0f * vary(i, 8);
        addTree(v, {radius * std::cos(angle) + 22.0f * (vary(i, 9) - 0.5f), 0, radius * std::sin(angle)}, i);
    }
    addUi(v);
    // Written once, after the counting is done; the default null skips it.
    if (stats) *stats = counted;
    return v;
}

} // namespace gk::bench
