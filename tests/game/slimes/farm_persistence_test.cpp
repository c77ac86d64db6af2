/*
 * Checks how a farm's purchase and slime count pass through the stored preferences. The key
 * SlimeFarm3 decides whether the slot opens as a working farm, and SlimesInFarm3 how many slimes
 * return to it. SetUp runs no frame, so a test stores its values first and its first Frame() then
 * does the loading. Slimes appear some time after the farm itself, which is why the tests run on
 * before counting them.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/physics/colliders.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text_label.h"
#include "game/slimes/slime_farm_handler.h"
#include "game/slimes/slime_farm_load.h"
#include "game/world/building_handler.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::Prefs;
using islet::SceneObject;

// A farm slot as the island lays it out: the slot with its loader, the locked
// version carrying the slot component, the working farm (off until bought)
// carrying the farm and its saver.
class FarmPersistenceTest : public islet::testing::SceneFixture {
protected:
    SceneObject* locked = nullptr;
    SceneObject* building = nullptr;
    BuildingHandler* slot = nullptr;
    SlimeFarmHandler* farm = nullptr;

    void SetUp() override {
        scene.SetLayers({"Default", "Walkable", "Obstacle"});
        // The id 3 is the number at the end of both preference keys. The farm starts locked, so
        // only a stored purchase or Buy() switches the building on.
        const testing::Farm parts = testing::AddFarm(scene, 3, false);
        building = parts.building;
        farm = parts.handler;
        locked = scene.CreateObject("Locked", &parts.slot->transform());
        slot = locked->AddComponent<BuildingHandler>();
        building->AddComponent<SlimeFarmSave>()->load = parts.load;
        slot->lockedVersion = locked;
        slot->unlockedVersion = building;
        parts.load->buildingHandler = slot;
    }

    // Counts the slimes that can be seen rather than the length of the list, because a slime is
    // listed before it is placed and switched on.
    int ShownSlimes() {
        int shown = 0;
        for (auto& slime : farm->slimesInBarn)
            if (slime && slime->activeInHierarchy()) ++shown;
        return shown;
    }
};

TEST_F(FarmPersistenceTest, NewGameLeavesTheSlotLockedAndWritesNothing) {
    RunFor(1.0);
    EXPECT_TRUE(locked->activeInHierarchy());
    EXPECT_FALSE(building->activeInHierarchy());
    EXPECT_TRUE(farm->slimesInBarn.empty());
    EXPECT_FALSE(Prefs::Of(scene).HasKey("SlimeFarm3"));
    EXPECT_FALSE(Prefs::Of(scene).HasKey("SlimesInFarm3"));
}

TEST_F(FarmPersistenceTest, BoughtFarmComesBackWithItsSlimesAboutAFifthOfASecondLater) {
    auto& prefs = Prefs::Of(scene);
    // The purchase marker holds the farm's own id, not a plain 1.
    prefs.SetInt("SlimeFarm3", 3);
    prefs.SetInt("SlimesInFarm3", 3);
    Frame();
    EXPECT_FALSE(locked->activeInHierarchy());
    EXPECT_TRUE(building->activeInHierarchy());
    EXPECT_EQ(ShownSlimes(), 0);

    RunFor(0.5);
    EXPECT_EQ(ShownSlimes(), 3);
    EXPECT_EQ(farm->capacityText->text, "3/4");
    // Reloading neither rewrites the count nor the purchase marker.
    EXPECT_EQ(prefs.GetInt("SlimesInFarm3"), 3);
    EXPECT_EQ(prefs.GetInt("SlimeFarm3"), 3);
}

// The count is held between 0 and the capacity of 4: 2000 loads as 4 with a warning, -1 as 0
// without one. The preference keeps the stored number either way.
TEST_F(FarmPersistenceTest, AStoredCountBeyondTheCapacityLoadsAFullPenWithOneWarning) {
    struct Case {
        const char* what;
        int stored;
        int loaded;
        const char* warning;  // a piece of the one warning, or nullptr for none
    } cases[] = {
        {"a full pen", 4, 4, nullptr},
        {"a damaged count", 2000, 4, "SlimesInFarm3 holds 2000 slimes, more than the farm's room for 4"},
        {"the int maximum", std::numeric_limits<int>::max(), 4, "holds 2147483647 slimes"},
        {"below zero", -1, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts over with an empty scene, log and preferences, so the warnings counted
        // belong to it alone. The new values go in after SetUp() but before the first frame, which
        // is when they are read.
        scene.Clear();
        scene.log.Clear();
        auto& prefs = Prefs::Of(scene);
        prefs.DeleteAll();
        SetUp();
        prefs.SetInt("SlimeFarm3", 3);
        prefs.SetInt("SlimesInFarm3", c.stored);
        RunFor(0.5);
        EXPECT_EQ(farm->slimeInBarnCount, c.loaded);
        EXPECT_EQ(ShownSlimes(), c.loaded);
        ASSERT_EQ(Warnings().size(), c.warning ? 1u : 0u);
        if (c.warning) {
            EXPECT_NE(Warnings()[0].find(c.warning), std::string::npos) << Warnings()[0];
        }
        EXPECT_EQ(prefs.GetInt("SlimesInFarm3"), c.stored) << "the stored count is left for the next change";
    }
}

TEST_F(FarmPersistenceTest, StoredCountOfZeroLoadsNothing) {
    auto& prefs = Prefs::Of(scene);
    prefs.SetInt("SlimeFarm3", 3);
    prefs.SetInt("SlimesInFarm3", 0);
    RunFor(1.0);
    EXPECT_TRUE(building->activeInHierarchy());
    EXPECT_TRUE(farm->slimesInBarn.empty());
    // The label is written even when there is nothing to load.
    EXPECT_EQ(farm->capacityText->text, "0/4");
}

// Buy() stores nothing by itself; the marker appears once the newly enabled building has had a
// frame. The first Frame() lets the slot start as unsold.
TEST_F(FarmPersistenceTest, PurchaseMarksTheFarmOnItsFirstFrame) {
    Frame();
    slot->Buy();
    EXPECT_FALSE(Prefs::Of(scene).HasKey("SlimeFarm3"));
    Frame();
    EXPECT_EQ(Prefs::Of(scene).GetInt("SlimeFarm3"), 3);
}

}  // namespace
}  // namespace game
