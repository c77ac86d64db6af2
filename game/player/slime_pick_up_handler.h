#pragma once
// SlimePickUpHandler: the jar the player carries. Counts the slimes, keeps
// their colours in arrival order (the newest comes out first), shows one slot
// model per slime, grows with market upgrades and reports every change to the
// ledger's jar counter.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/asset.h"

namespace islet {
class Material;
class Renderer;
}  // namespace islet

namespace game {

class SlimePickUpHandler : public islet::Component {
    ISLET_COMPONENT(SlimePickUpHandler)

public:
    islet::Ref<islet::Transform> vacuum;  // the nozzle point caught slimes fly into
    int slimeCapacity = 0;
    std::vector<islet::Ref<islet::SceneObject>> slimes;             // slot models in fill order
    std::vector<islet::Ref<islet::Renderer>> slimeRenderers;        // each slot's renderer, parallel to slimes
    std::vector<islet::AssetRef<islet::Material>> slimeMaterials;   // carried colours, oldest first
    std::vector<islet::AssetRef<islet::Material>> randomMaterials;  // colours for a refill from the store
    islet::Ref<islet::SceneObject> jar;  // the jar model; its local scale grows with upgrades
    bool inUse = false;                  // a catch is in progress (the vacuum's lock)
    int slimeCount = 0;

    // slimeCapacity == slimeCount.
    bool IsFull();
    int GetSlimeCount();
    bool IsInUse();
    // inUse = true.
    void SetToUsing();
    // One slime of colour mat into the jar: ledger +1, slot shown, "SlimeCount" stored, lock released.
    void AddSlime(islet::Material* mat);
    // Shows the newest slime's slot in colour mat.
    void SetSlimeInJar(islet::Material* mat);
    // Takes the newest slime out and returns its colour; nullptr from an empty jar.
    islet::Material* GetSlimeMaterial();
    // One enlargement: scale +0.25, capacity +2, the jar empties.
    void SetJar();
    // Stores "Size" (the jar's local x scale) and "Capacity".
    void SaveJarValues();
    // Restores capacity, size and contents from the store. Values no play stores (a capacity past 1000,
    // a size that is not a finite 0.01 to 100, more slimes than the jar has room for) are replaced,
    // each with a warning.
    void LoadJarValues();

private:
    void OnFirstFrame() override;
    // A colour drawn uniformly from randomMaterials; nullptr when there are none.
    islet::Material* RandomMaterial();
};

}  // namespace game
