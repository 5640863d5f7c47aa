#pragma once
// Scene references: empty, or pointing at an object or component that may since have been
// destroyed. A dead handle reads as null; using an empty or dead one throws MissingReference
// naming the field, which the engine's guard turns into one logged error.

#include <memory>
#include <stdexcept>
#include <string>

namespace gk {

struct MissingReference : std::runtime_error {
    explicit MissingReference(const std::string& field)
        : std::runtime_error("missing reference: " + field), field(field) {}
    std::string field;
};

// Shared by everything a scene owns: false once the owner is destroyed.
using LifeToken = std::shared_ptr<bool>;

template <class T> class Ref {
public:
    Ref() = default;
    explicit Ref(const char* field) : field_(field) {}
    Ref(T* target, const LifeToken& life) : ptr_(target), life_(life) {}
    Ref(std::nullptr_t) {}

    // Assigning keeps this handle's field name: it names the field, not the target.
    Ref(const Ref& other) : ptr_(other.ptr_), life_(other.life_), field_(other.field_) {}
    Ref& operator=(const Ref& other) {
        ptr_ = other.ptr_;
        life_ = other.life_;
        if (!field_) field_ = other.field_;
        return *this;
    }
    template <class U> Ref(const Ref<U>& other)
        : ptr_(other.rawUnchecked()), life_(other.life()), field_(other.field()) {}

    T* get() const { return alive() ? ptr_ : nullptr; }
    bool alive() const {
        auto l = life_.lock();
        return ptr_ && l && *l;
    }
    explicit operator bool() const { return alive(); }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    T& deref() const {
        if (!alive()) throw MissingReference(field_ ? field_ : "reference");
        return *ptr_;
    }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    const char* field() const { return field_; }
    void setField(const char* name) { field_ = name; }
    T* rawUnchecked() const { return ptr_; }
    std::weak_ptr<bool> life() const { return life_; }
    bool operator==(const Ref& other) const { return get() == other.get(); }

private:
    template <class U> friend class Ref;
    Ref(T* target, std::weak_ptr<bool> life, const char* field) : ptr_(target), life_(std::move(life)), field_(field) {}

    T* ptr_ = nullptr;
    std::weak_ptr<bool> life_;
    const char* field_ = nullptr;
};

} // namespace gk
