#pragma once
// The component types the scene loader knows, and the class-wide shared flags with their reset.
// Game components register with one line at the end of their file:
//
//   GK_COMPONENT(CarKey)

#include "engine/Fields.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gk {

class Registry {
public:
    static Registry& get();

    template <class T> bool add(const char* name) {
        auto type = std::make_unique<ComponentType>();
        type->name = name;
        type->create = [] {
            std::unique_ptr<Component> c(new T());
            c->setHooks(overriddenHooks<T>());
            return c;
        };
        Fields<T> fields(*type, *this);
        T::describe(fields);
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
#define GK_SHARED_FLAGS(T) \
    [[maybe_unused]] static const bool gk_flags_##T = ::gk::Registry::get().addFlags<::gk::T>(#T);
