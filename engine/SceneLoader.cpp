/*
 * Turns JSON scene files into a flat list of object data, then builds live objects from that list.
 * `read` loads the text and passes it to `parse`, where a `Reader` checks keys and expands prefabs
 * in place and `checkStructure` vets the ids and parents of the result. `instantiate` then works
 * in passes (objects, parents, components, field values) and looks up ids, types and fields
 * without checking them again, so its data must have come through `parse`. `place` does the same
 * inside an existing scene and prefixes the new ids.
 */
#include "engine/SceneLoader.h"

#include "engine/Files.h"
#include "engine/Registry.h"
#include "engine/Scene.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace gk {

namespace {

using json = nlohmann::json;

// One load error: "scenes/Menu.json: object "play": field "onClick": expected a list".
struct LoadError {
    // Not derived from std::exception, so `parse` needs a catch clause of its own for it.
    std::string text;
};

// Leaves by throwing, so callers carry on as if their check had passed. An empty object or field
// is left out of the text, for errors that concern a whole file.
[[noreturn]] void fail(const std::string& file, const std::string& object, const std::string& field,
                       const std::string& message) {
    std::string text = file;
    if (!object.empty()) text += ": object \"" + object + "\"";
    if (!field.empty()) text += ": field \"" + field + "\"";
    throw LoadError{text + ": " + message};
}

// Scene values nest a few levels (a list of bindings, a clip's keys); far deeper is a damaged or
// hand-mangled file, and walking it would only use up the stack.
constexpr int kMaxValueDepth = 32;

// Carries no place: `toValue` does not know which field it is in, so `setComponentFields` catches
// this and names file, object and field.
struct TooDeep {};

// The field's own value is at depth 0 and each list or object adds one. A number inside 32 nested
// lists sits at depth 32 and still passes; inside 33 it throws.
Value toValue(const json& j, int depth = 0) {
    if (depth > kMaxValueDepth) throw TooDeep{};
    switch (j.type()) {
        case json::value_t::null: return Value();
        case json::value_t::boolean: return Value::of(j.get<bool>());
        // Integers become doubles as well, so whole numbers beyond 2^53 may lose their last
        // digits.
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return Value::of(j.get<double>());
        case json::value_t::string: return Value::of(j.get<std::string>());
        case json::value_t::array: {
            std::vector<Value> items;
            for (const auto& e : j) items.push_back(toValue(e, depth + 1));
            return Value::list(std::move(items));
        }
        case json::value_t::object: {
            std::vector<Value::Member> members;
            for (auto it = j.begin(); it != j.end(); ++it)
                members.push_back({it.key(), toValue(it.value(), depth + 1)});
            return Value::object(std::move(members));
        }
        default: return Value();
    }
}

// A scene file far larger than the village's 30 KiB is not one of ours; it is not read.
constexpr std::size_t kMaxSceneFileBytes = 16u << 20;

// Only a regular file inside the data folder: a FIFO would block the load for ever, and a
// path out of the folder would read whatever file it names.
std::string readFile(const std::string& dir, const std::string& file, std::string& why) {
    // Callers tell failure by a non-empty `why`, not by the returned text. That is why `why` is
    // cleared on success.
    std::string text;
    if (!staysInside(file)) {
        why = "is outside the data folder";
        return text;
    }
    if (readRegularFile(dir + "/" + file, kMaxSceneFileBytes, text, why) != FileRead::Ok) return {};
    why.clear();
    return text;
}

json parseJson(const std::string& file, const std::string& text) {
    // Syntax errors become a `LoadError` with the file's name, which matters for prefabs: `parse`
    // by itself would name only the scene file. Comments in the JSON are accepted.
    try {
        return json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) { fail(file, "", "", std::string("malformed JSON: ") + e.what()); }
}

vec3 readVec3(const json& j, const std::string& file, const std::string& id, const char* key) {
    if (!j.is_array() || j.size() != 3) fail(file, id, key, "expected 3 numbers");
    vec3 v;
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number()) fail(file, id, key, "expected 3 numbers");
        v[i] = j[i].get<float>();
    }
    return v;
}

std::string readString(const json& j, const std::string& file, const std::string& id, const char* key) {
    if (!j.is_string()) fail(file, id, key, "expected a text");
    return j.get<std::string>();
}

const std::set<std::string> kObjectKeys = {"id",       "name",     "tag",   "layer",      "active", "parent",
                                           "position", "rotation", "scale", "components", "prefab", "overrides"};

