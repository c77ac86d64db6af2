/*
 * Counts the player's colliders inside the trigger volume and keeps the spring bounce on the same
 * object enabled while that count is above zero.
 */
#include "game/world/grass.h"

#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/present/spring_bounce.h"

namespace game {

ISLET_REGISTER(Grass) {}

void Grass::OnFirstFrame() {
    SetSwaying(playerInside_ > 0);
}

void Grass::OnTriggerEnter(const islet::Collider& other) {
    if (!other.CompareTag("Player")) return;
    ++playerInside_;
    SetSwaying(true);
}

void Grass::OnTriggerLeave(const islet::Collider& other) {
    // A leave without a counted enter is ignored, so the count cannot go negative.
    if (!other.CompareTag("Player") || playerInside_ == 0) return;
    if (--playerInside_ == 0) SetSwaying(false);
}

void Grass::SetSwaying(bool sway) {
    if (auto* bounce = GetComponent<islet::SpringBounce>()) bounce->SetEnabled(sway);
}

}  // namespace game
