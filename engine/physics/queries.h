#pragma once
// Scene queries against the scene's physics world (see PhysicsWorld).

#include <vector>

#include "engine/physics/physics_world.h"

namespace islet {

// The number of colliders on layers in mask overlapping the sphere. The default ignores trigger volumes
// and counts solid colliders on every layer.
int OverlapSphereCount(Scene& scene, const Vec3& center, float radius, LayerMask mask = LayerMask::All(),
                       bool includeTriggers = false);
// The colliders on layers in mask overlapping the sphere (same rule as OverlapSphereCount).
std::vector<Collider*> OverlapSphere(Scene& scene, const Vec3& center, float radius,
                                     LayerMask mask = LayerMask::All(), bool includeTriggers = false);
// The nearest solid collider on layers in mask along the ray, within maxDistance metres.
bool Raycast(Scene& scene, const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
             RaycastHit& hit, bool includeTriggers = false);
// The same on every layer.
bool Raycast(Scene& scene, const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit);

}  // namespace islet
