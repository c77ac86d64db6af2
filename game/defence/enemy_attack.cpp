#include "game/defence/enemy_attack.h"

#include <algorithm>
#include <map>

#include "engine/core/scene.h"
#include "engine/data/asset.h"
#include "engine/data/registry.h"
#include "engine/present/material.h"
#include "engine/present/renderer.h"
#include "game/defence/enemy_ai.h"
#include "game/defence/player_hp.h"

namespace game {

using islet::Color;
using islet::Material;

namespace {
constexpr Color flashColor{1, 0, 0, 1};
constexpr float flashSeconds = 0.2f;

// Several enemies flash the same body. The body's own colour is taken when the first flash begins and
// given back when the last one ends, so an enemy that arrives mid-flash does not take red for the body's
// colour, and an enemy removed mid-flash (killed, or gone at the player's death) does not leave it red.
struct Flash {
    Color rest;
    int showing = 0;
};
std::map<const Material*, Flash>& Flashes() {
    static std::map<const Material*, Flash> flashes;
    return flashes;
}
}  // namespace

ISLET_REGISTER(EnemyAttack) {
    type.Field("enemyAI", &EnemyAttack::enemyAI)
        .Field("playerHp", &EnemyAttack::playerHp)
        .Field("playerMat", &EnemyAttack::playerMat)
        .Field("playerDefaultColor", &EnemyAttack::playerDefaultColor)
        .Field("damageToDeal", &EnemyAttack::damageToDeal)
        .Op("AttackPlayer", &EnemyAttack::AttackPlayer);
}

void EnemyAttack::OnFirstFrame() {
    enemyAI = object().GetComponentInParent<EnemyAI>();
    playerHp = PlayerHP::Find(scene());
    if (islet::SceneObject* body = scene().FindWithTag("PlayerMat"))
        if (auto* renderer = body->GetComponent<islet::Renderer>()) playerMat = renderer->material;
    if (Material* mat = playerMat.get()) {
        auto flash = Flashes().find(mat);
        playerDefaultColor = flash != Flashes().end() ? flash->second.rest : mat->color;
    }
}

void EnemyAttack::OnDisable() {
    // A scene being cleared drops its assets before its objects: then the flash is only forgotten.
    const Material* mat = playerMat.get();
    const auto& assets = islet::AssetStore::Of(scene()).assets();
    const bool alive = std::any_of(assets.begin(), assets.end(), [&](const auto& a) { return a.get() == mat; });
    while (flashes_ > 0) EndFlash(alive);
}

void EnemyAttack::AttackPlayer() {
    const EnemyAI* ai = enemyAI.get();
    if (!ai || !ai->isAttacking) return;
    if (PlayerHP* health = playerHp.get()) health->TakeDamage(damageToDeal);
    StartRoutine(AttackIndicator());
}

islet::Routine EnemyAttack::AttackIndicator() {
    BeginFlash();
    co_await islet::Seconds(flashSeconds);
    EndFlash(true);
}

void EnemyAttack::BeginFlash() {
    Material* mat = playerMat.get();
    if (!mat) return;
    Flash& flash = Flashes()[mat];
    if (flash.showing++ == 0) flash.rest = mat->color;
    ++flashes_;
    mat->color = flashColor;
}

void EnemyAttack::EndFlash(bool restore) {
    Material* mat = playerMat.get();
    if (!mat || flashes_ <= 0) return;
    --flashes_;
    auto flash = Flashes().find(mat);
    if (flash == Flashes().end()) {
        if (restore) mat->color = playerDefaultColor;
        return;
    }
    if (--flash->second.showing > 0) return;
    if (restore) mat->color = flash->second.rest;
    Flashes().erase(flash);
}

}  // namespace game
