#pragma once
// Scenario targets: an object id, a path of names ("HUD/TakeButton"), a unique name, "@Type",
// "@Type.field", "@Type.field[i]" or "Type::Handler" (the one active control bound to it).

#include "engine/Value.h"

#include <string>
#include <vector>

namespace gk {

class Component;
class Scene;
class SceneObject;

struct TargetResult {
    SceneObject* object = nullptr;
    std::string error;    // "no object ..." or "ambiguous: a, b, c"
    bool missing = false; // nothing matched (as opposed to an ambiguous match)
};

TargetResult findTarget(Scene& scene, const std::string& target);
// The one shown control with a binding that passes `argument` as its text argument (a keypad key).
TargetResult findKey(Scene& scene, const std::string& argument);
// The one component named `type` in the scene (any object state); error when none or several.
Component* findComponent(Scene& scene, const std::string& type, std::string& error);
// A field of that component, "Type.field".
bool readField(Scene& scene, const std::string& typeDotField, Value& out, std::string& error);
// The same field of the component of that type on one object (a scene with several of them).
bool readField(Scene& scene, const std::string& target, const std::string& typeDotField, Value& out,
               std::string& error);

} // namespace gk
