/*
 * Keeps bodies in a map ordered by id and finds trigger pairs by testing each body against those
 * after it at every step. The setters and moveCharacter only change the stored definition, so a
 * move shows in the reports at the next step. pairs_ carries the overlaps from one step to the
 * next, which is how step tells an enter from a stay and notices an exit.
 */
#include "tests/support/FakePhysics.h"

#include <cmath>

namespace gk::test {

namespace {

// Half the extents of the box that bounds the body's shape, in world metres.
glm::vec3 halfExtents(const BodyDef& d) {
    const ShapeDef& s = d.shape;
    // A mesh keeps this default, a unit cube before scaling.
    glm::vec3 local(0.5f);
    switch (s.kind) {
        case ShapeKind::Box: local = s.size * 0.5f; break;
        case ShapeKind::Sphere: local = glm::vec3(s.radius); break;
        case ShapeKind::Capsule:
            local = glm::vec3(s.radius);
            // Radius 0.5, height 2 and direction 1 give (0.5, 1, 0.5).
            local[s.direction] = s.height * 0.5f;
            break;
        case ShapeKind::Mesh: break;
    }
    // abs keeps a mirrored scale such as -1 from giving a negative extent, which would shrink the
    // reach in overlaps.
    return local * glm::abs(d.scale);
}

} // namespace

const FakePhysics::Body* FakePhysics::body(BodyId id) const {
    auto it = bodies_.find(id);
    return it == bodies_.end() ? nullptr : &it->second;
}

BodyId FakePhysics::createBody(const BodyDef& def) {
    BodyId id = next_++;
    bodies_[id] = Body{def, true};
    return id;
}

BodyId FakePhysics::createCharacter(const CharacterDef& def) {
    BodyDef b;
    b.shape.kind = ShapeKind::Capsule;
    b.shape.radius = def.radius;
    b.shape.height = def.height;
    b.motion = Motion::Kinematic;
    b.layer = def.layer;
    b.meets = def.meets;
    b.position = def.position;
    return createBody(b);
}

void FakePhysics::forget(BodyId id) {
    // Without this the next step would find the pair in pairs_ but not among the current overlaps
    // and report an exit. A body enabled again while still overlapping gets a new enter.
    std::erase_if(pairs_, [&](const auto& p) { return p.first == id || p.second == id; });
}

void FakePhysics::destroyBody(BodyId id) {
    forget(id);
    bodies_.erase(id);
}

void FakePhysics::setEnabled(BodyId id, bool enabled) {
    auto it = bodies_.find(id);
    if (it == bodies_.end()) return;
    it->second.enabled = enabled;
    if (!enabled) forget(id);
}

void FakePhysics::setPose(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    auto it = bodies_.find(id);
    if (it == bodies_.end()) return;
    it->second.def.position = position;
    it->second.def.rotation = rotation;
}

void FakePhysics::setScale(BodyId id, const glm::vec3& scale) {
    if (auto it = bodies_.find(id); it != bodies_.end()) it->second.def.scale = scale;
}

void FakePhysics::pose(BodyId id, glm::vec3& position, glm::quat& rotation) const {
    const Body* b = body(id);
    position = b ? b->def.position : glm::vec3(0.0f);
    rotation = b ? b->def.rotation : glm::quat(1, 0, 0, 0);
}

void FakePhysics::setMotion(BodyId id, Motion motion) {
    if (auto it = bodies_.find(id); it != bodies_.end()) it->second.def.motion = motion;
}

unsigned FakePhysics::moveCharacter(BodyId id, const glm::vec3& displacement) {
    if (auto it = bodies_.find(id); it != bodies_.end()) it->second.def.position += displacement;
    return CollidedNone;
}

bool FakePhysics::overlaps(const Body& a, const Body& b) const {
    glm::vec3 d = glm::abs(a.def.position + a.def.shape.center - b.def.position - b.def.shape.center);
    glm::vec3 reach = halfExtents(a.def) + halfExtents(b.def);
    // Strict, so boxes that only touch do not overlap: two unit cubes 1 apart have a reach of 1
    // and do not meet.
    return d.x < reach.x && d.y < reach.y && d.z < reach.z;
}

void FakePhysics::step(float, std::vector<ContactEvent>& out) {
    ++steps;
    std::set<std::pair<BodyId, BodyId>> now;
    for (auto i = bodies_.begin(); i != bodies_.end(); ++i) {
        // Starting after i visits each pair once with the lower id first, the same order as in
        // pairs_, so lookups there match.
        for (auto j = std::next(i); j != bodies_.end(); ++j) {
            const Body& a = i->second;
            const Body& b = j->second;
            if (!a.enabled || !b.enabled) continue;
            if (!a.def.isTrigger && !b.def.isTrigger) continue;
            if (a.def.motion == Motion::Static && b.def.motion == Motion::Static) continue;
            // The shift binds before the &: this reads the bit for the other body's layer in each
            // mask, and both must be set. Layer 3 needs bit 0b1000.
            bool meet = (a.def.meets >> b.def.layer & 1u) && (b.def.meets >> a.def.layer & 1u);
            if (meet && overlaps(a, b)) now.insert({i->first, j->first});
        }
    }
    // Enters, stays and exits are all worked out against the last step's pairs, so pairs_ may be
    // replaced only after both loops.
    for (const auto& p : now)
        out.push_back({pairs_.count(p) ? ContactKind::TriggerStay : ContactKind::TriggerEnter, p.first, p.second});
    for (const auto& p : pairs_)
        if (!now.count(p)) out.push_back({ContactKind::TriggerExit, p.first, p.second});
    pairs_ = std::move(now);
    out.insert(out.end(), extra.begin(), extra.end());
    extra.clear();
}

} // namespace gk::test
