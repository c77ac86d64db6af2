#include "game/defence/enemy_spawn_handler.h"

#include <algorithm>
#include <limits>

#include "engine/core/scene.h"
#include "engine/data/clone.h"
#include "engine/data/registry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation.h"
#include "engine/physics/colliders.h"
#include "engine/physics/queries.h"
#include "game/common/game_manager.h"
#include "game/defence/day_night_cycle.h"
#include "game/defence/player_hp.h"

namespace game {

using islet::Vec3;

namespace {
constexpr float spawnInterval = 1.5f;
constexpr float playerReach = 40;
constexpr float spawnHeight = 0.5f;
constexpr float clearanceRadius = 0.5f;
// Enemies keep this far inside the box's x and z edges.
constexpr float edgeMargin = 1;
// A free point is drawn at most this often; past it the enemy stands at the freest point drawn.
constexpr int maxPlacementDraws = 48;
// How far from a drawn point the walkable ground may be, across and up, for an enemy to walk from it.
const Vec3 walkableReach{1, 2, 1};
// A point off the walkable ground is worse than any number of colliders: an enemy there could never move.
constexpr int offTheGround = 1 << 20;

float Draw(islet::Random& random, float lo, float hi) {
    if (hi - edgeMargin < lo + edgeMargin) return (lo + hi) * 0.5f;
    return random.Range(lo + edgeMargin, hi - edgeMargin);
}
}  // namespace

ISLET_REGISTER(EnemySpawnHandler) {
    type.Field("enemyTemplate", &EnemySpawnHandler::enemyTemplate)
        .Field("col", &EnemySpawnHandler::col)
        .Op("OnNightHappened", &EnemySpawnHandler::OnNightHappened);
}

void EnemySpawnHandler::OnEnable() {
    DayNightCycle::OnNightHappened.Subscribe(this, [this] { OnNightHappened(); });
}

void EnemySpawnHandler::OnDisable() {
    DayNightCycle::OnNightHappened.Unsubscribe(this);
}

void EnemySpawnHandler::OnNightHappened() {
    GameManager* hub = GameManager::Instance.get();
    if (const DayNightCycle* clock = hub ? hub->DayNightCycle.get() : nullptr) night_ = clock->daySwitchesBegun();
    StartRoutine(SpawnEnemies());
}

islet::Routine EnemySpawnHandler::SpawnEnemies() {
    GameManager* hub = GameManager::Instance.get();
    if (!hub || !hub->CanSpawnEnemy() || hub->NightAllowanceUsed(night_)) {
        EndLoops();
        co_return;
    }
    const PlayerHP* player = hub->PlayerHP.get();
    if (enemyTemplate && player &&
        glm::distance(transform().position(), player->transform().position()) < playerReach) {
        if (islet::SceneObject* go = islet::Clone(*enemyTemplate, &transform())) {
            unplaced_.emplace_back(go);
            StartRoutine(PositionEnemy(go));
            hub->EnemySpawned();
            hub->CountNightSpawn(night_);
        }
    }
    co_await islet::Seconds(spawnInterval);
    StartRoutine(SpawnEnemies());
}

void EnemySpawnHandler::EndLoops() {
    // Enemies spawned just before still get their place.
    std::vector<islet::Ref<islet::SceneObject>> waiting;
    waiting.swap(unplaced_);
    for (const auto& go : waiting)
        if (go) Place(*go);
    StopAllRoutines();
}

islet::Routine EnemySpawnHandler::PositionEnemy(islet::Ref<islet::SceneObject> go) {
    co_await islet::Seconds(0);
    if (go) Place(*go);
}

void EnemySpawnHandler::Place(islet::SceneObject& go) {
    std::erase_if(unplaced_, [&](const islet::Ref<islet::SceneObject>& s) { return !s || s.get() == &go; });
    Vec3 point = transform().position();
    point.y = spawnHeight;
    if (const islet::BoxCollider* box = col.get()) {
        const islet::Bounds bounds = box->WorldBounds();
        int fewest = std::numeric_limits<int>::max();
        Vec3 freest = point;
        for (int draw = 0; draw < maxPlacementDraws && fewest > 0; ++draw) {
            const Vec3 drawn{Draw(scene().random, bounds.min().x, bounds.max().x), spawnHeight,
                             Draw(scene().random, bounds.min().z, bounds.max().z)};
            const int blocking = OnWalkableGround(drawn) ? DetectCollisions(drawn) : offTheGround;
            if (blocking < fewest) {
                fewest = blocking;
                freest = drawn;
            }
        }
        if (fewest > 0 && !warnedNoRoom_) {
            warnedNoRoom_ = true;
            scene().log.Warning(object().Path() + ": no free point in the enemy spawn area after " +
                                std::to_string(maxPlacementDraws) +
                                " tries; enemies stand where the fewest colliders were found (said once)");
        }
        point = freest;
    }
    go.transform().SetPosition(point);
}

bool EnemySpawnHandler::OnWalkableGround(const Vec3& pos) {
    const islet::NavMesh& mesh = islet::NavigationSystem::Of(scene()).mesh();
    // Before the ground is built no point can be judged; colliders alone decide.
    if (!mesh.hasPolygons()) return true;
    Vec3 nearest;
    return mesh.NearestPoint(pos, walkableReach, &nearest);
}

int EnemySpawnHandler::DetectCollisions(const Vec3& pos) {
    int count = 0;
    for (islet::Collider* hit : islet::OverlapSphere(scene(), pos, clearanceRadius))
        if (hit != col.get() && &hit->object() != &object()) ++count;
    return count;
}

}  // namespace game