// Applies the object-level keys that may appear on a plain object, a prefab instance or an override.
void applyObjectKeys(const json& j, ObjectData& o, const std::string& file, bool allowParent) {
    // Only keys present in the JSON are written; the rest of `o` keeps what it had. So an instance
    // or override can change one property and leave the prefab's others alone. The keys skipped at
    // the end of the chain belong to the callers.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        if (key == "name") o.name = readString(v, file, o.id, "name");
        else if (key == "tag") o.tag = readString(v, file, o.id, "tag");
        else if (key == "layer") {
            // The test is on how the number is written: 3 passes, 3.0 is a floating-point number
            // in JSON and is refused.
            if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 31)
                fail(file, o.id, "layer", "expected an integer 0..31");
            o.layer = v.get<int>();
        } else if (key == "active") {
            if (!v.is_boolean()) fail(file, o.id, "active", "expected a truth value");
            o.active = v.get<bool>();
        } else if (key == "parent") {
            // Overrides pass false: an object inside a prefab keeps its place in the prefab's
            // tree. Where a parent is allowed, null means the same as no parent, a root object.
            if (!allowParent) fail(file, o.id, "parent", "cannot be overridden here");
            o.parent = v.is_null() ? "" : readString(v, file, o.id, "parent");
        } else if (key == "position") o.position = readVec3(v, file, o.id, "position");
        else if (key == "rotation") o.rotation = readVec3(v, file, o.id, "rotation");
        else if (key == "scale") o.scale = readVec3(v, file, o.id, "scale");
        else if (key == "id" || key == "components" || key == "prefab" || key == "overrides") continue;
        else fail(file, o.id, key, "unknown object key");
    }
}

void setComponentFields(const json& fields, ComponentData& c, const ComponentType& type, const std::string& file,
                        const std::string& id) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it.key() == "type") continue;
        // `instantiate` later uses the result of this same lookup without testing it for null, so
        // an unknown name has to be stopped here.
        if (!type.field(it.key())) fail(file, id, it.key(), "unknown field of " + type.name);
        Value v;
        try {
            v = toValue(it.value());
        } catch (const TooDeep&) {
            fail(file, id, it.key(), "values nest deeper than " + std::to_string(kMaxValueDepth) + " levels");
        }
        // Keeps one entry per field name, so a later setting replaces an earlier one. If a prefab
        // sets a field to 2 and an override to 5, only 5 remains, and its `file` becomes the
        // overriding file, which is the one a later error about the value names.
        auto existing = std::find_if(c.fields.begin(), c.fields.end(), [&](auto& f) { return f.name == it.key(); });
        if (existing != c.fields.end()) *existing = FieldData{it.key(), std::move(v), file};
        else c.fields.push_back(FieldData{it.key(), std::move(v), file});
    }
}

ComponentData readComponent(const json& j, const std::string& file, const std::string& id) {
    if (!j.is_object()) fail(file, id, "components", "each component must be an object");
    if (!j.contains("type")) fail(file, id, "components", "a component without \"type\"");
    std::string typeName = readString(j["type"], file, id, "type");
    // An unknown type must end here: `applyOverrides` and `instantiate` look the type up again and
    // use the result unchecked.
    const ComponentType* type = Registry::get().find(typeName);
    if (!type) fail(file, id, "type", "unknown component \"" + typeName + "\"");
    ComponentData c{typeName, {}};
    setComponentFields(j, c, *type, file, id);
    return c;
}

// Prefabs hold prefabs a few levels deep (a button in a panel in a menu); a far longer chain is
// a damaged or hostile data folder.
constexpr std::size_t kMaxPrefabDepth = 16;

// Lives for one `parse`. `prefabs_` keeps expanded prefabs, so one used many times is read once;
// `reading_` holds the chain of prefabs being read at the moment. `readObjects`, `readInstance`
// and `prefab` call each other for prefabs within prefabs.
class Reader {
public:
    Reader(std::string scenesDir) : dir_(std::move(scenesDir)) {}

    void readObjects(const json& root, const std::string& file, SceneData& out) {
        if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array())
            fail(file, "", "objects", "expected an object with a list \"objects\"");
        for (const auto& j : root["objects"]) readEntry(j, file, out);
    }

