#pragma once
// Component: a piece of behaviour on a scene object. The engine calls its
// hooks in the frame's order (see scene.h); each hook runs inside a guard, so
// a fault in one component is logged and the frame goes on.
//
// Every component class says ISLET_COMPONENT(Name) in its body and registers
// its fields and operations next to its definition (engine/data/registry.h).

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/object.h"

namespace islet {

class Collider;
class Collision;
class ComponentType;
class Routine;
class Scene;
class SceneObject;
class Transform;

// Which frame-loop lists a component type joins and which contact events it
// hears; types that do not override a hook are never visited for it.
enum HookBits : std::uint32_t {
    kHookFrame = 1u << 0,
    kHookPhysicsStep = 1u << 1,
    kHookLateFrame = 1u << 2,
    kHookTriggerEnter = 1u << 3,
    kHookTriggerStay = 1u << 4,
    kHookTriggerLeave = 1u << 5,
    kHookCollisionBegin = 1u << 6,
    kHookCollisionEnd = 1u << 7,
    kHookContacts = kHookTriggerEnter | kHookTriggerStay | kHookTriggerLeave | kHookCollisionBegin | kHookCollisionEnd,
};

// Identifies one running routine of a component; 0 is none.
using RoutineId = std::uint64_t;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    // The registered type: name, fields, operations.
    virtual const ComponentType& Type() const = 0;
    virtual const char* TypeName() const = 0;
    virtual std::uint32_t HookMask() const { return kHookFrame | kHookPhysicsStep | kHookLateFrame | kHookContacts; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Being removed or gone: true from the removal itself (step 8 of the frame that asked
    // for it, or at once for RemoveNow), not from the request.
    bool isRemoved() const { return removed_; }

    // Lifecycle hooks, called by the engine only.
    virtual void OnWake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnLateFrame() {}
    virtual void OnTriggerEnter(const Collider& other) {}
    virtual void OnTriggerStay(const Collider& other) {}
    virtual void OnTriggerLeave(const Collider& other) {}
    virtual void OnCollisionBegin(const Collision& collision) {}
    virtual void OnCollisionEnd(const Collision& collision) {}
    virtual void OnTap() {}
    // The animation controller's inverse-kinematics pass, once per frame per layer.
    virtual void OnInverseKinematics(int layer) {}
    // The component is being removed (after OnDisable): last chance to let go of others.
    virtual void OnRemove() {}

    // Timed routines (engine/routine). Starting one runs its first step at once.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    // Stops every routine of this component; from inside one, it ends after its current step.
    void StopAllRoutines();

    // Repeated timed calls by name (engine/routine).
    void Invoke(const std::string& name, float delaySeconds, std::function<void()> call);
    // Calls after delaySeconds, then every periodSeconds until cancelled.
    void InvokeRepeating(const std::string& name, float delaySeconds, float periodSeconds, std::function<void()> call);
    // Cancels every pending call with this name, or all when name is empty.
    void CancelInvoke(const std::string& name = {});
    bool IsInvoking(const std::string& name) const;

    template <class T>
    T* GetComponent() const;

private:
    friend class Scene;
    friend class SceneObject;
    friend class RoutineScheduler;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool woken_ = false;
    bool on_ = false;             // OnEnable called, OnDisable not yet
    bool hadFirstFrame_ = false;
    bool queuedFirstFrame_ = false;
    bool removed_ = false;
    bool hasTimedWork_ = false;   // the routine scheduler holds something of ours
    std::uint32_t listSlot_[3] = {0, 0, 0};  // 1-based index in the frame lists, 0: not listed
};

}  // namespace islet

// Declares the registered-type hooks of a component class; put it first in the class body.
#define ISLET_COMPONENT(Name)                                                                               \
public:                                                                                                     \
    static const ::islet::ComponentType& StaticType();                                                      \
    const ::islet::ComponentType& Type() const override { return StaticType(); }                             \
    const char* TypeName() const override { return #Name; }                                                 \
    static constexpr const char* kTypeName = #Name;                                                         \
    std::uint32_t HookMask() const override { return StaticHookMask(); }                                    \
    static constexpr std::uint32_t StaticHookMask() {                                                       \
        using Self = Name;                                                                                  \
        std::uint32_t mask = 0;                                                                             \
        if constexpr (!std::is_same_v<decltype(&Self::OnFrame), void (::islet::Component::*)()>)            \
            mask |= ::islet::kHookFrame;                                                                    \
        if constexpr (!std::is_same_v<decltype(&Self::OnPhysicsStep), void (::islet::Component::*)()>)      \
            mask |= ::islet::kHookPhysicsStep;                                                              \
        if constexpr (!std::is_same_v<decltype(&Self::OnLateFrame), void (::islet::Component::*)()>)        \
            mask |= ::islet::kHookLateFrame;                                                                \
        using TriggerHook = void (::islet::Component::*)(const ::islet::Collider&);                         \
        using CollisionHook = void (::islet::Component::*)(const ::islet::Collision&);                      \
        if constexpr (!std::is_same_v<decltype(&Self::OnTriggerEnter), TriggerHook>)                         \
            mask |= ::islet::kHookTriggerEnter;                                                             \
        if constexpr (!std::is_same_v<decltype(&Self::OnTriggerStay), TriggerHook>)                          \
            mask |= ::islet::kHookTriggerStay;                                                              \
        if constexpr (!std::is_same_v<decltype(&Self::OnTriggerLeave), TriggerHook>)                         \
            mask |= ::islet::kHookTriggerLeave;                                                             \
        if constexpr (!std::is_same_v<decltype(&Self::OnCollisionBegin), CollisionHook>)                     \
            mask |= ::islet::kHookCollisionBegin;                                                           \
        if constexpr (!std::is_same_v<decltype(&Self::OnCollisionEnd), CollisionHook>)                       \
            mask |= ::islet::kHookCollisionEnd;                                                             \
        return mask;                                                                                        \
    }                                                                                                       \
                                                                                                            \
private:
