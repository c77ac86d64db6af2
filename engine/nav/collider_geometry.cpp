/*
 * Walks the scene's colliders and hands the solid ones that reach into the area to a NavGeometry
 * as boxes, spheres and capsules. The layer decides whether a collider is walkable; the others
 * count as obstacles only if MovesOnItsOwn finds nothing that would carry them off. Shapes are
 * added to what out already holds.
 */
#include "engine/nav/collider_geometry.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_body.h"

namespace islet {

namespace {

bool MovesOnItsOwn(const Collider& collider) {
    if (collider.attachedBody() || dynamic_cast<const CharacterMover*>(&collider)) return true;
    // Starts at the collider's own object and climbs to the root, since a body or agent on a
    // parent carries its children along. Disabled ones do not count.
    for (const SceneObject* o = &collider.object(); o; o = o->parent()) {
        if (const PhysicsBody* body = o->GetComponent<PhysicsBody>(); body && body->enabled()) return true;
        if (const NavAgent* agent = o->GetComponent<NavAgent>(); agent && agent->enabled()) return true;
    }
    return false;
}

}  // namespace

void GatherColliderGeometry(Scene& scene, int walkableLayer, const Bounds& area, NavGeometry& out) {
    for (Collider* collider : scene.FindObjectsOfType<Collider>()) {
        if (!collider->isActiveAndEnabled() || collider->isTrigger) continue;
        const bool walkable = walkableLayer >= 0 && collider->layer() == walkableLayer;
        // Only would-be obstacles are tested for movement; a collider on the walkable layer is
        // kept either way.
        if (!walkable && MovesOnItsOwn(*collider)) continue;
        if (!area.Intersects(collider->WorldBounds())) continue;

        const NavSurface surface = walkable ? NavSurface::Walkable : NavSurface::Obstacle;
        // The absolute scale below drops mirroring: scale (-2, 1, 1) acts as (2, 1, 1), so a shape
        // centre at x = 1 lands at 2 before the rotation, not at -2.
        const Transform& t = collider->transform();
        // Position, rotation and scale, as the physics world places its shapes.
        const Mat4 toWorld = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation()) *
                             glm::scale(Mat4(1), glm::abs(t.lossyScale()));
        const ColliderShape shape = collider->shape();
        switch (shape.kind) {
            case ColliderShape::Kind::Box:
                out.AddBox(toWorld, shape.center, shape.size, surface);
                break;
            case ColliderShape::Kind::Sphere:
                out.AddSphere(toWorld, shape.center, shape.radius, surface);
                break;
            case ColliderShape::Kind::Capsule:
                out.AddCapsule(toWorld, shape.center, shape.radius, shape.height, shape.axis, surface);
                break;
        }
    }
}

}  // namespace islet
