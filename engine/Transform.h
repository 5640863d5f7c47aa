#pragma once
// Placement of a scene object: local position, rotation and scale under an optional parent.
// World values are computed from the chain of parents on each call.

#include "engine/Math.h"

#include <string>
#include <vector>

namespace gk {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& object() const { return owner_; }

    vec3 localPosition{0.0f};       // metres, in the parent's space
    quat localRotation{1, 0, 0, 0}; // in the parent's space
    vec3 localScale{1.0f};

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    // Re-parents keeping the world placement when `keepWorld`, else keeping the local one.
    void setParent(Transform* parent, bool keepWorld = false);
    Transform* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    Transform* find(const std::string& name) const; // a direct child by name

    mat4 localMatrix() const;
    mat4 worldMatrix() const;
    vec3 position() const;
    quat rotation() const;
    vec3 lossyScale() const;
    void setPosition(const vec3& world);
    void setRotation(const quat& world);
    vec3 eulerAngles() const { return gk::eulerAngles(rotation()); }
    void setEulerAngles(const vec3& degrees) { setRotation(euler(degrees)); }
    vec3 localEulerAngles() const { return gk::eulerAngles(localRotation); }
    void setLocalEulerAngles(const vec3& degrees) { localRotation = euler(degrees); }

    vec3 forward() const { return rotation() * kForward; }
    vec3 right() const { return rotation() * kRight; }
    vec3 up() const { return rotation() * kUp; }

    // Moves by `delta` in world space, or in the object's own axes when `self`.
    void translate(const vec3& delta, bool self = true);
    // Turns by Euler degrees about the object's own axes, or the world's when not `self`.
    void rotate(const vec3& degrees, bool self = true);
    vec3 transformPoint(const vec3& local) const;
    vec3 inverseTransformPoint(const vec3& world) const;
    vec3 transformDirection(const vec3& local) const { return rotation() * local; }

private:
    friend class SceneObject;
    friend class Scene;
    void detach();

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

} // namespace gk
