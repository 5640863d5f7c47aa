#pragma once
// The component types the scene loader knows, and the class-wide shared flags with their reset.
// Game components register with one line at the end of their file:
//
//   GK_COMPONENT(CarKey)
//   GK_COMPONENT_AS(Chase, "chase")     // the scene files' name differs from the class's
//
// One class may serve several scene type names, each with its own field names and parameters
// (`add<T>(name, describe, setUp)`), so a rule written once keeps every name the scenes use.

#include "engine/Fields.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gk {

class Registry {
public:
    static Registry& get();

    template <class T> bool add(const char* name) { return add<T>(name, &T::describe); }

    // One class under a scene type name of its own: `describe` lists the fields and handlers by
    // the names that type's scene files use, and `setUp` gives each new instance the parameters
    // that make it that type (a door's volume name), before the scene's values are set. Each
    // name is a type of its own to the loader, the bindings and the log.
    template <class T>
    bool add(const char* name, std::function<void(Fields<T>&)> describe, std::function<void(T&)> setUp = {}) {
        auto type = std::make_unique<ComponentType>();
        type->name = name;
        type->create = [setUp] {
            auto c = std::make_unique<T>();
            c->setHooks(overriddenHooks<T>());
            if (setUp) setUp(*c);
            return std::unique_ptr<Component>(std::move(c));
        };
        Fields<T> fields(*type, *this);
        describe(fields);
        types_[name] = std::move(type);
        return true;
    }

    // Registers only the shared flags of a class whose behaviour is not in the game yet.
    template <class T> bool addFlags(const char* name) {
        ComponentType type;
        type.name = name;
        Fields<T> fields(type, *this);
        T::describe(fields);
        return true;
    }

    const ComponentType* find(const std::string& name) const;
    std::vector<std::string> names() const;

    // Shared flags, by "Type.name".
    void addShared(SharedFlagInfo info);
    const SharedFlagInfo* shared(const std::string& name) const;
    const std::map<std::string, SharedFlagInfo>& sharedFlags() const { return shared_; }
    // Every shared flag back to its initial value: a new run of the app, or a new test.
    void resetShared();

private:
    Registry();
    std::map<std::string, std::unique_ptr<ComponentType>> types_;
    std::map<std::string, SharedFlagInfo> shared_;
};

} // namespace gk

#define GK_COMPONENT(T) [[maybe_unused]] static const bool gk_registered_##T = ::gk::Registry::get().add<::gk::T>(#T);
// A class whose scene type name is not its C++ name (scene files spell it as the game names it).
#define GK_COMPONENT_AS(T, name) \
    [[maybe_unused]] static const bool gk_registered_##T = ::gk::Registry::get().add<::gk::T>(name);
#define GK_SHARED_FLAGS(T) \
    [[maybe_unused]] static const bool gk_flags_##T = ::gk::Registry::get().addFlags<::gk::T>(#T);
