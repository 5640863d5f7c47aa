/*
 * Keeps component types and shared flags in two maps keyed by name, and builds components from a
 * type. The first get() creates the registry and fills it with the engine's own types. Lookups
 * hand out pointers into the maps, or null for an unknown name.
 */
#include "engine/Registry.h"

#include "engine/Component.h"

namespace gk {

void registerEngineComponents(Registry& registry);

Registry& Registry::get() {
    // Built on first use, so registration lines in other files may run in any order.
    static Registry* registry = [] {
        auto* r = new Registry();
        // Passes the new registry along, because a call to get() from here would re-enter the
        // initialisation still running.
        registerEngineComponents(*r);
        return r;
    }();
    return *registry;
}

Registry::Registry() = default;

const ComponentType* Registry::find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : types_) out.push_back(name);
    return out;
}

void Registry::addShared(SharedFlagInfo info) {
    // Copied out first, since the move below may empty info.name.
    std::string name = info.name;
    shared_[name] = std::move(info);
}

const SharedFlagInfo* Registry::shared(const std::string& name) const {
    auto it = shared_.find(name);
    return it == shared_.end() ? nullptr : &it->second;
}

void Registry::resetShared() {
    for (auto& [name, flag] : shared_) flag.reset();
}

void addSharedFlag(Registry& registry, SharedFlagInfo info) { registry.addShared(std::move(info)); }

const FieldInfo* ComponentType::field(const std::string& fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const HandlerInfo* ComponentType::handler(const std::string& handlerName) const {
    for (const auto& h : handlers)
        if (h.name == handlerName) return &h;
    return nullptr;
}

std::unique_ptr<Component> ComponentType::instantiate() const {
    auto c = create();
    // Set before the prepare steps, so they receive a component that already has its type.
    c->type_ = this;
    for (const auto& p : prepare) p(*c);
    return c;
}

} // namespace gk
