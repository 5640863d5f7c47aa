#pragma once
// A button press wired in the scene: target object, component type, handler, optional argument,
// exactly as a designer writes it:
//   {"target": "menu", "component": "MainMenu", "handler": "LowQuality"}
//   {"target": "pad", "component": "CodePanel", "handler": "AddDigit", "arg": "7"}

#include "engine/Convert.h"
#include "engine/Ref.h"
#include "engine/Value.h"

#include <string>

namespace gk {

class SceneObject;
class Component;

struct Binding {
    Ref<SceneObject> target;
    std::string component;
    std::string handler;
    Value arg;
    bool hasArg = false;

    // Runs the handler inside the engine's guard. `value` replaces the argument of handlers
    // that take a number when the binding gives none (a slider's value).
    void invoke(const Value* value = nullptr) const;
    // The component the binding reaches, or null.
    Component* targetComponent() const;
};

template <> struct Convert<Binding> {
    static const char* kind() { return "handler binding"; }
    static std::string from(const Value& v, Binding& out, const Resolver& r);
    static Value to(const Binding& b);
};

} // namespace gk
