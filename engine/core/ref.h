#pragma once
// Ref<T>: the only way a component holds another object or component. A Ref
// reads as absent once its target is removed. Reaching through an absent Ref
// (->, *) throws MissingReference, which the engine catches around every
// callback: it logs the object, component and callback, and the frame goes on.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/object.h"

namespace islet {

class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] void ThrowMissingReference(const char* mangledTypeName);

// The untyped part of every Ref: what the registry and cloning work with.
class RefBase {
public:
    Object* object() const { return Handles().Get(index_, generation_); }
    void Reset() { index_ = generation_ = 0; }
    bool isSet() const { return index_ != 0; }  // set once, maybe absent now

protected:
    friend class RefFieldAccess;  // the registry's reference fields, which may not know the target type

    void Assign(const Object* target) {
        if (target && target->hasHandle()) {
            index_ = target->handleIndex();
            generation_ = target->handleGeneration();
        } else {
            Reset();
        }
    }

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

template <class T>
class Ref : public RefBase {
public:
    using Target = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    Ref(T& target) { Assign(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Assign(other.get());
    }

    Ref& operator=(T* target) {
        Assign(target);
        return *this;
    }

    // The target, or nullptr when absent.
    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* Checked() const {
        T* target = get();
        if (!target) ThrowMissingReference(typeid(T).name());
        return target;
    }
};

}  // namespace islet
