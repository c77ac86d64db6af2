/*
 * Registers the spring joint's fields by name and ties its lifetime to the scene's physics world,
 * which it joins when enabled and leaves when disabled or destroyed.
 */
#include "engine/physics/spring_joint.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace islet {

ISLET_REGISTER(SpringJoint) {
    type.Field("connectedBody", &SpringJoint::connectedBody)
        .Field("spring", &SpringJoint::spring)
        .Field("damper", &SpringJoint::damper)
        .Field("anchor", &SpringJoint::anchor)
        .Field("connectedAnchor", &SpringJoint::connectedAnchor);
}

void SpringJoint::OnEnable() { PhysicsWorld::Of(scene()).impl().AddJoint(*this); }

void SpringJoint::OnDisable() {
    // Find, unlike Of, does not create a world just to leave it.
    if (PhysicsWorld* world = PhysicsWorld::Find(scene())) world->impl().RemoveJoint(*this);
}

SpringJoint::~SpringJoint() {
    // The flag comes first, so an unregistered joint does not look up its scene here.
    if (registered_)
        if (PhysicsWorld* world = PhysicsWorld::Find(scene())) world->impl().RemoveJoint(*this);
}

float SpringJoint::currentLength() const {
    Vec3 a = transform().TransformPoint(anchor);
    PhysicsBody* other = connectedBody.get();
    // Without a connected body, connectedAnchor is already a world point and is used
    // untransformed.
    Vec3 b = other ? other->transform().TransformPoint(connectedAnchor) : connectedAnchor;
    return glm::length(b - a);
}

}  // namespace islet
