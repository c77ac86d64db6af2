/*
 * Drives the slime jar's handler directly and checks that its views of one content agree: the
 * handler's count and colours, the shown slots and the preference store, with the ledger told on
 * filling, enlarging and loading. SetUp builds a jar of capacity 4 with eight hidden slots and
 * runs one frame, so each test starts after the handler's first report. From there the tests fill
 * and empty the jar, enlarge it, and save and load its values. Loading is tried with good, missing
 * and damaged values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/prefs/prefs.h"
#include "engine/present/material.h"
#include "engine/present/renderer.h"
#include "game/common/score_handler.h"
#include "game/player/slime_pick_up_handler.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using namespace islet;

class SlimeJarTest : public islet::testing::SceneFixture {
protected:
    ScoreHandler* ledger = nullptr;
    SlimePickUpHandler* handler = nullptr;
    SceneObject* jarModel = nullptr;
    Material red, green, blue;

    void SetUp() override {
        scene.time.fixedDeltaTime = 1.0f;
        ledger = testing::AddLedger(scene);
        SceneObject* player = scene.CreateObject("Player");
        jarModel = scene.CreateObject("Jar", &player->transform());
        jarModel->transform().localScale = Vec3(1.5f);
        handler = player->AddComponent<SlimePickUpHandler>();
        handler->jar = jarModel;
        handler->slimeCapacity = 4;
        // Eight slots for a capacity of 4 leave room for two enlargements, 4 to 6 to 8. The slot
        // list and the renderer list run in parallel: index i in both means the same slot, and
        // slots fill from index 0.
        for (int i = 0; i < 8; ++i) {
            SceneObject* slot = scene.CreateObject("Slot" + std::to_string(i), &jarModel->transform());
            slot->SetActive(false);
            handler->slimes.push_back(slot);
            handler->slimeRenderers.push_back(slot->AddComponent<MeshRenderer>());
        }
        red.name = "Red";
        green.name = "Green";
        blue.name = "Blue";
        // The handler hands its capacity to the ledger during its first frame; without this frame
        // the ledger would not yet hold the 4.
        Frame();
    }
    int StoredCount() { return Prefs::Of(scene).GetInt("SlimeCount"); }
    int ShownSlots() const {
        int shown = 0;
        for (auto& slot : handler->slimes) shown += slot->activeSelf() ? 1 : 0;
        return shown;
    }
    // Slots 0..count-1 shown, the rest hidden.
    void ExpectSlotsShown(int count) const {
        for (int i = 0; i < static_cast<int>(handler->slimes.size()); ++i)
            EXPECT_EQ(handler->slimes[i]->activeSelf(), i < count) << "slot " << i;
    }
    // Takes the lock before each slime and lets AddSlime release it. The colours are null, so a
    // jar filled here has a count but nothing to tell its slimes apart.
    void Fill(int n) {
        for (int i = 0; i < n; ++i) {
            handler->SetToUsing();
            handler->AddSlime(nullptr);
        }
    }
};

TEST_F(SlimeJarTest, FirstFrameReportsTheCapacity) {
    EXPECT_EQ(ledger->slimeCapacity, 4);
    EXPECT_EQ(ledger->slimesInJar, 0);
}

TEST_F(SlimeJarTest, AddSlimeCountsShowsStoresAndReleasesTheLock) {
    handler->SetToUsing();
    EXPECT_TRUE(handler->IsInUse());
    handler->AddSlime(nullptr);
    EXPECT_FALSE(handler->IsInUse());
    EXPECT_EQ(handler->GetSlimeCount(), 1);
    EXPECT_EQ(ledger->slimesInJar, 1);
    EXPECT_EQ(StoredCount(), 1);
    ExpectSlotsShown(1);
}

TEST_F(SlimeJarTest, FullJarIsNotFullAfterOneTakenOut) {
    Fill(4);
    EXPECT_TRUE(handler->IsFull());
    ExpectSlotsShown(4);
    // Taking a slime out lowers the count and the stored value from 4 to 3 and hides the last
    // slot, but leaves the ledger at 4: whoever takes slimes must update the ledger too.
    handler->GetSlimeMaterial();
    EXPECT_FALSE(handler->IsFull());
    EXPECT_EQ(StoredCount(), 3);
    EXPECT_EQ(ledger->slimesInJar, 4) << "the farm tells the ledger itself";
    ExpectSlotsShown(3);
}

TEST_F(SlimeJarTest, ColoursComeOutNewestFirst) {
    Material* arrivals[] = {&red, &green, &blue};
    // No SetToUsing here: AddSlime counts a slime whether or not the lock was taken first.
    for (Material* mat : arrivals) handler->AddSlime(mat);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(handler->slimeRenderers[i]->material.get(), arrivals[i]) << "slot " << i;
    EXPECT_EQ(handler->GetSlimeMaterial(), &blue);
    EXPECT_EQ(handler->GetSlimeMaterial(), &green);
    EXPECT_EQ(handler->GetSlimeMaterial(), &red);
    EXPECT_EQ(handler->slimeCount, 0);
    EXPECT_TRUE(handler->slimeMaterials.empty());
    ExpectSlotsShown(0);
}

TEST_F(SlimeJarTest, MoreSlimesThanSlotsAreCountedButNotShown) {
    // The capacity stays 4 while only slots 0 and 1 remain, so the third slime has a place in the
    // count and the colour list but no slot. Both adding and taking must check the slot index
    // against the list size.
    handler->slimes.resize(2);
    handler->slimeRenderers.resize(2);
    for (Material* mat : {&red, &green, &blue}) handler->AddSlime(mat);
    EXPECT_EQ(handler->slimeCount, 3);
    EXPECT_EQ(handler->GetSlimeMaterial(), &blue);
    EXPECT_EQ(handler->slimeCount, 2);
}

TEST_F(SlimeJarTest, EmptyJarGivesNothing) {
    EXPECT_EQ(handler->GetSlimeMaterial(), nullptr);
    EXPECT_EQ(handler->slimeCount, 0);
    // Asks for the key itself, since a count of zero would not show whether the failed take wrote
    // to the store.
    EXPECT_FALSE(Prefs::Of(scene).HasKey("SlimeCount"));
}

TEST_F(SlimeJarTest, EnlargementsEmptyTheJarAndGrowIt) {
    struct Case {
        const char* what;
        int enlargements;
        int capacity;
        float scale;
    } cases[] = {
        {"one enlargement of a jar holding 3", 1, 6, 1.75f},
        {"two in a row, as the restore of jar level 2", 2, 8, 2.0f},
    };
    // Each SetJar adds 2 to the capacity and 0.25 to the scale on all three axes: from 4 and 1.5,
    // one call gives 6 and 1.75, two give 8 and 2.0. The slimes held are dropped, and the zero
    // reaches both the ledger and the store.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Clear();
        Prefs::Of(scene).DeleteAll();
        // The framework runs SetUp once per test, so each case calls it again after clearing;
        // until then the fixture's pointers still name objects of the cleared scene.
        SetUp();
        Fill(3);
        for (int i = 0; i < c.enlargements; ++i) handler->SetJar();
        EXPECT_EQ(handler->slimeCapacity, c.capacity);
        EXPECT_EQ(handler->slimeCount, 0);
        EXPECT_EQ(ledger->slimesInJar, 0);
        EXPECT_EQ(ledger->slimeCapacity, c.capacity);
        EXPECT_EQ(StoredCount(), 0);
        EXPECT_EQ(ShownSlots(), 0);
        EXPECT_FLOAT_EQ(jarModel->transform().localScale.x, c.scale);
        EXPECT_FLOAT_EQ(jarModel->transform().localScale.y, c.scale);
        EXPECT_FLOAT_EQ(jarModel->transform().localScale.z, c.scale);
    }
}

TEST_F(SlimeJarTest, SaveThenLoadJarValues) {
    handler->SetJar();
    handler->SaveJarValues();
    EXPECT_EQ(Prefs::Of(scene).GetInt("Capacity"), 6);
    EXPECT_FLOAT_EQ(Prefs::Of(scene).GetFloat("Size"), 1.75f);
    // SetJar has just emptied the jar, so a count is put in the store by hand to give the load
    // something to restore.
    Prefs::Of(scene).SetInt("SlimeCount", 2);
    handler->randomMaterials = {&red, &green};
    // Spoils the live capacity and scale, so that the 6 and 1.75 checked below can only come from
    // the store.
    handler->slimeCapacity = 0;
    jarModel->transform().localScale = Vec3(1);
    handler->LoadJarValues();
    EXPECT_EQ(handler->slimeCapacity, 6);
    EXPECT_FLOAT_EQ(jarModel->transform().localScale.z, 1.75f);
    EXPECT_EQ(handler->slimeCount, 2);
    EXPECT_EQ(ledger->slimesInJar, 2);
    ExpectSlotsShown(2);
    // Colours are not stored; each restored slime gets one from randomMaterials, so either is
    // right.
    for (auto& mat : handler->slimeMaterials) EXPECT_TRUE(mat.get() == &red || mat.get() == &green);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"1.75"})) << "the size goes to the log at error level";
}

TEST_F(SlimeJarTest, RestoreWithNoColoursStillRestoresTheCount) {
    Prefs::Of(scene).SetInt("SlimeCount", 3);
    handler->LoadJarValues();
    EXPECT_EQ(handler->slimeCount, 3);
    ExpectSlotsShown(3);
    // A null colour does not mean an empty jar: the slime is still taken and the count falls from
    // 3 to 2.
    EXPECT_EQ(handler->GetSlimeMaterial(), nullptr);
    EXPECT_EQ(handler->slimeCount, 2);
}

// Each bad value is replaced on its own and warned about once. The capacity is settled before the
// count, which is then held to it: a capacity of -1 becomes 0, which forces the stored 3 slimes to
// 0, hence two warnings. A capacity at the int maximum is cut to 1000 and leaves the 3 alone.
TEST_F(SlimeJarTest, LoadJarValuesFromADamagedStoreStaysWithinTheJar) {
    constexpr int most = std::numeric_limits<int>::max();
    struct Case {
        const char* what;
        std::function<void(PreferenceStore&)> store;
        int capacity;
        int count;
        float size;
        std::size_t warnings = 1;  // one per value replaced
    } cases[] = {
        {"more slimes than the capacity", [](PreferenceStore& p) { p.SetInt("SlimeCount", most); }, 4, 4, 1.629286f},
        {"a capacity at the int maximum",
         [](PreferenceStore& p) {
             p.SetInt("Capacity", most);
             p.SetInt("SlimeCount", 3);
         },
         1000, 3, 1.629286f},
        {"a negative capacity holds nothing",
         [](PreferenceStore& p) {
             p.SetInt("Capacity", -1);
             p.SetInt("SlimeCount", 3);
         },
         0, 0, 1.629286f, 2},
        {"a size that is not a number", [](PreferenceStore& p) { p.SetFloat("Size", std::nanf("")); }, 4, 0, 1.629286f},
        {"an infinite size", [](PreferenceStore& p) { p.SetFloat("Size", std::numeric_limits<float>::infinity()); }, 4,
         0, 1.629286f},
        {"a negative size", [](PreferenceStore& p) { p.SetFloat("Size", -2); }, 4, 0, 1.629286f},
        {"a capacity stored as a float", [](PreferenceStore& p) { p.SetFloat("Capacity", 6); }, 6, 0, 1.629286f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Clear();
        // Drops the previous case's warnings, which would otherwise add to this case's number.
        scene.log.Clear();
        Prefs::Of(scene).DeleteAll();
        SetUp();
        c.store(Prefs::Of(scene));
        handler->LoadJarValues();
        EXPECT_EQ(handler->slimeCapacity, c.capacity);
        EXPECT_EQ(handler->slimeCount, c.count);
        // The colour list must be as long as the count, even after the count was cut.
        EXPECT_EQ(handler->slimeMaterials.size(), static_cast<std::size_t>(c.count));
        EXPECT_FLOAT_EQ(jarModel->transform().localScale.x, c.size);
        EXPECT_EQ(Warnings().size(), c.warnings) << "each replaced value is named once";
    }
}

// A missing capacity keeps the handler's own 4, but a missing size does not keep the model's 1.5:
// it becomes 1.629286. Nothing is logged as an error, unlike a load that finds a size.
TEST_F(SlimeJarTest, LoadJarValuesWithNoKeys) {
    handler->LoadJarValues();
    EXPECT_EQ(handler->slimeCapacity, 4);
    EXPECT_FLOAT_EQ(jarModel->transform().localScale.x, 1.629286f);
    EXPECT_FLOAT_EQ(jarModel->transform().localScale.y, 1.629286f);
    EXPECT_EQ(handler->slimeCount, 0);
    EXPECT_EQ(ShownSlots(), 0);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace game
