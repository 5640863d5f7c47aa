/*
 * Keeps each object's effective visibility in step with its own flag and its ancestors', and turns
 * changes of it into component hooks. A change first refreshes the cached flags of the whole
 * subtree, then walks the same subtree running hooks, so a hook already sees the final state below
 * it. Hooks may change that state again, which is why the walk keeps re-reading it.
 */
#include "engine/SceneObject.h"

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Scene.h"

namespace gk {

SceneObject::SceneObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(scene), transform_(*this) {}

SceneObject::~SceneObject() { *life_ = false; }

SceneObject* SceneObject::parent() const {
    Transform* p = transform_.parent();
    return p ? &p->object() : nullptr;
}

void SceneObject::refreshActive() {
    SceneObject* p = parent();
    // Reads the parent's cached flag, so parents must be refreshed before children: a child with
    // its own flag on under a hidden parent gets false.
    hierarchyActive_ = active_ && (!p || p->hierarchyActive_);
    for (Transform* child : transform_.children()) child->object().refreshActive();
}

// Runs no hooks and leaves the own flags as they were.
void SceneObject::markRemoved() {
    hierarchyActive_ = false;
    for (Transform* child : transform_.children()) child->object().markRemoved();
}

void SceneObject::setActive(bool active) {
    if (active_ == active || destroyed()) return;
    bool was = activeInHierarchy();
    active_ = active;
    refreshActive();
    bool now = activeInHierarchy();
    // Under a hidden parent both values are false, so only the own flag changes and no hook runs.
    if (was != now) hierarchyChanged(now);
}

void SceneObject::hierarchyChanged(bool nowActive) {
    Engine& engine = scene_.host();
    engine.hooksChanged();
    // Components may show or hide other objects from their hooks; re-check before each call.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (destroyed() || activeInHierarchy() != nowActive) return;
        Component& c = *components_[i];
        if (nowActive) {
            if (!c.awoken_) {
                // Set before the call, so an `awake` that toggles its own object cannot run twice.
                c.awoken_ = true;
                engine.call(c, "awake", [&] { c.awake(); });
            }
            if (c.enabled_ && activeInHierarchy()) engine.call(c, "onEnable", [&] { c.onEnable(); });
        } else {
            c.stopAllSequences();
            if (c.enabled_) engine.call(c, "onDisable", [&] { c.onDisable(); });
        }
    }
    // A copy, since hooks may reparent objects while this loop runs.
    auto children = transform_.children();
    for (Transform* child : children) {
        SceneObject& o = child->object();
        if (o.active_ && !o.destroyed()) o.hierarchyChanged(nowActive);
    }
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    component->object_ = this;
    components_.push_back(std::move(component));
    Component& c = *components_.back();
    scene_.host().hooksChanged();
    // On a hidden object `awoken_` stays false, and the first activation calls `awake` instead.
    if (!scene_.isAwake() || !activeInHierarchy()) return c;
    c.awoken_ = true;
    Engine& engine = scene_.host();
    engine.call(c, "awake", [&] { c.awake(); });
    if (c.enabled_ && activeInHierarchy()) engine.call(c, "onEnable", [&] { c.onEnable(); });
    return c;
}

int SceneObject::sendMessage(const std::string& name, float argument) {
    Engine& engine = scene_.host();
    Value arg = Value::of(static_cast<double>(argument));
    int received = 0;
    // A receiver may remove components of its own object: walk a copy of the list.
    std::vector<Component*> receivers;
    for (const auto& c : components_) receivers.push_back(c.get());
    for (Component* c : receivers) {
        const HandlerInfo* h = c->type_ ? c->type_->handler(name) : nullptr;
        if (!h || h->arg != ArgKind::Number) continue;
        ++received;
        c->invoke(*h, arg);
    }
    // A handler of that name taking another argument kind does not count, so it ends here too.
    if (received == 0) engine.log().error("message " + name + " has no receiver on " + path());
    return received;
}

std::string SceneObject::path() const {
    SceneObject* p = parent();
    return p ? p->path() + "/" + name : name;
}

} // namespace gk
