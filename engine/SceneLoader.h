#pragma once
// Scene files: JSON (comments allowed) under scenes/, objects with components and their field
// values, prefab instances with overrides. See docs/scene-format.md.
//
// Loading has two halves. `read` (any thread) parses the file and its prefabs and checks the
// structure, the component types and field names. `instantiate` (main thread) builds the
// objects and sets the fields, resolving references; it runs no hook, so a failure leaves
// nothing behind. Every error names the file, the object and the field.

#include "engine/Math.h"
#include "engine/Value.h"

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gk {

class Scene;
class SceneObject;

struct FieldData {
    std::string name;
    Value value;
    std::string file; // where this value was written (a prefab, or the scene overriding it)
};

struct ComponentData {
    std::string type;
    std::vector<FieldData> fields;
};

struct ObjectData {
    std::string id; // unique in the scene; prefab objects are "<instance>/<local id>"
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    std::string parent;  // id of the parent, "" for a root
    vec3 position{0.0f}; // local, metres
    vec3 rotation{0.0f}; // local Euler angles, degrees
    vec3 scale{1.0f};
    std::vector<ComponentData> components;
    std::string file;      // where it was written, for messages
    std::string scope;     // prefab instance id: references resolve inside it first
    std::string scopeRoot; // the prefab root's local id
};

struct SceneData {
    std::string file;
    std::vector<ObjectData> objects;
};

class SceneLoader {
public:
    // Parses `file` (relative to `scenesDir`). Null with `error` on failure. `progress`, when
    // given, moves from 0 to 1 as the work advances.
    static std::shared_ptr<SceneData> read(const std::string& scenesDir, const std::string& file, std::string& error,
                                           std::atomic<float>* progress = nullptr);
    // Parses text directly (tests).
    static std::shared_ptr<SceneData> parse(const std::string& scenesDir, const std::string& file,
                                            const std::string& text, std::string& error,
                                            std::atomic<float>* progress = nullptr);
    // Builds the objects of `data` into `scene`. False with `error`; the scene is then unusable.
    static bool instantiate(const SceneData& data, Scene& scene, std::string& error);
    // Places a copy of a loadable resource (an object list like a scene file's) in a running
    // scene: its objects get ids "<prefix>/<id>" and wake at once. On an error nothing of it stays.
    // Returns its first root, or null with `error`.
    static SceneObject* place(const SceneData& data, Scene& scene, const std::string& prefix, std::string& error);
    // A load error as a notice on screen has room for it: the file and what is wrong, without
    // the object and field between them (the log keeps the whole error).
    static std::string brief(const std::string& error);
};

} // namespace gk
