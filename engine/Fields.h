#pragma once
// What a component tells the scene loader about itself: its fields, its handlers and its
// class-wide shared flags, listed once in its static `describe`. The loader trusts nothing else.
//
//   void CarKey::describe(Fields<CarKey>& f) {
//       f.value("inTrigger", &CarKey::inTrigger);
//       f.ref("ButtonTake", &CarKey::ButtonTake);
//       f.handler("TakeKey", &CarKey::TakeKey);
//   }

#include "engine/Convert.h"
#include "engine/Value.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace gk {

class Component;

struct FieldInfo {
    std::string name;
    std::string kind; // what the field holds, for messages: "number", "object reference" ...
    // Sets the field from a scene value; returns "" or what was wrong.
    std::function<std::string(Component&, const Value&, const Resolver&)> set;
    std::function<Value(const Component&)> get;
};

enum class ArgKind { None, Text, Integer, Number };

struct HandlerInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Value&)> invoke;
};

struct SharedFlagInfo {
    std::string name; // "DoorScript.doorKey"
    std::function<Value()> get;
    std::function<std::string(const Value&)> set; // "" or what was wrong
    std::function<void()> reset;                  // back to the value the app starts with
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;
    // Run on every new instance: names its reference fields for missing-reference messages.
    std::vector<std::function<void(Component&)>> prepare;
    // Names of objects the class looks up in its scene by name: a scene (or a resource placed in
    // it) that holds two of one is a load error, not a silent pick of the first.
    std::vector<std::string> findsByName;

    const FieldInfo* field(const std::string& name) const;
    const HandlerInfo* handler(const std::string& name) const;
    std::unique_ptr<Component> instantiate() const;
};

class Registry;
void addSharedFlag(Registry& registry, SharedFlagInfo info);

template <class T> class Fields {
public:
    Fields(ComponentType& type, Registry& registry) : type_(type), registry_(registry) {}

    template <class M, class B> void value(const char* name, M B::*member) {
        static_assert(std::is_base_of_v<B, T>, "the field must belong to the component or a base");
        type_.fields.push_back(
            FieldInfo{name, Convert<M>::kind(),
                      [member](Component& c, const Value& v, const Resolver& r) {
                          return Convert<M>::from(v, static_cast<T&>(c).*member, r);
                      },
                      [member](const Component& c) { return Convert<M>::to(static_cast<const T&>(c).*member); }});
    }

    // References are fields like any other; the name is kept for missing-reference messages.
    template <class R, class B> void ref(const char* name, Ref<R> B::*member) {
        value(name, member);
        type_.prepare.push_back([member, name](Component& c) { (static_cast<T&>(c).*member).setField(name); });
    }
    template <class R, class B> void refs(const char* name, std::vector<Ref<R>> B::*member) { value(name, member); }
    // One scene field for element `index` of a member array of references (`Item_1` .. `Item_12`).
    template <class R, class B, size_t N> void ref(const char* name, std::array<Ref<R>, N> B::*member, size_t index) {
        static_assert(std::is_base_of_v<B, T>, "the field must belong to the component or a base");
        auto at = [member, index](Component& c) -> Ref<R>& { return (static_cast<T&>(c).*member).at(index); };
        type_.fields.push_back(FieldInfo{
            name, Convert<Ref<R>>::kind(),
            [at](Component& c, const Value& v, const Resolver& r) { return Convert<Ref<R>>::from(v, at(c), r); },
            [member, index](const Component& c) {
                return Convert<Ref<R>>::to((static_cast<const T&>(c).*member).at(index));
            }});
        type_.prepare.push_back([at, name](Component& c) { at(c).setField(name); });
    }

    // A handler that is one rule applied with a value of its own (each offer's selector):
    //   f.handler("itemone", [](Selector& s) { s.select(Reward::Unlock1); });
    template <class F>
    requires(std::is_invocable_v<F, T&> && !std::is_member_function_pointer_v<F>) void handler(const char* name, F fn) {
        type_.handlers.push_back(
            HandlerInfo{name, ArgKind::None, [fn](Component& c, const Value&) { fn(static_cast<T&>(c)); }});
    }
    void handler(const char* name, void (T::*fn)()) {
        type_.handlers.push_back(
            HandlerInfo{name, ArgKind::None, [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); }});
    }
    void handler(const char* name, void (T::*fn)(const std::string&)) {
        type_.handlers.push_back(HandlerInfo{name, ArgKind::Text, [fn](Component& c, const Value& v) {
                                                 (static_cast<T&>(c).*fn)(v.type == Value::String ? v.text : v.json());
                                             }});
    }
    void handler(const char* name, void (T::*fn)(int)) {
        type_.handlers.push_back(HandlerInfo{name, ArgKind::Integer, [fn](Component& c, const Value& v) {
                                                 (static_cast<T&>(c).*fn)(static_cast<int>(v.number));
                                             }});
    }
    void handler(const char* name, void (T::*fn)(float)) {
        type_.handlers.push_back(HandlerInfo{name, ArgKind::Number, [fn](Component& c, const Value& v) {
                                                 (static_cast<T&>(c).*fn)(static_cast<float>(v.number));
                                             }});
    }

    // The class finds the object called `name` in its scene (Scene::find): it must be unique.
    void findsByName(const char* name) { type_.findsByName.push_back(name); }

    // A class-wide value (a `static inline` member) shared by every instance and by other classes.
    template <class V> void shared(const char* name, V* flag) {
        V initial = *flag;
        addSharedFlag(registry_,
                      SharedFlagInfo{type_.name + "." + name, [flag] { return Convert<V>::to(*flag); },
                                     [flag](const Value& v) { return Convert<V>::from(v, *flag, Resolver{}); },
                                     [flag, initial] { *flag = initial; }});
    }

private:
    ComponentType& type_;
    Registry& registry_;
};

} // namespace gk
