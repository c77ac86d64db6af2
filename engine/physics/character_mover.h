#pragma once
// CharacterMover: an upright capsule that moves only when told to. Move
// sweeps it through the world, stopping at solid colliders and sliding along
// them, steps up ledges no higher than stepOffset and onto slopes no steeper
// than slopeLimit. Trigger volumes do not stop it but see it enter and leave.
// Its contacts with solid colliders raise collision begin and end on both
// sides, counted at each physics step from what it touches (within
// skinWidth) and what its moves since the last step ran into.
//
// The capsule keeps its axis vertical whatever the object's rotation; radius
// scales with the larger of the object's x and z scale, height with y.

#include "engine/physics/collider.h"

namespace islet {

// What a move ran into; combine with &.
enum MoveHits : unsigned {
    kMoveHitNone = 0,
    kMoveHitSides = 1u << 0,
    kMoveHitAbove = 1u << 1,
    kMoveHitBelow = 1u << 2,
};

class CharacterMover : public Collider {
    ISLET_COMPONENT(CharacterMover)
public:
    float radius = 0.5f;
    float height = 2.0f;  // caps included
    Vec3 center{0, 0, 0};
    // Tallest ledge it climbs while moving sideways, in metres.
    float stepOffset = 0.3f;
    // Steepest ground it stands and walks on, in degrees from level.
    float slopeLimit = 45;
    // The gap it keeps from what it touches, in metres.
    float skinWidth = 0.02f;
    // Off: other bodies pass through it and it raises no trigger or collision events; its own moves
    // still stop at solid colliders.
    bool detectCollisions = true;

    // Moves by a world-space displacement with collision and sliding; returns what it ran into.
    unsigned Move(const Vec3& displacement);
    // Standing on walkable ground after the last move.
    bool isGrounded() const { return grounded_; }
    // What the last move ran into.
    unsigned lastHits() const { return lastHits_; }
    // Displacement of the last move divided by the frame time, metres per second.
    Vec3 velocity() const { return velocity_; }

    ColliderShape shape() const override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    bool grounded_ = false;
    unsigned lastHits_ = 0;
    Vec3 velocity_{0, 0, 0};
};

}  // namespace islet
