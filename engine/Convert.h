/*
 * Turns scene values into typed fields and back through one template, Convert, specialised by
 * field type. A converter checks the value's type, writes the field and reports trouble as text.
 * Lists call the converter of their element type, so they nest. References go through
 * resolveObject, which gets an object pointer from the value and the caller's Resolver; their
 * bodies stand at the end, after SceneObject.h, because they call into SceneObject.
 */
#pragma once
// Conversions between field types and scene values. Each returns "" on success or a short
// description of what was wrong ("expected a number, found a text").

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Value.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace gk {

class SceneObject;

// Finds scene objects by the ids a scene file uses. Empty where references make no sense.
struct Resolver {
    std::function<SceneObject*(const std::string&)> find;
};

// Callers return this text as their error, so it must not be empty: an empty string means success.
std::string expected(const char* what, const Value& found);

// Declared without a body, so a field type that has no specialisation fails to compile. Enable is
// the slot for enable_if conditions, as the numbers and component references use.
template <class T, class Enable = void> struct Convert;

template <> struct Convert<bool> {
    static const char* kind() { return "truth value"; }
    static std::string from(const Value& v, bool& out, const Resolver&) {
        if (v.type != Value::Bool) return expected("a truth value", v);
        out = v.boolean;
        return {};
    }
    static Value to(bool b) { return Value::of(b); }
};

// bool counts as arithmetic in C++, so it is shut out by name: it converts from a truth value, not
// a number.
template <class N> struct Convert<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>> {
    static const char* kind() { return std::is_integral_v<N> ? "integer" : "number"; }
    static std::string from(const Value& v, N& out, const Resolver&) {
        if (v.type != Value::Number) return expected(std::is_integral_v<N> ? "an integer" : "a number", v);
        // The range test is written as a negation so that NaN, for which both comparisons are
        // false, is refused too. For an 8-bit unsigned N, 256 fails the range; 2.5 passes it but
        // fails the next test, since cutting it gives 2.
        if constexpr (std::is_integral_v<N>) {
            // Out of range first: converting such a number would not be defined at all.
            if (!(v.number >= static_cast<double>(std::numeric_limits<N>::lowest()) &&
                  v.number <= static_cast<double>(std::numeric_limits<N>::max())))
                return "expected an integer in range, found " + v.json();
            if (v.number != static_cast<double>(static_cast<long long>(v.number)))
                return "expected an integer, found " + v.json();
        }
        out = static_cast<N>(v.number);
        return {};
    }
    static Value to(N n) { return Value::of(static_cast<double>(n)); }
};

template <> struct Convert<std::string> {
    static const char* kind() { return "text"; }
    static std::string from(const Value& v, std::string& out, const Resolver&) {
        if (v.type != Value::String) return expected("a text", v);
        out = v.text;
        return {};
    }
    static Value to(const std::string& s) { return Value::of(s); }
};

// The vector converters pass the address of x and a count, so out must have room for n floats in a
// row, as x, y and z of a vec3 are.
std::string fromNumbers(const Value& v, float* out, int n);
Value toNumbers(const float* in, int n);

template <> struct Convert<vec2> {
    static const char* kind() { return "2 numbers"; }
    static std::string from(const Value& v, vec2& out, const Resolver&) { return fromNumbers(v, &out.x, 2); }
    static Value to(const vec2& x) { return toNumbers(&x.x, 2); }
};
template <> struct Convert<vec3> {
    static const char* kind() { return "3 numbers"; }
    static std::string from(const Value& v, vec3& out, const Resolver&) { return fromNumbers(v, &out.x, 3); }
    static Value to(const vec3& x) { return toNumbers(&x.x, 3); }
};
template <> struct Convert<vec4> {
    static const char* kind() { return "4 numbers"; }
    static std::string from(const Value& v, vec4& out, const Resolver&) { return fromNumbers(v, &out.x, 4); }
    static Value to(const vec4& x) { return toNumbers(&x.x, 4); }
};

// Object references: the id (or path of names) of an object of the same scene, or null.
std::string resolveObject(const Value& v, const Resolver& r, SceneObject*& out);
// Takes null as well: an empty reference is passed on as a null object.
Value objectValue(const SceneObject* o);

template <> struct Convert<Ref<SceneObject>> {
    static const char* kind() { return "object reference"; }
    static std::string from(const Value& v, Ref<SceneObject>& out, const Resolver& r);
    static Value to(const Ref<SceneObject>& ref) { return objectValue(ref.get()); }
};

// Component references: an object id; the object must carry a component of that type.
template <class C> struct Convert<Ref<C>, std::enable_if_t<!std::is_same_v<C, SceneObject>>> {
    static const char* kind() { return "component reference"; }
    static std::string from(const Value& v, Ref<C>& out, const Resolver& r);
    static Value to(const Ref<C>& ref);
};

template <class E> struct Convert<std::vector<E>> {
    static const char* kind() { return "list"; }
    static std::string from(const Value& v, std::vector<E>& out, const Resolver& r) {
        if (v.type != Value::Array) return expected("a list", v);
        // Filled aside, so a bad item leaves out as it was. Errors gain the index at each level:
        // in a list of lists, "item 2: item 0: " and then the reason.
        std::vector<E> result(v.items.size());
        for (size_t i = 0; i < v.items.size(); ++i) {
            std::string err = Convert<E>::from(v.items[i], result[i], r);
            if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
        }
        // Keep the field names of reference lists.
        out = std::move(result);
        return {};
    }
    static Value to(const std::vector<E>& in) {
        std::vector<Value> items;
        for (const auto& e : in) items.push_back(Convert<E>::to(e));
        return Value::list(std::move(items));
    }
};

} // namespace gk

#include "engine/SceneObject.h"

namespace gk {

inline std::string Convert<Ref<SceneObject>>::from(const Value& v, Ref<SceneObject>& out, const Resolver& r) {
    SceneObject* o = nullptr;
    std::string err = resolveObject(v, r, o);
    if (!err.empty()) return err;
    // Saved across the assignment and set again, so the reference keeps its field name even when a
    // null object empties it.
    const char* name = out.field();
    out = o ? o->ref() : Ref<SceneObject>();
    out.setField(name);
    return {};
}

template <class C>
std::string Convert<Ref<C>, std::enable_if_t<!std::is_same_v<C, SceneObject>>>::from(const Value& v, Ref<C>& out,
                                                                                     const Resolver& r) {
    SceneObject* o = nullptr;
    std::string err = resolveObject(v, r, o);
    if (!err.empty()) return err;
    const char* name = out.field();
    // Cleared first, so an object without the wanted component leaves no earlier target behind.
    out = Ref<C>();
    if (o) {
        C* c = o->getComponent<C>();
        if (!c) return "object \"" + o->name + "\" has no component of the referenced type";
        out = c->template ref<C>();
    }
    out.setField(name);
    return {};
}

// Only the owning object is written; from finds the component again by its type C.
template <class C> Value Convert<Ref<C>, std::enable_if_t<!std::is_same_v<C, SceneObject>>>::to(const Ref<C>& ref) {
    C* c = ref.get();
    return objectValue(c ? &c->object() : nullptr);
}

} // namespace gk
