#pragma once
// Loadable resources: object lists under resources/ in the data folder, written like scene files
// (prefabs allowed), that a component places in the running scene by name.

#include <string>

namespace gk {

class Scene;
class SceneObject;

// Places a copy of the resource `name` ("resources/<name>.json") in `scene` and returns its first
// root. Null when there is no such resource (nothing logged) or it does not load (logged as an
// error naming file, object and field; nothing of it stays in the scene).
SceneObject* placeResource(Scene& scene, const std::string& name);

} // namespace gk
