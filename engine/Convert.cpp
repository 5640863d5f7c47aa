/*
 * Does the shared, non-template work of the field conversions: number lists of fixed length and
 * object references, with the error texts they give back.
 */
#include "engine/Convert.h"

#include "engine/SceneObject.h"

namespace gk {

std::string expected(const char* what, const Value& found) {
    return std::string("expected ") + what + ", found " + found.typeName();
}

std::string fromNumbers(const Value& v, float* out, int n) {
    std::string want = std::to_string(n) + " numbers";
    if (v.type != Value::Array || static_cast<int>(v.items.size()) != n) return expected(want.c_str(), v);
    // All items are checked before the first is written, so a bad list such as [1, "x", 3] fails
    // with nothing stored in out.
    for (int i = 0; i < n; ++i)
        if (v.items[i].type != Value::Number) return expected(want.c_str(), v.items[i]);
    for (int i = 0; i < n; ++i) out[i] = static_cast<float>(v.items[i].number);
    return {};
}

Value toNumbers(const float* in, int n) {
    std::vector<Value> items;
    for (int i = 0; i < n; ++i) items.push_back(Value::of(static_cast<double>(in[i])));
    return Value::list(std::move(items));
}

std::string resolveObject(const Value& v, const Resolver& r, SceneObject*& out) {
    // Cleared first, so a null value and a failed lookup both leave no object behind.
    out = nullptr;
    if (v.type == Value::Null) return {};
    if (v.type != Value::String) return expected("an object id or null", v);
    if (!r.find) return "references are not allowed here";
    out = r.find(v.text);
    if (!out) return "no object with id \"" + v.text + "\"";
    return {};
}

Value objectValue(const SceneObject* o) {
    if (!o) return Value();
    // An object without an id is written by its path instead.
    return Value::of(o->id().empty() ? o->path() : o->id());
}

} // namespace gk
