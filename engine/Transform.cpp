/*
 * Keeps both sides of a parent link in step and converts between local and world placement. World
 * values come from recursion up the parents with nothing cached, so a write to a local field shows
 * in the next read. The world setters go the other way and store the local value that gives the
 * wanted world one under the present parent.
 */
#include "engine/Transform.h"

#include "engine/SceneObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace gk {

void Transform::detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    // Read under the old parent: once detach has run, the same calls answer for another chain.
    vec3 p = position();
    quat r = rotation();
    detach();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    owner_.refreshActive();
    // Scale is not restored, so lossyScale can change even with `keepWorld`.
    if (keepWorld) {
        setPosition(p);
        setRotation(r);
    }
}

Transform* Transform::find(const std::string& name) const {
    for (Transform* c : children_)
        if (c->owner_.name == name) return c;
    return nullptr;
}

mat4 Transform::localMatrix() const {
    mat4 m = glm::translate(mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

mat4 Transform::worldMatrix() const { return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix(); }

vec3 Transform::position() const {
    return parent_ ? vec3(parent_->worldMatrix() * vec4(localPosition, 1.0f)) : localPosition;
}

quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale : localScale; }

void Transform::setPosition(const vec3& world) {
    localPosition = parent_ ? vec3(glm::inverse(parent_->worldMatrix()) * vec4(world, 1.0f)) : world;
}

void Transform::setRotation(const quat& world) {
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
}

void Transform::translate(const vec3& delta, bool self) {
    // An own-axes delta is turned but not scaled: one unit stays one world unit under a parent
    // scaled by 2.
    setPosition(position() + (self ? rotation() * delta : delta));
}

void Transform::rotate(const vec3& degrees, bool self) {
    quat q = euler(degrees);
    // The side of the product picks the axes: q on the right turns about the object's own, on the
    // left about the world's.
    setRotation(self ? rotation() * q : q * rotation());
}

vec3 Transform::transformPoint(const vec3& local) const { return vec3(worldMatrix() * vec4(local, 1.0f)); }

vec3 Transform::inverseTransformPoint(const vec3& world) const {
    return vec3(glm::inverse(worldMatrix()) * vec4(world, 1.0f));
}

} // namespace gk
