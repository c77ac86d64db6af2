#pragma once
// SlimeFarmHandler: a built slime farm. A bump of the player unloads the jar
// into the pen (newest slimes first, as far as there is room) and pays out
// the waiting gold; every 5 seconds each kept slime earns 1 gold up to
// maxGold; each night the oldest slime is lost.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/layer_mask.h"
#include "engine/present/material.h"
#include "engine/routine/routine.h"

namespace islet {
class BoxCollider;
class ParticleEffect;
class WorldText;
}  // namespace islet

namespace game {

class SlimeFarmLoad;

class SlimeFarmHandler : public islet::Component {
    ISLET_COMPONENT(SlimeFarmHandler)
public:
    islet::Ref<SlimeFarmLoad> load;
    int slimeCapacity = 0;
    int slimeInBarnCount = 0;
    islet::Ref<islet::SceneObject> slimeTemplate;
    islet::Ref<islet::SceneObject> slimeParent;
    islet::LayerMask mask;
    int maxGold = 0;
    islet::Ref<islet::SceneObject> goldBackground;
    islet::Ref<islet::WorldText> goldText;
    islet::Ref<islet::WorldText> capacityText;
    islet::Ref<islet::ParticleEffect> gold;
    islet::Ref<islet::BoxCollider> col;
    std::vector<islet::Ref<islet::SceneObject>> slimesInBarn;
    int slimes = 0;
    int earnedGold = 0;

    // capacityText = kept "/" capacity, e.g. "3/6".
    void UpdateCapacityText();
    // One slime from the jar into the pen; the jar counter is lowered by slimeCount.
    void PutSlimeInFarm(int slimeCount);
    // The companion's carried slime into the pen.
    void CompanionPutSlimeInFarm();
    // One slime of a random colour into the pen (restoring a saved farm).
    void LoadSlimeInFarm(int slimeCount);
    // The oldest slime leaves; the last one takes the waiting gold with it.
    void RemoveSlime();
    // Places a new clone at a free point of the pen and switches it on.
    islet::Routine RandomPoint(islet::Ref<islet::SceneObject> go);
    // Colliders on the layers of mask overlapping a sphere of radius 0.25 at pos.
    int DetectCollisions(const islet::Vec3& pos);
    islet::Routine GetGold();
    // Pays the waiting gold into the ledger, with the coin flight.
    void Collect();
    // One upgrade: maxGold +25, capacity +2, stored under "SlimeCapacity" and "SlimeCapacity" + id.
    void Upgrade();
    void OnNightHappened();

    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnCollisionBegin(const islet::Collision& collision) override;
    void OnTriggerStay(const islet::Collider& other) override;

private:
    // Steps shared by every way a slime enters the pen: count, clone, colour, placement, list, label.
    void AddSlimeToPen(islet::Material* color);
    void StoreCount();
    void ShowGold();
};

}  // namespace game
