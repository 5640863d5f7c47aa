/*
 * Reads a handler binding from a scene value, writes it back and runs it. Reading checks the keys,
 * then the component type and handler against the registry, then the argument against the kind the
 * handler declares, and last that the target object carries that component. Failures come back as
 * a message and success as an empty string; the caller's binding is assigned only once every check
 * has passed. Running looks the component up again by type name instead of keeping a pointer from
 * load time.
 */
#include "engine/ui/Binding.h"

#include "engine/Engine.h"
#include "engine/Registry.h"

namespace gk {

namespace {

// Leaves `out` untouched when the key is missing or holds another type, so the caller must look at
// the returned message first.
std::string text(const Value& v, const char* key, std::string& out) {
    const Value* m = v.find(key);
    if (!m || m->type != Value::String) return std::string("a binding needs \"") + key + "\" as a text";
    out = m->text;
    return {};
}

std::string checkArg(const HandlerInfo& h, const Value* arg) {
    // A Number handler may go without an argument here because invoke can pass it the caller's
    // value, such as a slider's; Text and Integer handlers must have theirs in the binding.
    if (!arg)
        return h.arg == ArgKind::None || h.arg == ArgKind::Number ? "" : "handler " + h.name + " takes an argument";
    switch (h.arg) {
        case ArgKind::None: return "handler " + h.name + " takes no argument";
        case ArgKind::Text: return arg->type == Value::String ? "" : "handler " + h.name + " takes a text";
        case ArgKind::Integer:
            // The round trip through an integer drops the fraction: 7.0 comes back equal and
            // passes, 7.5 comes back as 7 and is refused.
            return arg->type == Value::Number && arg->number == static_cast<double>(static_cast<long long>(arg->number))
                       ? ""
                       : "handler " + h.name + " takes an integer";
        case ArgKind::Number: return arg->type == Value::Number ? "" : "handler " + h.name + " takes a number";
    }
    return {};
}

} // namespace

std::string Convert<Binding>::from(const Value& v, Binding& out, const Resolver& r) {
    if (v.type != Value::Object) return expected("a binding object", v);
    if (auto key = v.unknownKey({"target", "component", "handler", "arg"}); !key.empty())
        return "unknown binding key \"" + key + "\"";
    Binding b;
    std::string targetId;
    if (auto err = text(v, "target", targetId); !err.empty()) return err;
    if (auto err = text(v, "component", b.component); !err.empty()) return err;
    if (auto err = text(v, "handler", b.handler); !err.empty()) return err;
    const ComponentType* type = Registry::get().find(b.component);
    if (!type) return "unknown component \"" + b.component + "\" in binding";
    const HandlerInfo* h = type->handler(b.handler);
    if (!h) return "unknown handler \"" + b.handler + "\" of " + b.component;
    const Value* arg = v.find("arg");
    if (auto err = checkArg(*h, arg); !err.empty()) return err;
    if (arg) {
        b.arg = *arg;
        b.hasArg = true;
    }
    SceneObject* target = nullptr;
    if (auto err = resolveObject(Value::of(targetId), r, target); !err.empty()) return err;
    bool found = false;
    for (const auto& c : target->components()) found = found || c->typeName() == b.component;
    if (!found) return "object \"" + targetId + "\" has no " + b.component;
    b.target = target->ref();
    b.target.setField("binding target");
    out = std::move(b);
    return {};
}

Value Convert<Binding>::to(const Binding& b) {
    // As a scene file writes it.
    std::vector<Value::Member> members = {{"target", objectValue(b.target.get())},
                                          {"component", Value::of(b.component)},
                                          {"handler", Value::of(b.handler)}};
    // Written only when the binding has one, so that reading the value back gives the same
    // `hasArg`.
    if (b.hasArg) members.push_back({"arg", b.arg});
    return Value::object(std::move(members));
}

Component* Binding::targetComponent() const {
    SceneObject* t = target.get();
    if (!t) return nullptr;
    // With several components of the same type on the object, the first in its list gets the call.
    for (const auto& c : t->components())
        if (c->typeName() == component) return c.get();
    return nullptr;
}

void Binding::invoke(const Value* value) const {
    SceneObject& t = target.deref();
    Component* c = targetComponent();
    if (!c) throw MissingReference(component + " on " + t.name);
    const HandlerInfo* h = c->type().handler(handler);
    if (!h) return;
    // The binding's own argument wins over the caller's: with "arg" 7, a slider passing 0.4 still
    // sends 7. With neither, the handler gets a default Value.
    Value arg = hasArg ? this->arg : (value ? *value : Value());
    c->invoke(*h, arg);
}

} // namespace gk
