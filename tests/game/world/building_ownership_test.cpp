/*
 * Checks that a building, once owned, is stored under its own key and comes back owned when its
 * slot is switched on again. A table of kinds runs the same steps for turret, medbay and market,
 * which differ in their load and save components and their key. Becoming owned switches the built
 * version on and with it the save component; the load component on the slot root reads the key
 * back. The stored preferences carry the ownership across a cleared scene.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/prefs/prefs.h"
#include "game/common/game_manager.h"
#include "game/defence/medbay_persistence.h"
#include "game/defence/turret_persistence.h"
#include "game/world/building_handler.h"
#include "game/world/market_persistence.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::Prefs;
using islet::SceneObject;

// A slot as the island lays it out: the loader on the slot root, the slot
// component on the locked version, the saver on the working building.
struct Slot {
    SceneObject* root = nullptr;
    BuildingHandler* handler = nullptr;
    SceneObject* built = nullptr;
};

struct Kind {
    const char* name;
    const char* key;  // the presence key of id 4
    std::function<void(Slot&)> addPair;
};

template <class Load, class Save>
std::function<void(Slot&)> Pair() {
    // The load component gets its id and handler while the slot root is off, so both are in place
    // before it is first enabled.
    return [](Slot& slot) {
        auto* load = slot.root->AddComponent<Load>();
        load->id = 4;
        load->buildingHandler = slot.handler;
        slot.built->AddComponent<Save>()->load = load;
    };
}

const Kind kKinds[] = {
    {"turret", "Turret4", Pair<TurretLoad, TurretSave>()},
    {"medbay", "Medbay4", Pair<MedbayLoad, MedbaySave>()},
    {"market", "MarketUnlocked4", Pair<MarketLoad, MarketSave>()},
};

class BuildingOwnershipTest : public islet::testing::SceneFixture {
protected:
    Slot MakeSlot(const Kind& kind) {
        Slot slot;
        slot.root = scene.CreateObject("Slot");
        // Kept off while the parts are wired, since enabling is what triggers the restore: the
        // tests read the result straight after MakeSlot, without a frame.
        slot.root->SetActive(false);
        SceneObject* locked = scene.CreateObject("Locked", &slot.root->transform());
        slot.built = scene.CreateObject("Built", &slot.root->transform());
        // Off by its own switch, so switching the root on does not enable the save component of a
        // building nobody owns yet.
        slot.built->SetActive(false);
        slot.handler = locked->AddComponent<BuildingHandler>();
        slot.handler->lockedVersion = locked;
        slot.handler->unlockedVersion = slot.built;
        kind.addPair(slot);
        slot.root->SetActive(true);
        return slot;
    }
    // A later start of the game scene on the same store.
    void Restart() {
        // Removes the objects but leaves the stored preferences, from which the next MakeSlot
        // restores.
        scene.Clear();
        Frame();
    }
};

TEST_F(BuildingOwnershipTest, BoughtBuildingIsMarkedAndComesBackBoughtAtTheNextStart) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // Starts from an empty store, because a key left behind would restore the slot before it
        // is bought.
        Prefs::Of(scene).DeleteAll();
        Slot slot = MakeSlot(kind);
        Frame();
        EXPECT_FALSE(Prefs::Of(scene).HasKey(kind.key)) << "nothing stored before the purchase";
        slot.handler->Buy();
        EXPECT_EQ(Prefs::Of(scene).GetInt(kind.key), 4);

        Restart();
        Slot again = MakeSlot(kind);
        EXPECT_TRUE(again.built->activeSelf());
        EXPECT_FALSE(again.handler->lockedVersion->activeSelf());
        EXPECT_EQ(Prefs::Of(scene).GetInt(kind.key), 4);
        Restart();
    }
}

TEST_F(BuildingOwnershipTest, FreeFirstTurretIsStoredLikeABoughtOneAndRestoredWithoutRaisingTheAllowance) {
    auto* hub = testing::AddHub(scene);
    Slot slot = MakeSlot(kKinds[0]);
    // Set after MakeSlot, so the first switching on did not yet treat the slot as a turret.
    slot.handler->isTurret = true;
    // Switched on again with the turret flag set: the first turret of the game is free.
    slot.root->SetActive(false);
    slot.root->SetActive(true);
    EXPECT_TRUE(slot.built->activeSelf());
    EXPECT_EQ(Prefs::Of(scene).GetInt("Turret4"), 4);
    int allowance = hub->enemySpawnCount;

    // Puts the slot back to its unbought look while Turret4 stays stored. The free turret is used
    // up by now, so the built version has to come back through the stored key.
    slot.root->SetActive(false);
    slot.built->SetActive(false);
    slot.handler->lockedVersion->SetActive(true);
    slot.root->SetActive(true);
    EXPECT_TRUE(slot.built->activeSelf()) << "restored, not offered again";
    EXPECT_TRUE(hub->firstTurretUnlocked);
    EXPECT_EQ(hub->enemySpawnCount, allowance) << "the free turret never raised it, and a restore does not";
    EXPECT_FALSE(Prefs::Of(scene).HasKey("EnemySpawnCount"));
}

}  // namespace
}  // namespace game
