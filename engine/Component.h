#pragma once
// The base of every component. Hooks, each optional, in the order the engine calls them in a
// frame (see docs/engine.md): awake, onEnable, start, fixedUpdate and the physics reports,
// pointer events, update, sequences, lateUpdate, onPreRender, onPostRender, onGui, and
// onDisable / onDestroy when the object is hidden or removed; onApplicationPause when the app
// goes to the background or comes back, between frames.

#include "engine/Ref.h"
#include "engine/Sequence.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace gk {

class Collider;
class Engine;
class EngineApi;
class Input;
class Log;
class Scene;
class SceneObject;
class SettingsStore;
class Transform;
struct ComponentType;
struct Collision;
struct HandlerInfo;
struct Value;
template <class T> class Fields;
struct PointerEvent;
struct Time;

// The per-frame hooks the engine calls only on the components whose class overrides them.
enum ComponentHook : std::uint32_t {
    kHookFixedUpdate = 1u << 0,
    kHookUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookOnGui = 1u << 3,
    kHookAll = ~0u,
};

class Component;

// Which of those hooks T (or a class between it and Component) declares: taking the hook's
// address names Component's own only when nobody overrode it.
template <class T> constexpr std::uint32_t overriddenHooks() {
    using Plain = void (Component::*)();
    std::uint32_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), Plain>) hooks |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::update), Plain>) hooks |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), Plain>) hooks |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onGui), Plain>) hooks |= kHookOnGui;
    return hooks;
}

class Component {
public:
    virtual ~Component();

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    // What a component may ask of the engine: its services, scene switches and settings.
    EngineApi& engine() const;

    // The services components reach most.
    SettingsStore& store() const;
    const Time& time() const;
    Input& input() const;
    Log& log() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    const ComponentType& type() const { return *type_; }
    // The per-frame hooks this component's class overrides (ComponentHook bits); every hook for
    // a component made where its class was not known.
    std::uint32_t hooks() const { return hooks_; }
    void setHooks(std::uint32_t hooks) { hooks_ = hooks; }
    const std::string& typeName() const;
    template <class T> Ref<T> ref() { return Ref<T>(static_cast<T*>(this), life()); }
    const LifeToken& life() const;

    // Runs `sequence` at once up to its first co_await; it then belongs to this component.
    void startSequence(Sequence sequence);
    void stopAllSequences();
    bool hasSequences() const { return !sequences_.empty(); }

    // Calls one of this component's handlers inside the engine's guard, as a button press does:
    // a fault ends the handler, is logged, and the caller goes on.
    void invoke(const HandlerInfo& handler, const Value& argument);
    // Wraps a service's report (an ad's events) for this component: it runs inside the guard, as
    // a hook does, under the name `what`, and not at all once the component's object is gone.
    template <class... A, class F> std::function<void(A...)> report(const char* what, F f) {
        std::weak_ptr<bool> alive = life();
        return [this, alive, what, f](A... args) {
            auto life = alive.lock();
            if (!life || !*life) return;
            guarded(what, [&] { f(args...); });
        };
    }

    // Hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(Collision&) {}
    virtual void onTap() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onPreRender() {}
    virtual void onPostRender() {}
    virtual void onGui() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // The app goes to the background (focus lost, minimised, a call on a phone) or comes back.
    virtual void onApplicationPause(bool) {}

    // Pointer events from the UI event system, for components that take presses.
    virtual bool handlesPointer() const { return false; }
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    friend struct ComponentType;
    void resumeDue(double now, long long frame);
    Engine& host() const;
    void guarded(const char* what, const std::function<void()>& f);
    void resume(Sequence::Handle h);

    SceneObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    std::uint32_t hooks_ = kHookAll;
    std::vector<Sequence::Handle> sequences_;
    // The sequence being resumed right now: stopping it must wait until it suspends.
    Sequence::Handle running_;
    bool runningStopped_ = false;
};

} // namespace gk
