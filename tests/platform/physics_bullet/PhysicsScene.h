#pragma once
// A small scene builder for the physics tests: boxes, spheres and a fixed clock.

#include "platform/physics_bullet/BulletPhysics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace gk::test {

struct PhysicsScene {
    std::unique_ptr<PhysicsBackend> world = createBulletPhysics();

    BodyId box(glm::vec3 position, glm::vec3 size, Motion motion = Motion::Static, bool trigger = false,
               int layer = 0) {
        BodyDef def;
        def.shape.kind = ShapeKind::Box;
        def.shape.size = size;
        def.motion = motion;
        def.isTrigger = trigger;
        def.layer = layer;
        def.position = position;
        return world->createBody(def);
    }

    BodyId sphere(glm::vec3 position, float radius, Motion motion = Motion::Static, bool trigger = false,
                  int layer = 0) {
        BodyDef def;
        def.shape.kind = ShapeKind::Sphere;
        def.shape.radius = radius;
        def.motion = motion;
        def.isTrigger = trigger;
        def.layer = layer;
        def.position = position;
        return world->createBody(def);
    }

    // A 100 m square floor whose top is at y = 0.
    BodyId floor() { return box({0, -0.5f, 0}, {100, 1, 100}); }

    std::vector<ContactEvent> step(float dt = 0.02f) {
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
