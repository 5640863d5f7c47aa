#pragma once
// The Bullet implementation of the physics world. Only this header is public; it names no Bullet
// type, so the engine and the app include it without the library's headers.

#include "engine/PhysicsBackend.h"

#include <functional>
#include <memory>
#include <string_view>

namespace gk {

std::unique_ptr<PhysicsBackend> createBulletPhysics();

// Counters of the most recent step, for benchmarks and for tests that check the broadphase does
// its job. All zero for a backend that is not the Bullet one.
struct BulletStepStats {
    int triggerCandidates = 0; // broadphase pairs with a trigger side seen this step; default 0
    int triggerTests = 0;      // exact narrow-phase overlap tests run for them; default 0
    int triggerPairs = 0;      // pairs found overlapping; default 0
    int touchingPairs = 0;     // solid pairs touching after the step; default 0
};
BulletStepStats lastStepStats(const PhysicsBackend& backend);

// Where the backend writes its warnings about bad input (a mesh with broken indices, a layer out
// of range). Standard error until the engine sets its own log here. One handler for the process.
void setBulletWarningSink(std::function<void(std::string_view)> sink);

} // namespace gk