private:
    void readEntry(const json& j, const std::string& file, SceneData& out) {
        if (!j.is_object()) fail(file, "", "objects", "each object must be a JSON object");
        if (!j.contains("id")) fail(file, j.value("name", ""), "id", "every object needs an id");
        std::string id = readString(j["id"], file, "", "id");
        // The slash is reserved for joining an instance's id to the ids inside it; allowed here, a
        // plain object could take the id of a prefab's child.
        if (id.empty() || id.find('/') != std::string::npos) fail(file, id, "id", "ids are non-empty and have no '/'");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!kObjectKeys.count(it.key())) fail(file, id, it.key(), "unknown object key");
        if (j.contains("prefab")) {
            readInstance(j, id, file, out);
            return;
        }
        if (j.contains("overrides")) fail(file, id, "overrides", "only prefab instances take overrides");
        ObjectData o;
        o.id = id;
        // The id serves as the name until `applyObjectKeys` finds a "name" key.
        o.name = id;
        o.file = file;
        applyObjectKeys(j, o, file, true);
        if (j.contains("components")) {
            if (!j["components"].is_array()) fail(file, id, "components", "expected a list");
            for (const auto& c : j["components"]) o.components.push_back(readComponent(c, file, id));
        }
        out.objects.push_back(std::move(o));
    }

    // Returns a reference into `prefabs_`; a std::map keeps its elements in place, so adding
    // further prefabs does not invalidate it.
    const SceneData& prefab(const std::string& prefabFile, const std::string& fromFile, const std::string& id) {
        auto it = prefabs_.find(prefabFile);
        if (it != prefabs_.end()) return it->second;
        // A prefab enters `prefabs_` only when complete, so one met again while unfinished is
        // still in `reading_`. With A holding B and B holding A, the second request for A ends
        // here.
        if (reading_.count(prefabFile)) fail(fromFile, id, "prefab", "prefab includes itself: " + prefabFile);
        // Before the next file is read: a chain thousands deep would otherwise hold every file
        // of it (and ever longer ids) at once, and recurse the stack away.
        if (reading_.size() >= kMaxPrefabDepth)
            fail(fromFile, id, "prefab",
                 "prefabs nest deeper than " + std::to_string(kMaxPrefabDepth) + " levels at " + prefabFile);
        std::string why;
        std::string text = readFile(dir_, prefabFile, why);
        if (!why.empty()) fail(fromFile, id, "prefab", "cannot read prefab file " + prefabFile + ": it " + why);
        // Must be marked before its objects are read, as reading them may ask for more prefabs.
        // With 16 marked, a 17th in the chain is refused. An error skips the erase below, which
        // does no harm because it ends the whole parse.
        reading_.insert(prefabFile);
        SceneData data;
        readObjects(parseJson(prefabFile, text), prefabFile, data);
        reading_.erase(prefabFile);
        if (data.objects.empty()) fail(prefabFile, "", "objects", "a prefab needs at least its root object");
        // `readInstance` takes element 0 as the root. If the first entry is itself an instance,
        // element 0 is that instance's root, since its objects are appended root first.
        if (!data.objects[0].parent.empty())
            fail(prefabFile, data.objects[0].id, "parent", "the first object is the prefab root and has no parent");
        return prefabs_.emplace(prefabFile, std::move(data)).first->second;
    }

    // Copies the prefab's objects into `out` under new ids. For an instance "play" of a prefab
    // with root "button" and child "label", the root becomes "play" and the child "play/label"
    // with parent "play".
    void readInstance(const json& j, const std::string& id, const std::string& file, SceneData& out) {
        std::string prefabFile = readString(j["prefab"], file, id, "prefab");
        const SceneData& p = prefab(prefabFile, file, id);
        const std::string rootLocal = p.objects[0].id;
        size_t first = out.objects.size();
        for (const ObjectData& src : p.objects) {
            ObjectData o = src;
            // Compared by address, so `src` has to stay a reference; a copy would never match.
            bool isRoot = &src == &p.objects[0];
            // Nested prefab objects already carry a scope; ours wraps theirs.
            o.id = isRoot ? id : id + "/" + src.id;
            // A prefab object with no parent of its own goes under the instance's root, so the
            // instance is one tree and moves as a whole.
            if (!isRoot) o.parent = src.parent == rootLocal ? id : (src.parent.empty() ? id : id + "/" + src.parent);
            if (o.scope.empty()) {
                // `scope` is the id of the instance root and `scopeRoot` the name the prefab's
                // file uses for it. `resolveId` needs both, because field values still hold the
                // ids as written in the prefab.
                o.scope = id;
                o.scopeRoot = rootLocal;
            } else {
                // Only the scope is rewritten; `scopeRoot` stays the inner prefab's. With "play"
                // inside a menu prefab placed as "m1", the scope becomes "m1/play". When the inner
                // instance is the outer prefab's root, that root now has the id "m1", and so does
                // the scope.
                o.scope = o.scope == rootLocal ? id : id + "/" + o.scope; // a prefab inside the prefab
            }
            out.objects.push_back(std::move(o));
        }
        // Taken after the loop, since appending to `out.objects` may move its elements.
        ObjectData& root = out.objects[first];
        root.parent.clear();
        // Values on the instance replace those of the prefab's root: a position here is not added
        // to the prefab's.
        applyObjectKeys(j, root, file, true);
        if (!j.contains("name")) root.name = p.objects[0].name;
        // Components listed on the instance are added to the prefab's root.
        if (j.contains("components")) {
            if (!j["components"].is_array()) fail(file, id, "components", "expected a list");
            for (const auto& c : j["components"]) root.components.push_back(readComponent(c, file, id));
        }
        // Last, so that overrides win over the instance's own keys and can also reach components
        // the instance has just added.
        if (j.contains("overrides")) applyOverrides(j["overrides"], id, rootLocal, file, out, first);
    }

    void applyOverrides(const json& overrides, const std::string& id, const std::string& rootLocal,
                        const std::string& file, SceneData& out, size_t first) {
        if (!overrides.is_object()) fail(file, id, "overrides", "expected an object keyed by prefab object id");
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            // Keys are ids as seen from the prefab: "label" on instance "play" means "play/label",
            // and the root's local id means the instance itself.
            std::string target = it.key() == rootLocal ? id : id + "/" + it.key();
            ObjectData* o = nullptr;
            // Starts at the instance's first object, so an override cannot reach objects that were
            // read earlier.
            for (size_t i = first; i < out.objects.size(); ++i)
                if (out.objects[i].id == target) o = &out.objects[i];
            if (!o) fail(file, id, "overrides", "the prefab has no object \"" + it.key() + "\"");
            const json& ov = it.value();
            if (!ov.is_object()) fail(file, target, "overrides", "expected an object");
            applyObjectKeys(ov, *o, file, false);
            if (!ov.contains("components")) continue;
            const json& comps = ov["components"];
            if (!comps.is_object())
                fail(file, target, "components", "overrides take an object keyed by component type");
            for (auto c = comps.begin(); c != comps.end(); ++c) {
                // Picks the first component of that type; if an object has two, the second cannot
                // be overridden.
                auto found = std::find_if(o->components.begin(), o->components.end(),
                                          [&](auto& cd) { return cd.type == c.key(); });
                if (found == o->components.end())
                    fail(file, target, c.key(), "the prefab object has no such component");
                if (!c.value().is_object()) fail(file, target, c.key(), "expected an object of field values");
                // The lookup cannot fail: `found` came from `readComponent`, which refuses
                // unregistered types.
                setComponentFields(c.value(), *found, *Registry::get().find(c.key()), file, target);
            }
        }
    }

    std::string dir_;
    std::map<std::string, SceneData> prefabs_;
    std::set<std::string> reading_;
};

