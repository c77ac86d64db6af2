#pragma once
// Collider: a solid shape or a trigger volume on a scene object, on the
// object's layer. It follows its object's world pose, scale included. A
// collider attaches to the nearest enabled physics body on its object or its
// parents and moves with it; without one it is static.
//
// Trigger volumes report enter, stay (every physics step while inside) and
// leave to every enabled component of both objects; solid colliders report
// collision begin and end when at least one side has a body or is a
// character mover. Events are counted per collider pair.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bounds.h"

namespace islet {

class PhysicsBody;
struct ColliderProxy;

// The geometry of a collider in its object's space, before scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};  // box edges
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule, caps included
    int axis = 1;         // capsule: 0 x, 1 y, 2 z
};

class Collider : public Component {
    ISLET_COMPONENT(Collider)
public:
    // A trigger volume reports enter, stay and leave and stops nothing.
    bool isTrigger = false;

    // The other side's identity, for event handlers.
    const std::string& name() const { return object().name; }
    const std::string& tag() const { return object().tag; }
    int layer() const { return object().layer; }
    bool CompareTag(const std::string& other) const { return object().tag == other; }

    // The body this collider moves with, or nullptr when it is static (or not in the world yet).
    PhysicsBody* attachedBody() const;
    // The shape in the object's space, unscaled.
    virtual ColliderShape shape() const = 0;
    // The axis-aligned box around the collider in world space, rotation and scale included.
    Bounds WorldBounds() const;
    // The point of the collider nearest to a world point (the point itself when inside).
    Vec3 ClosestPoint(const Vec3& worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Collider() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    ColliderProxy* proxy_ = nullptr;
};

// What a collision handler learns about the contact: the other collider and where they touch.
class Collision {
public:
    Collision(const Collider& other, const Vec3& contactPoint, const Vec3& contactNormal)
        : collider(other), point(contactPoint), normal(contactNormal) {}

    // The other collider.
    const Collider& collider;
    // A world point where they touch.
    Vec3 point;
    // Unit normal at the contact, pointing from the other collider toward the receiving side.
    Vec3 normal;

    SceneObject& object() const { return collider.object(); }
    Transform& transform() const { return collider.transform(); }
    // The other side's body, or nullptr when it has none.
    PhysicsBody* body() const { return collider.attachedBody(); }
    const std::string& tag() const { return collider.tag(); }
    const std::string& name() const { return collider.name(); }
    int layer() const { return collider.layer(); }
    bool CompareTag(const std::string& other) const { return collider.CompareTag(other); }
};

}  // namespace islet
