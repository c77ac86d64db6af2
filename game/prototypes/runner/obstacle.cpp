/*
 * Sets the shared CharMove's movespeed to 0 when a collider tagged "Player" enters; nothing here
 * sets it back.
 */
#include "game/prototypes/runner/obstacle.h"

#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "game/prototypes/runner/char_move.h"
#include "game/prototypes/runner/crossroad.h"

namespace game {

ISLET_REGISTER(Obstacle) {}

void Obstacle::OnTriggerEnter(const islet::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (CharMove* movement = Crossroad::movementScript.get()) movement->movespeed = 0;
}

}  // namespace game
