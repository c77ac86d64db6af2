#pragma once
// Cloning: copies an object tree with every component's registered fields,
// then points each reference that pointed inside the original at the matching
// object, transform or component of the copy; references outside stay. The
// original may be a template (detached) or a live object. The copy joins the
// running scene inside the call: when it is active it wakes and is enabled at
// once, and its first frame comes with the next frame.

#include "engine/core/scene.h"
#include "engine/data/registry.h"

namespace islet {

// A copy at the top of the scene, at the original's world pose.
SceneObject* Clone(SceneObject& original);
// A copy as a child of parent (top level when null), keeping the original's local pose.
SceneObject* Clone(SceneObject& original, Transform* parent);
// A copy at a world position and rotation, as a child of parent (top level when null).
SceneObject* Clone(SceneObject& original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);

// A copy that stays detached (not running) with the original's local pose; Scene::Attach brings it in.
SceneObject* CloneDetached(SceneObject& original, RefRemap* copies = nullptr);

// The same for a component or transform of the original's object: returns the matching one of the copy.
template <class T, class... Args>
    requires(std::is_base_of_v<Component, T> || std::is_same_v<T, Transform>)
T* Clone(T& original, Args&&... args) {
    SceneObject& object = [&]() -> SceneObject& {
        if constexpr (std::is_same_v<T, Transform>) return original.object();
        else return original.object();
    }();
    SceneObject* copy = Clone(object, std::forward<Args>(args)...);
    if constexpr (std::is_same_v<T, Transform>) {
        return &copy->transform();
    } else {
        const auto& originals = object.components();
        for (std::size_t i = 0; i < originals.size(); ++i)
            if (originals[i].get() == &original) return static_cast<T*>(copy->components()[i].get());
        return nullptr;
    }
}

}  // namespace islet
