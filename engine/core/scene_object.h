#pragma once
// SceneObject: a named node of the scene with a transform, components and
// children. Objects are created and removed through their Scene.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace islet {

class Scene;
class SceneObject;

// An object's tag: text that reads and compares like a string. Assigning it keeps the scene's index of
// tagged objects up to date, so a search by tag costs as much as the objects with that tag, not the scene.
class ObjectTag {
public:
    explicit ObjectTag(SceneObject& owner) : owner_(owner) {}
    ObjectTag(const ObjectTag&) = delete;
    ObjectTag& operator=(const ObjectTag& other) { return *this = other.value_; }
    ObjectTag& operator=(std::string value);
    ObjectTag& operator=(const char* value) { return *this = std::string(value); }

    const std::string& str() const { return value_; }
    operator const std::string&() const { return value_; }
    friend bool operator==(const ObjectTag& a, const std::string& b) { return a.value_ == b; }
    friend bool operator==(const ObjectTag& a, const char* b) { return a.value_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const ObjectTag& t) { return out << t.value_; }

private:
    SceneObject& owner_;
    std::string value_ = "Untagged";
};

class SceneObject : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    std::string name;
    ObjectTag tag{*this};
    int layer = 0;  // index into the scene's layer names

    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* parent() const;

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every parent active too.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Switching on wakes and enables at once; switching off disables at once.
    void SetActive(bool active);
    bool CompareTag(const std::string& other) const { return tag == other; }
    // In the running scene (false for templates and objects being built).
    bool isLive() const { return live_; }
    // True from the removal itself (step 8, or at once for RemoveNow), not from the request.
    bool isRemoved() const { return removed_; }

    // "/Root/Child/Name": the names from the scene root down.
    std::string Path() const;
    const std::string& layerName() const;

    // Adds a component; on a live active object it wakes and is enabled at once. On a removed object the
    // misuse is logged and the component goes with the object without running.
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(std::make_unique<T>()));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The hooks (kHook*) that some component of this object overrides.
    std::uint32_t componentHooks() const { return componentHooks_; }

    // The first component of type T on this object, or nullptr.
    template <class T>
    T* GetComponent() const {
        // A T overrides at least the hooks its type does: an object without them all carries none.
        if constexpr (requires { T::StaticHookMask(); })
            if ((componentHooks_ & T::StaticHookMask()) != T::StaticHookMask()) return nullptr;
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
        return found;
    }
    // This object first, then its children depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its parents.
    template <class T>
    T* GetComponentInParent() const;

private:
    friend class Scene;
    friend class Transform;

    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint32_t componentHooks_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool live_ = false;
    bool woken_ = false;
    bool removed_ = false;
    std::size_t ownerSlot_ = 0;  // index in the scene's list of owned objects
};

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && live_) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (Transform* child : transform_.children())
        if (T* found = child->object().GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    std::vector<const SceneObject*> stack{this};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (!includeInactive && o->live_ && !o->activeInHierarchy_) continue;
        for (const auto& c : o->components_)
            if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
        const auto& kids = o->transform_.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
    }
    return found;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent())
        if (T* found = o->GetComponent<T>()) return found;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace islet
