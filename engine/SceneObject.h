#pragma once
// A scene object: name, tag, layer, own active flag, transform and an ordered list of
// components. Active in the hierarchy when it and all its parents are active.

#include "engine/Ref.h"
#include "engine/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace gk {

class Component;
class Scene;

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    const std::string& id() const { return id_; } // the scene file's id, or "" for runtime objects
    Scene& scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* parent() const;

    bool activeSelf() const { return active_; }
    // Kept up to date on every change of an own flag or a parent, so reading it is cheap.
    bool activeInHierarchy() const { return hierarchyActive_ && *life_; }
    // Shows or hides the object: hooks run at once (awake on first activation, onEnable,
    // onDisable); its sequences end when it is hidden.
    void setActive(bool active);
    bool destroyed() const { return !*life_; }

    Ref<SceneObject> ref() { return Ref<SceneObject>(this, life_); }
    const LifeToken& life() const { return life_; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    template <class T> Ref<T> getRef() const;
    // Adds a component built elsewhere (the loader) or a new one; hooks follow the object's state.
    Component& addComponent(std::unique_ptr<Component> component);
    template <class T> T& addComponent();

    // Sends a message: every component of this object that declares a handler named `name`
    // taking one number receives `argument`, in component order, each inside the engine's guard.
    // Returns how many received it; with none, one error is logged and nothing else happens.
    int sendMessage(const std::string& name, float argument);
    // Path of names from the root, e.g. "HUD/TakeButton".
    std::string path() const;

private:
    friend class Scene;
    friend class SceneLoader;
    friend class Transform;
    void hierarchyChanged(bool nowActive);
    // Recomputes the hierarchy flag of this object and everything below it.
    void refreshActive();
    // Takes this object and everything below it out of the hierarchy, ahead of its removal.
    void markRemoved();

    Scene& scene_;
    std::string id_;
    Transform transform_;
    bool active_ = true;
    bool hierarchyActive_ = true;
    LifeToken life_ = std::make_shared<bool>(true);
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace gk

#include "engine/Component.h"

namespace gk {

template <class T> T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Transform* c : transform_.children())
        if (auto* t = c->object().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent())
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T> Ref<T> SceneObject::getRef() const {
    T* t = getComponent<T>();
    return t ? t->template ref<T>() : Ref<T>();
}

template <class T> T& SceneObject::addComponent() {
    auto component = std::make_unique<T>();
    component->setHooks(overriddenHooks<T>());
    return static_cast<T&>(addComponent(std::move(component)));
}

} // namespace gk
