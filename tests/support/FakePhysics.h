#pragma once
// A small physics backend for engine tests: bodies are axis-aligned boxes that bound their
// shapes, nothing falls or blocks, and each step reports trigger pairs by the contract of
// PhysicsBackend (enter, stay at every step, exit; a disabled or destroyed body's pairs are
// forgotten without an exit). Tests may also make it report events of their own, to see what
// the engine does with reports a backend should not have sent.

#include "engine/PhysicsBackend.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace gk::test {

class FakePhysics : public PhysicsBackend {
public:
    struct Body {
        BodyDef def;
        bool enabled = true;
    };

    // Events added to the next step's reports, after its own.
    std::vector<ContactEvent> extra;
    int steps = 0; // steps run so far

    const Body* body(BodyId id) const;

    BodyId createBody(const BodyDef& def) override;
    void destroyBody(BodyId id) override;
    void setEnabled(BodyId id, bool enabled) override;
    void setPose(BodyId id, const glm::vec3& position, const glm::quat& rotation) override;
    void setScale(BodyId id, const glm::vec3& scale) override;
    void pose(BodyId id, glm::vec3& position, glm::quat& rotation) const override;
    void setMotion(BodyId id, Motion motion) override;
    void setVelocity(BodyId, const glm::vec3&) override {}
    glm::vec3 velocity(BodyId) const override { return glm::vec3(0.0f); }
    void addForce(BodyId, const glm::vec3&) override {}
    void step(float dt, std::vector<ContactEvent>& out) override;
    std::vector<BodyId> overlapSphere(const glm::vec3&, float, unsigned, bool) const override { return {}; }
    std::vector<RayHit> sphereCastAll(const glm::vec3&, float, const glm::vec3&, float, unsigned, bool) const override {
        return {};
    }
    bool raycast(const glm::vec3&, const glm::vec3&, float, unsigned, bool, RayHit&) const override { return false; }
    bool linecast(const glm::vec3&, const glm::vec3&, unsigned, bool, RayHit&) const override { return false; }
    BodyId createCharacter(const CharacterDef& def) override;
    unsigned moveCharacter(BodyId id, const glm::vec3& displacement) override;
    bool isGrounded(BodyId) const override { return false; }

private:
    bool overlaps(const Body& a, const Body& b) const;
    void forget(BodyId id);

    std::map<BodyId, Body> bodies_;
    std::set<std::pair<BodyId, BodyId>> pairs_; // trigger pairs overlapping at the last step
    BodyId next_ = 1;
};

} // namespace gk::test
