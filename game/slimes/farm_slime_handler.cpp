/*
 * Runs a pen slime's cycle of rest and hop: a routine switches canMove, and the physics step lifts
 * the object while it is set. Enabling the component starts the cycle and draws a new size.
 */
#include "game/slimes/farm_slime_handler.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"

namespace game {

ISLET_REGISTER(FarmSlimeHandler) {
    type.Field("Movespeed", &FarmSlimeHandler::Movespeed)
        .Field("canMove", &FarmSlimeHandler::canMove)
        .Op("SetRandomSize", &FarmSlimeHandler::SetRandomSize)
        .Op("StopMovement", &FarmSlimeHandler::StopMovement);
}

void FarmSlimeHandler::OnEnable() {
    StartRoutine(StartMovement());
    SetRandomSize();
}

void FarmSlimeHandler::SetRandomSize() {
    float s = scene().random.Range(0.3f, 0.45f);
    transform().localScale = islet::Vec3(s);
}

islet::Routine FarmSlimeHandler::StartMovement() {
    co_await islet::Seconds(scene().random.Range(2, 4));
    canMove = true;
    co_await islet::Seconds(scene().random.Range(0.25f, 0.5f));
    canMove = false;
    StartRoutine(StartMovement());
}

void FarmSlimeHandler::StopMovement() {
    // Stopping the routines alone could leave canMove set in mid-hop, and the physics step would
    // go on lifting.
    StopAllRoutines();
    canMove = false;
}

void FarmSlimeHandler::OnPhysicsStep() {
    if (!canMove) return;
    islet::Transform& self = transform();
    // At Movespeed 1 a hop of 0.5 s covers about 0.5 units.
    self.Translate(self.up() * (Movespeed * scene().time.fixedDeltaTime));
}

}  // namespace game
