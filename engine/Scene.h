#pragma once
// The objects of one loaded scene. Finding by name or tag sees active objects only; finding by
// id or path sees every object.

#include "engine/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace gk {

class Engine;
class EngineApi;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    EngineApi& engine() const;
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    SceneObject& createObject(const std::string& name, SceneObject* parent = nullptr);
    // Removes the object with its children: hooks stop now, the memory goes at the end of frame.
    void destroy(SceneObject& object);
    // Removes the object `delay` seconds of game time from now (at the end of that frame).
    // Asking again changes nothing unless the new time is earlier: the first request decides.
    void destroy(SceneObject& object, double delay);

    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    SceneObject* find(const std::string& name) const;       // active, by name
    SceneObject* findWithTag(const std::string& tag) const; // active, by tag
    std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
    SceneObject* findById(const std::string& id) const;     // any state
    SceneObject* findByPath(const std::string& path) const; // "Root/Child/Leaf", any state
    template <class T> T* findObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

    // Called by the engine.
    void awakeAll(); // after loading: awake and onEnable of every active object
    bool isAwake() const { return awake_; }
    void destroyDue(double now); // end of frame: removes what was due by the game clock `now`
    void removeDestroyed();      // end of frame
    void shutdown();             // before the scene is dropped: onDisable, onDestroy

private:
    friend class Camera;
    friend class Component;
    friend class SceneLoader;
    friend class SceneObject;
    friend SceneObject* placeResource(Scene& scene, const std::string& name);
    // The engine behind the scene, with its frame, for the engine's own parts.
    Engine& host() const { return engine_; }
    void destroyRecursive(SceneObject& object);

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    bool pendingRemoval_ = false;
    struct TimedRemoval {
        Ref<SceneObject> object;
        double due; // game clock, seconds
    };
    std::vector<TimedRemoval> timed_;
    bool awake_ = false;
};

template <class T> T* Scene::findObjectOfType(bool includeInactive) const {
    for (const auto& o : objects_) {
        if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (auto* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> Scene::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
        if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

} // namespace gk
