/*
 * Keeps the component side of a rigid body: it joins and leaves the scene's physics world and
 * gathers forces and requests between steps. Forces, torques and impulses only add up here;
 * SyncBody in the world hands them to Bullet and zeroes them. Sleep, WakeUp and the queries reach
 * the Bullet body through proxy_, which is null while the world does not hold this component.
 */
#include "engine/physics/physics_body.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace islet {

ISLET_REGISTER(PhysicsBody) {
    type.Field("isKinematic", &PhysicsBody::isKinematic)
        .Field("mass", &PhysicsBody::mass)
        .Field("drag", &PhysicsBody::drag)
        .Field("angularDrag", &PhysicsBody::angularDrag)
        .Field("useGravity", &PhysicsBody::useGravity)
        .Field("constraints", &PhysicsBody::constraints)
        .Field("velocity", &PhysicsBody::velocity)
        .Field("angularVelocity", &PhysicsBody::angularVelocity)
        .Op("Sleep", &PhysicsBody::Sleep)
        .Op("WakeUp", &PhysicsBody::WakeUp);
}

void PhysicsBody::OnEnable() { PhysicsWorld::Of(scene()).impl().AddBody(*this); }

void PhysicsBody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find(scene())) world->impl().RemoveBody(*this);
}

PhysicsBody::~PhysicsBody() {
    if (proxy_)
        if (PhysicsWorld* world = PhysicsWorld::Find(scene())) world->impl().RemoveBody(*this);
}

void PhysicsBody::AddForce(const Vec3& force) { force_ += force; }
void PhysicsBody::AddTorque(const Vec3& torque) { torque_ += torque; }
void PhysicsBody::AddImpulse(const Vec3& impulse) { impulse_ += impulse; }

void PhysicsBody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint) {
    force_ += force;
    // With the point 2 m along x from the centre, a force of 10 N along y adds a torque of 20 N·m
    // about z.
    torque_ += glm::cross(worldPoint - worldCenterOfMass(), force);
}

Vec3 PhysicsBody::worldCenterOfMass() const {
    if (proxy_ && proxy_->rigid) return FromBt(proxy_->rigid->getCenterOfMassPosition());
    return transform().position();
}

bool PhysicsBody::IsSleeping() const {
    return proxy_ && proxy_->rigid && proxy_->inWorld && !proxy_->kinematic && !proxy_->rigid->isActive();
}

void PhysicsBody::Sleep() {
    velocity = angularVelocity = Vec3(0);
    if (proxy_ && proxy_->rigid && !proxy_->kinematic) {
        proxy_->rigid->setLinearVelocity(btVector3(0, 0, 0));
        proxy_->rigid->setAngularVelocity(btVector3(0, 0, 0));
        proxy_->rigid->setActivationState(ISLAND_SLEEPING);
        // With velocity and lastVelocity both zero, the next SyncBody sees no speed set by the
        // game and does not wake the body.
        proxy_->lastVelocity = proxy_->lastAngularVelocity = Vec3(0);
        return;
    }
    sleepRequested_ = true;
}

void PhysicsBody::WakeUp() {
    sleepRequested_ = false;
    if (proxy_ && proxy_->rigid) {
        proxy_->rigid->activate(true);
        return;
    }
    wakeRequested_ = true;
}

}  // namespace islet
