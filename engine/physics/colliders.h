#pragma once
// The collider shapes: box, sphere and capsule. Sizes are in the object's
// space and scale with it.

#include "engine/physics/collider.h"

namespace islet {

class BoxCollider : public Collider {
    ISLET_COMPONENT(BoxCollider)
public:
    Vec3 size{1, 1, 1};    // edge lengths
    Vec3 center{0, 0, 0};  // in the object's space

    ColliderShape shape() const override;
};

class SphereCollider : public Collider {
    ISLET_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;
    Vec3 center{0, 0, 0};

    ColliderShape shape() const override;
};

// A capsule along one axis of its object: height is the whole length, caps included.
class CapsuleCollider : public Collider {
    ISLET_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    int axis = 1;  // 0 x, 1 y, 2 z
    Vec3 center{0, 0, 0};

    ColliderShape shape() const override;
};

}  // namespace islet