// Objects nest a few levels in a scene; a chain far deeper is a damaged file.
constexpr int kMaxObjectDepth = 256;

// Runs on the fully expanded list, where ids are final. `instantiate` relies on it: a duplicate id
// would overwrite an entry in its map, and a missing parent would be inserted there as null.
void checkStructure(SceneData& data) {
    std::map<std::string, const ObjectData*> ids;
    for (const auto& o : data.objects)
        if (!ids.emplace(o.id, &o).second) fail(o.file, o.id, "id", "the id is used twice");
    // Every parent first, so that the walks below only meet objects that are there, whatever
    // order the file lists them in.
    for (const auto& o : data.objects)
        if (!o.parent.empty() && !ids.count(o.parent))
            fail(o.file, o.id, "parent", "no object with id \"" + o.parent + "\"");
    // Depth of each object below its root, found once: a walk stops at an object already known.
    std::map<std::string, int> depth;
    // Climbs from each object to a root or to one whose depth is known, then numbers the path from
    // the top down. If c under b under a is listed first, the path is c, b, a and gets depths 2,
    // 1, 0; an object under c then takes one step and gets 3.
    for (const auto& o : data.objects) {
        std::vector<const ObjectData*> path;
        std::set<std::string> onPath;
        const ObjectData* at = &o;
        while (at && !depth.count(at->id)) {
            // Meeting an id twice on one climb means the parents loop. Without this test the climb
            // would never end, as no object of a loop ever gets a depth.
            if (!onPath.insert(at->id).second) fail(o.file, o.id, "parent", "parents form a cycle");
            path.push_back(at);
            at = at->parent.empty() ? nullptr : ids.at(at->parent);
        }
        // The climb stopped either at a known object, so the next one down is a level deeper, or
        // above a root, which has depth 0.
        int d = at ? depth[at->id] + 1 : 0;
        for (auto it = path.rbegin(); it != path.rend(); ++it, ++d) {
            if (d > kMaxObjectDepth)
                fail(o.file, (*it)->id, "parent",
                     "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            depth[(*it)->id] = d;
        }
    }
}

} // namespace

