#pragma once
// A world on Bullet physics for the tests of trigger volumes: kinematic boxes put in and out of
// them, and what shows or is gone afterwards.

#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "platform/physics_bullet/BulletPhysics.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace gk::test {

// A kinematic box half a metre across at (x, 1, 0), as an object of a scene file.
inline std::string mover(const std::string& id, const std::string& name, const std::string& tag, float x) {
    return R"({"id": ")" + id + R"(", "name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" +
           std::to_string(x) +
           R"(, 1, 0], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "RigidBody", "isKinematic": true}]})";
}

struct VolumeWorld {
    TestWorld world;
    float dt; // seconds a frame

    // `store`: whole numbers in the store before the scene opens; `dt`: seconds a frame.
    explicit VolumeWorld(const std::string& objects, const std::vector<std::pair<std::string, long long>>& store = {},
                         float frameSeconds = 1.0f / 60.0f)
        : dt(frameSeconds) {
        world.open(objects, createBulletPhysics());
        for (const auto& [key, value] : store) world.engine().store().setInt(key, value);
        std::string error;
        if (!store.empty() && !world.engine().openScene(0, error)) throw std::runtime_error(error);
        world.frames(1, dt);
    }
    // Two frames after the object moves: one for the physics to see it, one for the handlers.
    void put(const std::string& id, vec3 at) {
        world.object(id).transform().setPosition(at);
        world.frames(2, dt);
    }
    void reload() {
        std::string error;
        ASSERT_TRUE(world.engine().openScene(0, error)) << error;
        world.frames(1, dt);
    }
    bool shown(const std::string& id) { return world.object(id).activeSelf(); }
    bool gone(const std::string& id) { return world.engine().activeScene()->findById(id) == nullptr; }
    SettingsStore& store() { return world.engine().store(); }
};

} // namespace gk::test
