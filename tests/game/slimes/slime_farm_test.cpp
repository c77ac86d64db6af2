/*
 * Drives a single farm through its collision, trigger and night callbacks and compares the farm
 * with the jar, the ledger and the stored count. A bump moves slimes from the jar into the pen and
 * the waiting gold to the player. Two clocks matter: gold comes in steps of 5 s counted from the
 * frame in SetUp, and a slime loaded into the pen is counted at once but stays switched off until
 * it is placed 0.1 s later.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/colliders.h"
#include "engine/prefs/prefs.h"
#include "engine/present/renderer.h"
#include "engine/ui/text_label.h"
#include "game/common/game_manager.h"
#include "game/common/score_handler.h"
#include "game/defence/day_night_cycle.h"
#include "game/player/slime_pick_up_handler.h"
#include "game/slimes/companion_ai.h"
#include "game/slimes/slime_farm_handler.h"
#include "game/slimes/slime_farm_load.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::Material;
using islet::Prefs;
using islet::SceneObject;
using islet::Vec3;

class SlimeFarmTest : public islet::testing::SceneFixture {
protected:
    ScoreHandler* ledger = nullptr;
    SlimePickUpHandler* jar = nullptr;
    SlimeFarmHandler* farm = nullptr;
    SceneObject* sign = nullptr;
    islet::BoxCollider* playerCollider = nullptr;
    testing::Palette Color;

    void SetUp() override {
        scene.SetLayers({"Default", "Walkable", "Obstacle"});
        ledger = testing::AddLedger(scene);
        // Far from the farm, so no real contact interferes; Bump() hands this collider to the
        // farm's callback instead.
        playerCollider = testing::AddPlayerBody(scene, {100, 0, 100});
        jar = playerCollider->object().AddComponent<SlimePickUpHandler>();
        // More than the pen's capacity of 4, so a test can bring more slimes than the farm is able
        // to take.
        jar->slimeCapacity = 10;
        testing::AddHub(scene)->SlimePickupHandler = jar;

        farm = testing::AddFarm(scene, 3, true).handler;
        // Low enough for three slimes to reach it at the fourth step.
        farm->maxGold = 10;
        farm->slimeParent = scene.CreateObject("Pen");
        sign = scene.CreateObject("Sign", &farm->transform());
        sign->SetActive(false);
        farm->goldBackground = sign;
        farm->goldText = scene.CreateObject("GoldText")->AddComponent<islet::WorldText>();
        Frame();
    }

    // Keeps the material list, the jar's count and the ledger in step, as they describe the same
    // slimes. Names run from c1 for the oldest to the highest number for the newest.
    void FillJar(int count) {
        for (int i = 0; i < count; ++i) {
            jar->slimeMaterials.emplace_back(Color("c" + std::to_string(i + 1)));
            ++jar->slimeCount;
            ledger->AddSlimes(1);
        }
    }
    void Bump() { farm->OnCollisionBegin(islet::Collision(*playerCollider, Vec3(0), Vec3(0, 1, 0))); }
    // The second child carries the coloured renderer, so a change in the order of the farm slime's
    // children breaks this lookup.
    std::string ColorOf(const islet::Ref<SceneObject>& slime) {
        auto* renderer = slime->transform().GetChild(1)->object().GetComponent<islet::Renderer>();
        return renderer->material ? renderer->material->name : "(none)";
    }
    int Stored() { return Prefs::Of(scene).GetInt("SlimesInFarm3"); }
};

// Two slimes in a pen for four leave two places. Of c1 to c5 the newest go first, c5 and then c4,
// and three stay in the jar.
TEST_F(SlimeFarmTest, BumpMovesTheNewestSlimesThatFitAndKeepsTheRest) {
    farm->LoadSlimeInFarm(0);
    farm->LoadSlimeInFarm(0);
    FillJar(5);
    Bump();
    EXPECT_EQ(farm->slimeInBarnCount, 4);
    EXPECT_EQ(jar->slimeCount, 3);
    EXPECT_EQ(ledger->slimesInJar, 3);
    EXPECT_EQ(farm->capacityText->text, "4/4");
    EXPECT_EQ(Stored(), 4);
    ASSERT_EQ(farm->slimesInBarn.size(), 4u);
    EXPECT_EQ(ColorOf(farm->slimesInBarn[2]), "c5");
    EXPECT_EQ(ColorOf(farm->slimesInBarn[3]), "c4");
}

TEST_F(SlimeFarmTest, EarnsOneGoldPerSlimeEveryFiveSecondsUpToTheLimit) {
    for (int i = 0; i < 3; ++i) farm->LoadSlimeInFarm(0);
    // Seconds since the earning loop began (on the farm's first frame, in SetUp), on both sides of each
    // step: a period a little shorter or longer than 5 s shows on one side or the other.
    const double started = scene.time.time;
    struct Sample {
        double at;
        int gold;
    } samples[] = {{4.9, 0}, {5.1, 3}, {9.9, 3}, {10.1, 6}, {14.9, 6}, {15.1, 9}, {19.9, 9}, {20.1, 10}, {25.1, 10}};
    // Three slimes give 3, 6 and 9 gold; the fourth step would make 12 but stops at the limit of
    // 10, and the fifth adds nothing.
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.at);
        // Runs only the time left until the sample, measured from the start, so rounding in one
        // stretch does not add up over the following ones.
        RunFor(started + sample.at - scene.time.time, 0.05f);
        EXPECT_EQ(farm->earnedGold, sample.gold);
        EXPECT_EQ(farm->goldText->text, sample.gold > 0 ? std::to_string(sample.gold) : "");
        EXPECT_EQ(sign->activeSelf(), sample.gold > 0) << "the sign shows from the first earning step";
    }
}

TEST_F(SlimeFarmTest, BumpWithEmptyJarOnlyCollects) {
    farm->LoadSlimeInFarm(0);
    RunFor(5.0, 0.05f);
    ASSERT_EQ(farm->earnedGold, 1);
    Bump();
    EXPECT_EQ(ledger->ownedGold, 1);
    EXPECT_EQ(Prefs::Of(scene).GetInt("Score"), 1);
    EXPECT_EQ(farm->earnedGold, 0);
    // After a payout the label reads 0, whereas before the first earning step it is empty. The
    // hidden sign is what tells the player that nothing is waiting.
    EXPECT_EQ(farm->goldText->text, "0");
    EXPECT_FALSE(sign->activeSelf());
    EXPECT_EQ(farm->slimeInBarnCount, 1);
}

// Four slimes earn 4 gold in one step. The payout must not depend on a slime being unloaded in the
// same bump.
TEST_F(SlimeFarmTest, FullFarmUnloadsNothingButStillPaysOut) {
    for (int i = 0; i < 4; ++i) farm->LoadSlimeInFarm(0);
    RunFor(5.0, 0.05f);
    FillJar(10);
    Bump();
    EXPECT_EQ(jar->slimeCount, 10);
    EXPECT_EQ(ledger->ownedGold, 4);
}

TEST_F(SlimeFarmTest, NightTakesTheOldestSlimeAndWithTheLastOneTheWaitingGold) {
    farm->LoadSlimeInFarm(0);
    RunFor(5.0, 0.05f);
    islet::Ref<SceneObject> only = farm->slimesInBarn.front();
    DayNightCycle::OnNightHappened.Raise();
    Frame();
    EXPECT_FALSE(only);
    EXPECT_EQ(farm->slimeInBarnCount, 0);
    EXPECT_EQ(farm->earnedGold, 0);
    EXPECT_FALSE(sign->activeSelf());
    // The gold still waiting is lost with the last slime, not paid out.
    EXPECT_EQ(ledger->ownedGold, 0);

    // Plants a wrong number, because the stored count is expected to be 0 already and a missing
    // write would go unnoticed.
    Prefs::Of(scene).SetInt("SlimesInFarm3", 7);
    DayNightCycle::OnNightHappened.Raise();
    EXPECT_EQ(Stored(), 0) << "an empty pen still writes its count";
}

TEST_F(SlimeFarmTest, SlimesArePlacedInsideThePenAtTheirHeight) {
    for (int i = 0; i < 4; ++i) farm->LoadSlimeInFarm(0);
    islet::Bounds pen = farm->col->WorldBounds();
    Frame(0.05f);
    EXPECT_FALSE(farm->slimesInBarn[0]->activeSelf()) << "placement waits 0.1 s";
    RunFor(0.1, 0.05f);
    for (auto& slime : farm->slimesInBarn) {
        Vec3 p = slime->transform().position();
        EXPECT_TRUE(slime->activeSelf());
        EXPECT_FLOAT_EQ(p.y, 0.7f);
        // Slimes keep 0.8 units from the pen's edges; the extra 1e-4 only allows for float
        // rounding.
        EXPECT_GE(p.x, pen.min().x + 0.8f - 1e-4f);
        EXPECT_LE(p.x, pen.max().x - 0.8f + 1e-4f);
        EXPECT_GE(p.z, pen.min().z + 0.8f - 1e-4f);
        EXPECT_LE(p.z, pen.max().z - 0.8f + 1e-4f);
    }
}

TEST_F(SlimeFarmTest, PenWithoutFreeRoomGivesTheSlimeUpWithOneWarning) {
    SceneObject* rock = scene.CreateObject("Rock");
    rock->layer = scene.LayerIndex("Obstacle");
    // Covers the pen completely, so no place that is tried can be free.
    rock->AddComponent<islet::BoxCollider>()->size = {20, 4, 20};
    Frame();
    farm->LoadSlimeInFarm(0);
    RunFor(0.2, 0.05f);
    EXPECT_EQ(Warnings().size(), 1u);
    EXPECT_TRUE(farm->slimesInBarn.empty());
    // The slime was counted when it was loaded, so giving it up has to take the count, the label
    // and the object back again.
    EXPECT_EQ(farm->slimeInBarnCount, 0);
    EXPECT_EQ(farm->capacityText->text, "0/4");
    EXPECT_EQ(scene.FindByPath("/Pen")->transform().childCount(), 0);
}

// One upgrade adds 2 places and 25 gold to the limit: 6 becomes 8 and 10 becomes 35.
TEST_F(SlimeFarmTest, UpgradeRaisesCapacityAndLimitAndStoresTheCapacity) {
    farm->slimeCapacity = 6;
    farm->LoadSlimeInFarm(0);
    farm->Upgrade();
    EXPECT_EQ(farm->slimeCapacity, 8);
    EXPECT_EQ(farm->maxGold, 35);
    EXPECT_EQ(Prefs::Of(scene).GetInt("SlimeCapacity"), 8);
    EXPECT_EQ(farm->capacityText->text, "1/8");
}

TEST_F(SlimeFarmTest, CompanionDropStoresTheCountAndFreesTheCompanion) {
    SceneObject* buddy = scene.CreateObject("Companion");
    auto* companion = buddy->AddComponent<CompanionAI>();
    auto* collider = buddy->AddComponent<islet::SphereCollider>();
    GameManager::Instance->companion = companion;
    companion->slimeMat = Color("carried");
    companion->isHoldingSlime = true;
    companion->holdingSlime = scene.CreateObject("Held");
    farm->OnTriggerStay(*collider);
    EXPECT_EQ(farm->slimeInBarnCount, 1);
    EXPECT_EQ(Stored(), 1);
    EXPECT_FALSE(companion->isHoldingSlime);
    EXPECT_EQ(ColorOf(farm->slimesInBarn[0]), "carried");
    // The stay callback can come again while the companion stands in the volume, so a second call
    // must not add a second slime.
    farm->OnTriggerStay(*collider);
    EXPECT_EQ(farm->slimeInBarnCount, 1) << "a companion without a slime drops nothing";
}

}  // namespace
}  // namespace game
