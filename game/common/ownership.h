#pragma once
// The presence keys that remember a bought building: a load component on the
// building's slot names the key (a prefix and the slot's id) and unlocks the
// slot again at the next start; a save component on the working building
// marks it owned the first time it runs. Each building kind derives its pair
// and says only its key prefix and the moment it runs.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace islet {
class Scene;
}

namespace game {

class BuildingHandler;

// What a load component asks of a building slot: the unlock without payment.
class OwnableSlot {
public:
    virtual void Load() = 0;

protected:
    ~OwnableSlot() = default;
};

class OwnershipLoad : public islet::Component {
    ISLET_COMPONENT(OwnershipLoad)
public:
    int id = 0;
    islet::Ref<BuildingHandler> buildingHandler;

    // The building kind's key prefix ("Turret").
    virtual const char* KeyPrefix() const = 0;
    // Prefix followed by id ("Turret3").
    std::string OwnedKey() const;
    // Unlocks the slot without payment when the store holds the owned key.
    void RestoreIfOwned();
};

class OwnershipSave : public islet::Component {
    ISLET_COMPONENT(OwnershipSave)
public:
    islet::Ref<OwnershipLoad> load;

    // Stores the load's id under its owned key unless the key is already there.
    void MarkOwned();
};

// The pair of a kind whose working building runs from the moment it is switched on (turrets, the
// medbay, the market): the load restores when the slot is enabled, the save marks when the building
// is. A kind derives from these, says its component name, and names its key prefix here.
template <const char* prefix>
class OwnershipLoadWhenEnabled : public OwnershipLoad {
public:
    const char* KeyPrefix() const override { return prefix; }
    void OnEnable() override { RestoreIfOwned(); }
};

class OwnershipSaveWhenEnabled : public OwnershipSave {
public:
    void OnEnable() override { MarkOwned(); }
};

// Stores id under key unless the key is already there.
void MarkOwned(islet::Scene& scene, const std::string& key, int id);

}  // namespace game
