/*
 * Drives a slime through pauses and short hops. StartMovement draws a destination and raises
 * canMove for the length of a hop; OnPhysicsStep does the moving and acts only while that flag is
 * up. The floor area comes from the suction handler's col, which may still be empty. StopMovement
 * and PickUpSlime break the chain of routines, which otherwise renews itself.
 */
#include "game/slimes/slime_movement.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/present/renderer.h"
#include "game/slimes/slime_area.h"
#include "game/slimes/slime_suction_handler.h"

namespace game {

ISLET_REGISTER(SlimeMovement) {
    type.Field("slimeSuctionHandler", &SlimeMovement::slimeSuctionHandler)
        .Field("agent", &SlimeMovement::agent)
        .Field("obj", &SlimeMovement::obj)
        .Field("Movespeed", &SlimeMovement::Movespeed)
        .Field("canMove", &SlimeMovement::canMove)
        .Field("newPos", &SlimeMovement::newPos)
        .Field("icosphere", &SlimeMovement::icosphere)
        .Op("SetRandomSize", &SlimeMovement::SetRandomSize)
        .Op("StopMovement", &SlimeMovement::StopMovement)
        .Op("PickUpSlime", &SlimeMovement::PickUpSlime);
}

namespace {
// Points closer than this count as the same place.
constexpr float kSamePointSquared = 1e-5f * 1e-5f;
}  // namespace

void SlimeMovement::OnEnable() {
    StartRoutine(StartMovement());
    SetRandomSize();
}

void SlimeMovement::SetMaterial(islet::Material* mat) {
    if (slimeSuctionHandler && slimeSuctionHandler->rend) slimeSuctionHandler->rend->material = mat;
}

void SlimeMovement::SetRandomSize() {
    float s = scene().random.Range(0.3f, 0.5f);
    transform().localScale = islet::Vec3(s);
}

islet::Routine SlimeMovement::StartMovement() {
    co_await islet::Seconds(scene().random.Range(2, 4));
    const islet::Collider* area = slimeSuctionHandler ? slimeSuctionHandler->col.get() : nullptr;
    // Before it has touched a floor the slime has no area to walk in: it hops in place.
    walking_ = GetRandomPosition(area);
    // Raised only after walking_ and newPos are settled, since the physics step reads both as soon
    // as the flag is up.
    canMove = true;
    co_await islet::Seconds(scene().random.Range(0.25f, 0.5f));
    canMove = false;
    StartRoutine(StartMovement());
}

bool SlimeMovement::GetRandomPosition(const islet::Collider* col) {
    if (!col) return false;
    islet::Bounds area = col->WorldBounds();
    float x = DrawInside(scene().random, area.min().x, area.max().x, kAreaMargin);
    // The destination keeps the root's present height; only x and z are drawn.
    float y = transform().position().y;
    float z = DrawInside(scene().random, area.min().z, area.max().z, kAreaMargin);
    newPos = {x, y, z};
    return true;
}

void SlimeMovement::StopMovement() {
    StopAllRoutines();
    // Needed as well as the stop: a routine cut off in mid-hop never reaches its own canMove =
    // false, and the lift would go on for ever.
    canMove = false;
}

void SlimeMovement::PickUpSlime() {
    StopAllRoutines();
    canMove = false;
    if (agent) agent->SetEnabled(false);
}

void SlimeMovement::OnPhysicsStep() {
    if (!canMove) return;
    if (obj) {
        islet::Transform& lifted = obj->transform();
        // At Movespeed 1 and a step of 0.02 s this lifts obj by 0.02 units, so a hop of 0.25 s
        // raises it by about 0.25.
        lifted.Translate(lifted.up() * (Movespeed * scene().time.fixedDeltaTime));
    }
    if (!walking_ || !agent) return;
    islet::Vec3 d = transform().position() - newPos;
    if (glm::dot(d, d) >= kSamePointSquared) agent->SetDestination(newPos);
}

}  // namespace game
