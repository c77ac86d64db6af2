/*
 * Fills a floor with slimes, either as a batch when it is enabled or as a restock at dawn; both
 * routines meet in SpawnBatch. Each clone then gets its own RandomPoint routine, which finds it a
 * place and switches it on. Until that happens the clone is listed in unplaced_, so OnDisable can
 * remove clones whose routines will not finish. Collision begin and end keep slimesSpawned up to
 * date, and dawn reads it to decide on a restock.
 */
#include "game/slimes/slime_spawn_handler.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/data/clone.h"
#include "engine/data/registry.h"
#include "engine/nav/walkable_surface_builder.h"
#include "engine/physics/colliders.h"
#include "engine/physics/queries.h"
#include "engine/present/material.h"
#include "game/defence/day_night_cycle.h"
#include "game/common/game_manager.h"
#include "game/slimes/slime_area.h"
#include "game/slimes/slime_movement.h"

namespace game {

ISLET_REGISTER(SlimeSpawnHandler) {
    type.Field("slimeTemplate", &SlimeSpawnHandler::slimeTemplate)
        .Field("spawnSlimes", &SlimeSpawnHandler::spawnSlimes)
        .Field("spawnSameColor", &SlimeSpawnHandler::spawnSameColor)
        .Field("col", &SlimeSpawnHandler::col)
        .Field("materials", &SlimeSpawnHandler::materials)
        .Field("isStartFloor", &SlimeSpawnHandler::isStartFloor)
        .Field("slimeCount", &SlimeSpawnHandler::slimeCount)
        .Field("slimesSpawned", &SlimeSpawnHandler::slimesSpawned)
        .Op("OnDayHappened", &SlimeSpawnHandler::OnDayHappened);
}

namespace {
constexpr int kStartFloorBatch = 4;
constexpr float kBatchDelay = 0.5f;
constexpr float kPlacementDelay = 0.1f;
constexpr float kSpawnHeight = 0.5f;
constexpr float kClearanceRadius = 0.5f;
// A free point is drawn at most this often; past it the slime is given up.
constexpr int kMaxPlacementDraws = 48;
const char* const kRestingPartName = "Root";
}  // namespace

void SlimeSpawnHandler::OnEnable() {
    DayNightCycle::OnDayHappened.Subscribe(this, [this] { OnDayHappened(); });
    if (GameManager* hub = GameManager::Instance.get())
        if (islet::WalkableSurfaceBuilder* surface = hub->WalkableSurface.get()) surface->Rebuild();
    // This batch comes with every enabling while spawnSlimes is set and does not look at
    // slimesSpawned, unlike the one at dawn.
    if (spawnSlimes) StartRoutine(SpawnSlimes());
}

void SlimeSpawnHandler::OnDisable() {
    DayNightCycle::OnDayHappened.Unsubscribe(this);
    // Switching off stops the placements; their clones would stay hidden for ever.
    for (const islet::Ref<islet::SceneObject>& go : unplaced_)
        if (go) scene().Remove(*go);
    unplaced_.clear();
}

void SlimeSpawnHandler::OnDayHappened() {
    scene().log.Info("Spawning more slimes");
    // The count covers contacts at the moment of dawn; clones still waiting for a place are not in
    // it.
    if (slimesSpawned <= 0) StartRoutine(SpawnDaySlimes());
}

islet::Routine SlimeSpawnHandler::SpawnSlimes() {
    co_await islet::Seconds(kBatchDelay);
    // The integer Range leaves out its upper bound, so (1, 4) draws 1, 2 or 3; DrawColorIndex
    // needs the same rule to stay below materials.size().
    slimeCount = isStartFloor ? kStartFloorBatch : scene().random.Range(1, 4);
    SpawnBatch(spawnSameColor);
}

islet::Routine SlimeSpawnHandler::SpawnDaySlimes() {
    co_await islet::Seconds(kBatchDelay);
    // Both routines share slimeCount, but SpawnBatch uses it with no wait in between, so
    // overlapping batches keep their own sizes.
    slimeCount = scene().random.Range(1, 3);
    SpawnBatch(false);
}

void SlimeSpawnHandler::SpawnBatch(bool sameColor) {
    if (!slimeTemplate) return;
    const int shared = sameColor ? DrawColorIndex() : -1;
    for (int i = 0; i < slimeCount; ++i) {
        const int color = sameColor ? shared : DrawColorIndex();
        islet::SceneObject* clone = islet::Clone(slimeTemplate->object());
        if (!clone) continue;
        if (auto* movement = clone->GetComponent<SlimeMovement>()) movement->SetMaterial(ColorAt(color));
        // Listed before its routine starts, so a switch-off during the placement delay still finds
        // the clone.
        unplaced_.emplace_back(clone);
        StartRoutine(RandomPoint(clone));
    }
}

int SlimeSpawnHandler::DrawColorIndex() {
    return scene().random.Range(0, static_cast<int>(materials.size()));
}

// An empty materials list puts every index out of range, and the clone is then given a null
// material.
islet::Material* SlimeSpawnHandler::ColorAt(int index) const {
    if (index < 0 || index >= static_cast<int>(materials.size())) return nullptr;
    return materials[static_cast<std::size_t>(index)].get();
}

islet::Routine SlimeSpawnHandler::RandomPoint(islet::Ref<islet::SceneObject> go) {
    co_await islet::Seconds(kPlacementDelay);
    if (!go) co_return;
    // Without col the loop is skipped and the clone is given up below; a blocked point costs one
    // of the 48 draws.
    for (int draw = 0; col && draw < kMaxPlacementDraws; ++draw) {
        islet::Bounds box = col->WorldBounds();
        float x = DrawInside(scene().random, box.min().x, box.max().x, kAreaMargin);
        float z = DrawInside(scene().random, box.min().z, box.max().z, kAreaMargin);
        islet::Vec3 point{x, kSpawnHeight, z};
        if (DetectCollisions(point) != 0) continue;
        // Taken off the list before it goes live, because a placed slime must outlast a later
        // switch-off of the spawner.
        Forget(go);
        go->transform().SetPosition(point);
        go->SetActive(true);
        co_return;
    }
    scene().log.Warning(object().Path() + ": no free point on the floor; a wild slime was not placed");
    Forget(go);
    scene().Remove(*go);
}

void SlimeSpawnHandler::Forget(const islet::Ref<islet::SceneObject>& go) {
    std::erase_if(unplaced_, [&](const islet::Ref<islet::SceneObject>& s) { return s == go || !s; });
}

int SlimeSpawnHandler::DetectCollisions(const islet::Vec3& pos) {
    // The floor itself touches the sphere from below at height 0.5 and is never an obstacle.
    int count = 0;
    // col may sit on another object than this component, so it is excluded by itself as well as by
    // owner.
    for (islet::Collider* hit : islet::OverlapSphere(scene(), pos, kClearanceRadius))
        if (&hit->object() != &object() && hit != col.get()) ++count;
    return count;
}

// Tracks contact, so a slime whose resting part leaves the floor is out of the count until it
// touches again.
void SlimeSpawnHandler::OnCollisionBegin(const islet::Collision& collision) {
    if (collision.name() == kRestingPartName) ++slimesSpawned;
}

void SlimeSpawnHandler::OnCollisionEnd(const islet::Collision& collision) {
    if (collision.name() == kRestingPartName) --slimesSpawned;
}

}  // namespace game
