/*
 * Keeps a scene's objects in creation order and removes them in two phases. Destroying an object
 * runs its leaving hooks and clears its life token at once, while the memory stays until
 * removeDestroyed frees it, so code still holding the object in between does not touch freed
 * memory. Delayed removals wait in timed_ until destroyDue hands them to the immediate destroy.
 */
#include "engine/Scene.h"

#include "engine/Engine.h"

#include <algorithm>

namespace gk {

EngineApi& Scene::engine() const { return engine_; }

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Children first, so no transform points at a freed parent.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) (*it)->transform().detach();
}

SceneObject& Scene::createObject(const std::string& name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, name));
    // Each object has its own allocation, so this reference stays good when the list grows.
    SceneObject& o = *objects_.back();
    if (parent) o.transform().setParent(&parent->transform());
    return o;
}

void Scene::destroy(SceneObject& object) {
    if (object.destroyed()) return;
    // Read before the object is marked removed, so one that was already hidden is not deactivated
    // again.
    bool wasActive = object.activeInHierarchy();
    // Its hooks must see it leaving: onDisable first, as when hidden, then onDestroy.
    object.markRemoved();
    if (wasActive) object.hierarchyChanged(false);
    destroyRecursive(object);
    pendingRemoval_ = true;
}

void Scene::destroy(SceneObject& object, double delay) {
    if (object.destroyed()) return;
    double due = engine_.time().time + delay;
    // One entry per object, and the earliest time wins: due at 15, a second call for 12 moves it
    // to 12, and a later one for 19 changes nothing.
    for (TimedRemoval& t : timed_) {
        if (t.object.get() != &object) continue;
        t.due = std::min(t.due, due);
        return;
    }
    timed_.push_back(TimedRemoval{object.ref(), due});
}

void Scene::destroyDue(double now) {
    if (timed_.empty()) return;
    // Collected first, because destroy runs hooks that may add to timed_, which must not change
    // during the erase.
    std::vector<SceneObject*> due;
    std::erase_if(timed_, [&](const TimedRemoval& t) {
        SceneObject* o = t.object.get();
        if (o && t.due <= now) due.push_back(o);
        return !o || t.due <= now;
    });
    for (SceneObject* o : due) destroy(*o);
}

void Scene::destroyRecursive(SceneObject& object) {
    // Children go before their parent, and a component that never awoke gets no onDestroy.
    for (Transform* child : object.transform().children()) destroyRecursive(child->object());
    for (auto& c : object.components_) {
        if (!c->awoken_) continue;
        engine_.call(*c, "onDestroy", [&] { c->onDestroy(); });
    }
    *object.life_ = false;
}

void Scene::removeDestroyed() {
    if (!pendingRemoval_) return;
    pendingRemoval_ = false;
    engine_.hooksChanged();
    // All links are cut before anything is freed. The children are copied because detaching
    // changes the list being walked.
    for (auto& o : objects_)
        if (o->destroyed()) {
            o->transform().detach();
            for (Transform* child : std::vector<Transform*>(o->transform().children())) child->detach();
        }
    std::erase_if(objects_, [](const auto& o) { return o->destroyed(); });
}

SceneObject* Scene::find(const std::string& name) const {
    for (const auto& o : objects_)
        if (o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

SceneObject* Scene::findWithTag(const std::string& tag) const {
    for (const auto& o : objects_)
        if (o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// Unlike find, this also returns hidden objects.
SceneObject* Scene::findById(const std::string& id) const {
    for (const auto& o : objects_)
        if (!o->destroyed() && o->id() == id) return o.get();
    return nullptr;
}

SceneObject* Scene::findByPath(const std::string& path) const {
    for (const auto& o : objects_)
        if (!o->destroyed() && o->path() == path) return o.get();
    return nullptr;
}

void Scene::awakeAll() {
    awake_ = true;
    // Objects created by hooks during the loop lie past this count and are not visited; indexing
    // survives the list growing.
    size_t count = objects_.size();
    for (size_t i = 0; i < count; ++i) {
        SceneObject& o = *objects_[i];
        // Roots carry the activation down to their children.
        if (o.parent() || !o.activeInHierarchy()) continue;
        o.hierarchyChanged(true);
    }
}

void Scene::shutdown() {
    engine_.hooksChanged();
    // Roots are enough, since destroy reaches their children.
    for (auto& o : objects_)
        if (!o->parent() && !o->destroyed()) destroy(*o);
}

} // namespace gk
