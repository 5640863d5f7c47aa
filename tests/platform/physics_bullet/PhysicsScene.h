#pragma once
// A small scene builder for the physics tests: boxes, spheres and a fixed clock.

#include "platform/physics_bullet/BulletPhysics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace gk::test {

struct PhysicsScene {
    std::unique_ptr<PhysicsBackend> world = createBulletPhysics();

    // A body of `shape` at `position`, meeting the layers in `meets` (bit n: layer n).
    BodyId body(ShapeDef shape, glm::vec3 position, Motion motion = Motion::Static, bool trigger = false, int layer = 0,
                std::uint32_t meets = ~0u) {
        BodyDef def;
        def.shape = std::move(shape);
        def.motion = motion;
        def.isTrigger = trigger;
        def.layer = layer;
        def.meets = meets;
        def.position = position;
        return world->createBody(def);
    }

    BodyId box(glm::vec3 position, glm::vec3 size, Motion motion = Motion::Static, bool trigger = false, int layer = 0,
               std::uint32_t meets = ~0u) {
        return body({.kind = ShapeKind::Box, .size = size}, position, motion, trigger, layer, meets);
    }

    BodyId sphere(glm::vec3 position, float radius, Motion motion = Motion::Static, bool trigger = false,
                  int layer = 0) {
        return body({.kind = ShapeKind::Sphere, .radius = radius}, position, motion, trigger, layer);
    }

    // A static triangle mesh at the origin: three indices into `vertices` a triangle.
    BodyId mesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
        ShapeDef shape{.kind = ShapeKind::Mesh};
        shape.vertices = std::move(vertices);
        shape.indices = std::move(indices);
        return body(std::move(shape), {0, 0, 0});
    }

    // A 10 m square of two triangles at y = 0 facing up, as a mesh; `indices` other than its two
    // triangles' for a broken one.
    BodyId meshSquare(std::vector<std::uint32_t> indices = {0, 2, 1, 0, 3, 2}) {
        return mesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, std::move(indices));
    }

    // A 100 m square floor whose top is at y = 0.
    BodyId floor() { return box({0, -0.5f, 0}, {100, 1, 100}); }

    std::vector<ContactEvent> step(float dt = 0.02f) {
        // A fresh list for this step, so counts never include contacts from earlier calls.
        std::vector<ContactEvent> events;
        world->step(dt, events);
        return events;
    }

    glm::vec3 position(BodyId id) const {
        glm::vec3 p{0};
        glm::quat q{1, 0, 0, 0};
        world->pose(id, p, q);
        return p;
    }
};

// Matches the pair in either order, so a test need not know which body is reported as a.
inline bool samePair(const ContactEvent& e, BodyId x, BodyId y) {
    return (e.a == x && e.b == y) || (e.a == y && e.b == x);
}

inline int countOf(const std::vector<ContactEvent>& events, ContactKind kind, BodyId x, BodyId y) {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [&](const ContactEvent& e) { return e.kind == kind && samePair(e, x, y); }));
}

// The kinds reported for one pair, in report order.
inline std::vector<ContactKind> kindsOf(const std::vector<ContactEvent>& events, BodyId x, BodyId y) {
    std::vector<ContactKind> kinds;
    for (const ContactEvent& e : events) {
        if (samePair(e, x, y)) kinds.push_back(e.kind);
    }
    return kinds;
}

} // namespace gk::test
