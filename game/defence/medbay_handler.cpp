/*
 * Reaches the player's health through the GameManager hub, not through the collider that touched
 * the trigger, so without a hub or its PlayerHP no healing happens.
 */
#include "game/defence/medbay_handler.h"

#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "game/common/game_manager.h"
#include "game/defence/player_hp.h"

namespace game {

namespace {
constexpr int healPerStep = 1;
}  // namespace

ISLET_REGISTER(MedbayHandler) {}

void MedbayHandler::OnTriggerStay(const islet::Collider& other) {
    if (!other.CompareTag("Player")) return;
    GameManager* hub = GameManager::Instance.get();
    if (PlayerHP* health = hub ? hub->PlayerHP.get() : nullptr) health->Heal(healPerStep);
}

}  // namespace game