// Returns null with `error` set on failure. `file` only labels the data and its errors, while
// prefab files are read from `scenesDir`. Progress is stored in fixed steps, not measured.
std::shared_ptr<SceneData> SceneLoader::parse(const std::string& scenesDir, const std::string& file,
                                              const std::string& text, std::string& error,
                                              std::atomic<float>* progress) {
    try {
        auto data = std::make_shared<SceneData>();
        data->file = file;
        Reader reader(scenesDir);
        json root = parseJson(file, text);
        if (progress) progress->store(0.6f);
        reader.readObjects(root, file, *data);
        if (progress) progress->store(0.9f);
        checkStructure(*data);
        return data;
    } catch (const LoadError& e) { error = e.text; } catch (const std::exception& e) {
        error = file + ": " + e.what();
    }
    return nullptr;
}

// May run on a background thread, so it only produces data; creating scene objects is left to
// `instantiate`.
std::shared_ptr<SceneData> SceneLoader::read(const std::string& scenesDir, const std::string& file, std::string& error,
                                             std::atomic<float>* progress) {
    std::string why;
    std::string text = readFile(scenesDir, file, why);
    if (!why.empty()) {
        error = file + ": cannot read the scene file in " + scenesDir + ": it " + why;
        return nullptr;
    }
    // A share of reading, which `SceneFlow` scales by 0.9: the 0.6 stored later in `parse` shows
    // as 0.54.
    if (progress) progress->store(0.3f);
    auto data = parse(scenesDir, file, text, error, progress);
    // Stored after a failed parse too, so 1.0 means finished, not succeeded; the returned pointer
    // tells which.
    if (progress) progress->store(1.0f);
    return data;
}

namespace {

SceneObject* resolveId(const std::map<std::string, SceneObject*>& byId, const Scene& scene, const ObjectData& from,
                       const std::string& ref) {
    // The prefab's root lost its local id when it took the instance's, so a reference to it by the
    // old name needs this case of its own.
    if (!from.scope.empty() && ref == from.scopeRoot) return byId.at(from.scope);
    // Inside the instance first, then inside each instance that holds it (a button prefab
    // within a menu prefab reaches the menu's objects), then the scene.
    std::string scope = from.scope;
    // Widens the search one level at a time, nearest first. From scope "m1/play" the reference
    // "title" is tried as "m1/play/title", then "m1/title", and after the loop as plain "title".
    while (!scope.empty()) {
        auto it = byId.find(scope + "/" + ref);
        if (it != byId.end()) return it->second;
        auto slash = scope.rfind('/');
        scope = slash == std::string::npos ? std::string() : scope.substr(0, slash);
    }
    auto it = byId.find(ref);
    if (it != byId.end()) return it->second;
    // An id wins over a path of names. `byId` holds just the objects being built, so for data
    // placed in a running scene this path is the way to reach objects already there.
    if (ref.find('/') != std::string::npos) return scene.findByPath(ref);
    return nullptr;
}

// Each name a component of the scene looks up must be on one object at most, counting the
// objects already there (a resource placed in a running scene meets the scene's own).
bool namesLookedUpAreUnique(const Scene& scene, std::string& error) {
    // Filled from the component types present, so two objects may share a name as long as no
    // component looks it up. When several classes look up one name, the first met is the one
    // reported.
    std::map<std::string, std::string> lookedUp; // name -> the class that looks it up
    for (const auto& o : scene.objects())
        for (const auto& c : o->components())
            for (const std::string& name : c->type().findsByName) lookedUp.emplace(name, c->type().name);
    if (lookedUp.empty()) return true;
    std::map<std::string, const SceneObject*> first;
    for (const auto& o : scene.objects()) {
        auto it = lookedUp.find(o->name);
        if (it == lookedUp.end()) continue;
        // `first` remembers the earlier holder of the name so that the error can give both ids.
        // Inactive objects count too, as no state is tested.
        auto [seen, added] = first.emplace(o->name, o.get());
        if (added) continue;
        error = "two objects are named \"" + o->name + "\" (" + it->second + " finds it by name): \"" +
                seen->second->id() + "\" and \"" + o->id() + "\"";
        return false;
    }
    return true;
}

} // namespace

