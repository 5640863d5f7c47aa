/*
 * Resolves the target text of a scenario line to one scene object, and reads component fields by
 * "Type.field". findTarget picks the lookup from the form of the text, and a field reference loops
 * back into it with the text the field holds. Lookups that can match several objects collect them
 * all first, so that ambiguity becomes an error listing the candidates instead of a silent first
 * pick. Failures come back as a null object or false, with an error text.
 */
#include "app/Targets.h"

#include "app/ScenarioWords.h"
#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"

namespace gk {

namespace {

std::string list(const std::vector<SceneObject*>& objects) {
    std::string out;
    for (size_t i = 0; i < objects.size() && i < 8; ++i) {
        if (i) out += ", ";
        out += objects[i]->id().empty() ? objects[i]->path() : objects[i]->id();
    }
    if (objects.size() > 8) out += ", ...";
    return out;
}

// Accepts exactly one match. `missing` separates the two failures: true when nothing matched,
// false when several did, in which case the error lists them.
TargetResult one(const std::vector<SceneObject*>& found, const std::string& what) {
    TargetResult r;
    if (found.size() == 1) {
        r.object = found[0];
        return r;
    }
    r.missing = found.empty();
    r.error = found.empty() ? "no object " + what : what + " is ambiguous: " + list(found);
    return r;
}

// Gives one entry per component, so an object carrying two of the type appears twice. Destroyed
// objects still in the scene's list are skipped; inactive ones are not filtered out.
std::vector<Component*> componentsNamed(Scene& scene, const std::string& type) {
    std::vector<Component*> out;
    for (const auto& o : scene.objects()) {
        if (o->destroyed()) continue;
        for (const auto& c : o->components())
            if (c->typeName() == type) out.push_back(c.get());
    }
    return out;
}

TargetResult byHandler(Scene& scene, const std::string& target) {
    auto sep = target.find("::");
    // The caller has already found "::" in the target, so `sep` is valid here.
    std::string type = target.substr(0, sep), handler = target.substr(sep + 2);
    std::vector<SceneObject*> found;
    for (Button* b : scene.findObjectsOfType<Button>()) {
        for (const auto& binding : b->onClick)
            if (binding.component == type && binding.handler == handler) {
                // One entry per button, even when several of its bindings match; a second entry
                // would make it look ambiguous.
                found.push_back(&b->object());
                break;
            }
    }
    return one(found, "with an active control bound to " + target);
}

TargetResult byField(Scene& scene, const std::string& reference) {
    // "Type.field" or "Type.field[i]"
    std::string s = reference;
    int index = -1;
    if (auto open = s.find('['); open != std::string::npos) {
        if (s.back() != ']') return TargetResult{nullptr, "bad target @" + reference, true};
        long long n;
        // Takes the text between the brackets: "Menu.items[2]" has 13 characters with the bracket
        // at 10, so 13 - 10 - 2 = 1 character, "2". The upper limit keeps the cast to int below
        // from overflowing.
        if (!scenarioWhole(s.substr(open + 1, s.size() - open - 2), 0, INT_MAX, n))
            return TargetResult{nullptr, "bad index in target @" + reference, true};
        index = static_cast<int>(n);
        s = s.substr(0, open);
    }
    Value v;
    std::string error;
    if (!readField(scene, s, v, error)) return TargetResult{nullptr, error, true};
    if (index >= 0) {
        if (v.type != Value::Array || index >= static_cast<int>(v.items.size()))
            return TargetResult{nullptr, "@" + s + " has no item " + std::to_string(index), true};
        v = v.items[static_cast<size_t>(index)];
    }
    if (v.type != Value::String) return TargetResult{nullptr, "@" + reference + " is empty", true};
    // The field's text is a target in its own right and may take any form findTarget knows,
    // including another @ reference.
    return findTarget(scene, v.text);
}

} // namespace

Component* findComponent(Scene& scene, const std::string& type, std::string& error) {
    auto found = componentsNamed(scene, type);
    if (found.size() == 1) return found[0];
    if (found.empty()) {
        error = "no " + type + " in scene " + scene.name();
        return nullptr;
    }
    std::vector<SceneObject*> objects;
    for (Component* c : found) objects.push_back(&c->object());
    error = type + " is ambiguous: " + list(objects);
    return nullptr;
}

namespace {

// "Type.field" split at its dot; false, with the error, where there is none.
bool splitField(const std::string& typeDotField, std::string& type, std::string& field, std::string& error) {
    // Splits at the first dot, so "A.b.c" gives type "A" and field "b.c".
    auto dot = typeDotField.find('.');
    if (dot == std::string::npos) {
        error = "expected Type.field, found " + typeDotField;
        return false;
    }
    type = typeDotField.substr(0, dot);
    field = typeDotField.substr(dot + 1);
    return true;
}

// Looks the field up in the component's type description and reads it through the getter found
// there. `type` serves only the error text.
bool readOn(const Component& c, const std::string& type, const std::string& field, Value& out, std::string& error) {
    const FieldInfo* info = c.type().field(field);
    if (!info) {
        error = type + " has no field " + field;
        return false;
    }
    out = info->get(c);
    return true;
}

} // namespace

bool readField(Scene& scene, const std::string& typeDotField, Value& out, std::string& error) {
    std::string type, field;
    if (!splitField(typeDotField, type, field, error)) return false;
    Component* c = findComponent(scene, type, error);
    // When the component is null, findComponent has already set the error, and the short circuit
    // keeps it from being dereferenced.
    return c && readOn(*c, type, field, out, error);
}

// Resolves the object first and then looks for the type on it alone, so the type may occur
// elsewhere in the scene without being ambiguous. If the object carries several of that type, the
// first is read.
bool readField(Scene& scene, const std::string& target, const std::string& typeDotField, Value& out,
               std::string& error) {
    std::string type, field;
    if (!splitField(typeDotField, type, field, error)) return false;
    TargetResult t = findTarget(scene, target);
    if (!t.object) {
        error = t.error;
        return false;
    }
    for (const auto& c : t.object->components())
        if (c->typeName() == type) return readOn(*c, type, field, out, error);
    error = target + " carries no " + type;
    return false;
}

// The order of the tests decides what a text means. The @ and "::" forms are settled first, then
// an exact id, so an id wins over an equal name and may itself contain a slash. Only then does a
// slash mean a path, and plain names come last.
TargetResult findTarget(Scene& scene, const std::string& target) {
    if (target.empty()) return TargetResult{nullptr, "empty target", true};
    if (target[0] == '@') {
        std::string rest = target.substr(1);
        // A dot after the @ means the object is named by a field's value; without one, "@Type" is
        // the object carrying that component.
        if (rest.find('.') != std::string::npos) return byField(scene, rest);
        std::vector<SceneObject*> found;
        for (Component* c : componentsNamed(scene, rest)) found.push_back(&c->object());
        return one(found, "carrying " + rest);
    }
    if (target.find("::") != std::string::npos) return byHandler(scene, target);
    if (SceneObject* o = scene.findById(target)) return TargetResult{o, {}, false};
    if (target.find('/') != std::string::npos) {
        if (SceneObject* o = scene.findByPath(target)) return TargetResult{o, {}, false};
        return TargetResult{nullptr, "no object at path " + target, true};
    }
    // Names need not be unique in a scene, so all live matches are gathered and one() decides.
    std::vector<SceneObject*> named;
    for (const auto& o : scene.objects())
        if (!o->destroyed() && o->name == target) named.push_back(o.get());
    return one(named, "named " + target);
}

// Finds a button by the argument its click binding passes, such as one key among many that share a
// handler. Buttons inactive in the hierarchy are skipped, and only text arguments match: a binding
// that passes the number 7 is not found by "7".
TargetResult findKey(Scene& scene, const std::string& argument) {
    std::vector<SceneObject*> found;
    for (Button* b : scene.findObjectsOfType<Button>()) {
        if (!b->object().activeInHierarchy()) continue;
        for (const auto& binding : b->onClick)
            if (binding.hasArg && binding.arg.type == Value::String && binding.arg.text == argument) {
                found.push_back(&b->object());
                break;
            }
    }
    return one(found, "with a shown control that passes \"" + argument + "\"");
}

} // namespace gk
