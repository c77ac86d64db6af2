#pragma once
// EnemySpawnHandler: one spawn area. At each night start it runs a spawn
// loop: every 1.5 s, while the player is within 40 units, it clones a melee
// enemy under itself and places it at a free point inside its box, until the
// night's allowance kept by the hub is used up, or the night ends: a day
// switch (the night's timer, the last enemy destroyed, a respawn) ends the
// loops, since it also sets the hub's counters back to 0 and loops running on
// would bring enemies by day. The search for a free point is bounded: when no
// draw is free the enemy stands at the freest point drawn, and the area says
// so once.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/routine/routine.h"

namespace islet {
class BoxCollider;
}

namespace game {

class EnemySpawnHandler : public islet::Component {
    ISLET_COMPONENT(EnemySpawnHandler)
public:
    islet::Ref<islet::SceneObject> enemyTemplate;  // the melee enemy
    islet::Ref<islet::BoxCollider> col;            // the area: its world bounds

    // Starts a spawn loop (subscribed to the clock's OnNightHappened while enabled).
    void OnNightHappened();
    // One step of the loop: a spawn if allowed and the player is near, then the next step 1.5 s later.
    islet::Routine SpawnEnemies();
    // Places a freshly spawned enemy on a later frame.
    islet::Routine PositionEnemy(islet::Ref<islet::SceneObject> go);
    // The colliders overlapping a sphere of radius 0.5 at pos, the area's own box not counted.
    int DetectCollisions(const islet::Vec3& pos);
    // Whether an enemy standing at pos is on the walkable ground, so that it can walk from there.
    bool OnWalkableGround(const islet::Vec3& pos);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Place(islet::SceneObject& go);

    void EndLoops();

    std::vector<islet::Ref<islet::SceneObject>> unplaced_;  // spawned, waiting for their place
    unsigned night_ = 0;  // the clock's day switches begun when the latest loop started
    bool warnedNoRoom_ = false;
};

}  // namespace game