// On failure the scene is left partly built, and the caller has to clear up: `activate` drops the
// new scene, `place` destroys what was added.
bool SceneLoader::instantiate(const SceneData& data, Scene& scene, std::string& error) {
    std::map<std::string, SceneObject*> byId;
    for (const auto& d : data.objects) {
        // Created without a parent, because the file may list a child before its parent; the next
        // pass links them.
        SceneObject& o = scene.createObject(d.name);
        o.id_ = d.id;
        o.tag = d.tag;
        o.layer = d.layer;
        o.active_ = d.active;
        o.transform().localPosition = d.position;
        o.transform().localRotation = euler(d.rotation);
        o.transform().localScale = d.scale;
        byId[d.id] = &o;
    }
    for (const auto& d : data.objects)
        if (!d.parent.empty()) byId[d.id]->transform().setParent(&byId[d.parent]->transform());
    // Needs the finished tree, since whether an object is active in the hierarchy depends on those
    // above it.
    for (const auto& d : data.objects)
        if (d.parent.empty()) byId[d.id]->refreshActive();
    // Components first, fields after: a reference may point at a component declared later.
    for (const auto& d : data.objects)
        for (const auto& c : d.components) byId[d.id]->addComponent(Registry::get().find(c.type)->instantiate());
    for (const auto& d : data.objects) {
        SceneObject& o = *byId[d.id];
        // Data and component are paired by index, which holds because the pass above added them in
        // this same order. A component slipped in between would receive its neighbour's values.
        for (size_t i = 0; i < d.components.size(); ++i) {
            const ComponentData& c = d.components[i];
            Component& component = *o.components()[i];
            // Made for each object because `d` supplies the scope of its references. It captures
            // locals by reference, so it is good only during the `set` calls.
            Resolver resolver{[&](const std::string& ref) { return resolveId(byId, scene, d, ref); }};
            for (const FieldData& f : c.fields) {
                std::string err = component.type().field(f.name)->set(component, f.value, resolver);
                if (err.empty()) continue;
                error = f.file + ": object \"" + d.id + "\": field \"" + f.name + "\" of " + c.type + ": " + err;
                return false;
            }
        }
    }
    // Has to follow the component pass, as the names to check come from the components' types.
    if (!namesLookedUpAreUnique(scene, error)) {
        error = data.file + ": " + error;
        return false;
    }
    return true;
}

std::string SceneLoader::brief(const std::string& error) {
    // Cuts the parts that only help whoever edits the file: `scenes/Menu.json: object "play":
    // field "onClick": expected a list` becomes `scenes/Menu.json: expected a list`.
    static const std::regex kWhere(R"((object|field) "[^"]*": )");
    return std::regex_replace(error, kWhere, "");
}

SceneObject* SceneLoader::place(const SceneData& data, Scene& scene, const std::string& prefix, std::string& error) {
    // New objects are recognised by position: those from this index on came from this call.
    const size_t before = scene.objects().size();
    bool built = instantiate(data, scene, error);
    std::vector<SceneObject*> added;
    for (size_t i = before; i < scene.objects().size(); ++i) added.push_back(scene.objects()[i].get());
    if (!built) {
        // Destroying the roots is enough, since children go with them, and parents are linked
        // before `instantiate` can fail.
        for (SceneObject* o : added)
            if (!o->parent()) scene.destroy(*o);
        return nullptr;
    }
    SceneObject* first = nullptr;
    for (SceneObject* o : added) {
        // Done after `instantiate`, whose references are resolved by the ids without prefix. With
        // prefix "shop", "coin/label" becomes "shop/coin/label". Children get the prefix too,
        // before the next line skips them.
        o->id_ = prefix + "/" + o->id_;
        if (o->parent()) continue;
        if (!first) first = o;
        // In a scene not yet awake, `awakeAll` reaches these objects later. The loop runs over its
        // own list, so it stays valid even if `scene.objects()` grows meanwhile.
        if (scene.isAwake() && o->activeInHierarchy()) o->hierarchyChanged(true);
    }
    // An empty "objects" list passes `parse`, so it shows up here as success without a root and is
    // reported as an error.
    if (!first) error = data.file + ": no objects";
    return first;
}

} // namespace gk
