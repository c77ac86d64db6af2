#pragma once
// SlimeSpawnHandler: a floor that holds wild slimes. When it is enabled it
// rebuilds the walkable mesh and may spawn a batch; at every dawn it restocks
// the floor when no slime is left on it. Each slime of a batch is a clone of
// the wild slime template with a colour from the list, placed at a free
// point of the floor's box. The floor counts the slimes lying on it by
// collisions with their resting part, named "Root".

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/data/asset.h"
#include "engine/routine/routine.h"

namespace islet {
class BoxCollider;
class Material;
}  // namespace islet

namespace game {

class SlimeMovement;

class SlimeSpawnHandler : public islet::Component {
    ISLET_COMPONENT(SlimeSpawnHandler)
public:
    islet::Ref<SlimeMovement> slimeTemplate;                  // clones are made of the template object carrying it
    bool spawnSlimes = false;                                 // spawn a batch each time the component is enabled
    bool spawnSameColor = false;                              // an enable-time batch is all one colour
    islet::Ref<islet::BoxCollider> col;                       // the spawn area: its world-space box
    std::vector<islet::AssetRef<islet::Material>> materials;  // slime colours to draw from
    bool isStartFloor = false;                                // the enable-time batch has exactly 4 slimes
    int slimeCount = 0;                                       // size of the batch being spawned
    int slimesSpawned = 0;                                    // slime bodies now touching this floor

    // Dawn: logs "Spawning more slimes" and restocks when no slime lies on the floor.
    void OnDayHappened();
    // The enable-time batch: after 0.5 s, 4 slimes on the start floor, else 1 to 3.
    islet::Routine SpawnSlimes();
    // The dawn batch: after 0.5 s, 1 or 2 slimes of mixed colours.
    islet::Routine SpawnDaySlimes();
    // After 0.1 s, puts go at a free point at height 0.5 inside the box and switches it on;
    // gives the clone up (removes it, one warning) when no free point is found.
    islet::Routine RandomPoint(islet::Ref<islet::SceneObject> go);
    // Solid colliders overlapping a sphere of radius 0.5 at pos, this floor's own colliders not counted.
    int DetectCollisions(const islet::Vec3& pos);

    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionBegin(const islet::Collision& collision) override;
    void OnCollisionEnd(const islet::Collision& collision) override;

private:
    void SpawnBatch(bool sameColor);
    islet::Material* ColorAt(int index) const;
    int DrawColorIndex();
    void Forget(const islet::Ref<islet::SceneObject>& go);

    // Clones waiting for their placement; removed if the spawner goes off first.
    std::vector<islet::Ref<islet::SceneObject>> unplaced_;
};

}  // namespace game
