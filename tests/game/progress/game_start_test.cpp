/*
 * Covers how a game begins: the start-up loader and the menu that lead to the game scene, then the
 * restoring of gold and the walkable mesh inside it. Scene loads are replaced by a recorder of
 * scene indices, so the menu tests can tell when a load happened and which scene it asked for. The
 * save manager tests fill the store first, then build the scene and run frames, since the
 * restoring happens in the first frame.
 */
#include <gtest/gtest.h>

#include "engine/nav/walkable_surface_builder.h"
#include "engine/prefs/prefs.h"
#include "game/common/game_manager.h"
#include "game/common/score_handler.h"
#include "game/hub/save_manager.h"
#include "game/progress/load_scene.h"
#include "game/progress/menu_manager.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using islet::Prefs;

class GameStartTest : public islet::testing::SceneFixture {
protected:
    std::vector<int> loads;

    void SetUp() override {
        // Records the index and reports success without loading anything.
        scene.SetSceneLoader(
            [this](islet::Scene&, int index) {
                loads.push_back(index);
                return true;
            },
            2);
    }
};

TEST_F(GameStartTest, StartUpLoaderLoadsTheGameSceneAtTheEndOfItsFirstFrame) {
    scene.CreateObject("Boot")->AddComponent<LoadScene>();
    EXPECT_TRUE(loads.empty());
    Frame();
    EXPECT_EQ(loads, std::vector<int>{1});
}

TEST_F(GameStartTest, NewGameEmptiesTheStoreAndLoadsTheGameScene) {
    auto& prefs = Prefs::Of(scene);
    prefs.SetInt("Score", 123);
    prefs.SetFloat("VacuumSpeed", 0.5f);
    prefs.SetInt("MapTile12", 12);
    MenuManager* menu = scene.CreateObject("Menu")->AddComponent<MenuManager>();
    Frame();
    menu->NewGame();
    EXPECT_TRUE(prefs.Entries().empty());
    EXPECT_TRUE(loads.empty()) << "the load takes effect at the end of the frame";
    Frame();
    EXPECT_EQ(loads, std::vector<int>{1});
}

TEST_F(GameStartTest, ContinueLoadsTheGameSceneAndKeepsTheStore) {
    auto& prefs = Prefs::Of(scene);
    // A gold amount of zero is still a stored key, so the check after continuing asks for the key,
    // not the value.
    prefs.SetInt("Score", 0);
    MenuManager* menu = scene.CreateObject("Menu")->AddComponent<MenuManager>();
    Frame();
    menu->LoadGame();
    Frame();
    EXPECT_EQ(loads, std::vector<int>{1});
    EXPECT_TRUE(prefs.HasKey("Score"));
}

TEST_F(GameStartTest, NewGameOverAStoredGameAsksFirstAndCancelKeepsIt) {
    auto& prefs = Prefs::Of(scene);
    auto makeMenu = [&] {
        MenuManager* menu = scene.CreateObject("Menu")->AddComponent<MenuManager>();
        menu->confirmPanel = scene.CreateObject("Confirm");
        menu->confirmPanel->SetActive(false);
        return menu;
    };
    // A stored tile without gold is still a game a new one would delete.
    prefs.SetInt("MapTile12", 12);
    MenuManager* menu = makeMenu();
    Frame();
    // Asking must change nothing by itself: the panel opens, while the store and the recorded
    // loads stay as they were until the answer.
    menu->RequestNewGame();
    Frame();
    EXPECT_TRUE(menu->confirmPanel->activeSelf());
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(prefs.HasKey("MapTile12"));

    menu->CancelNewGame();
    Frame();
    EXPECT_FALSE(menu->confirmPanel->activeSelf());
    EXPECT_TRUE(prefs.HasKey("MapTile12"));
    EXPECT_TRUE(loads.empty());

    menu->RequestNewGame();
    menu->NewGame();  // the question's yes
    Frame();
    EXPECT_TRUE(prefs.Entries().empty());
    EXPECT_EQ(loads, std::vector<int>{1});

    // Nothing stored: nothing to lose, so no question.
    loads.clear();
    menu = makeMenu();
    Frame();
    // With an empty store the request goes straight to the load, and the panel stays closed.
    menu->RequestNewGame();
    EXPECT_FALSE(menu->confirmPanel->activeSelf());
    Frame();
    EXPECT_EQ(loads, std::vector<int>{1});
}

class SaveManagerTest : public islet::testing::SceneFixture {
protected:
    ScoreHandler* ledger = nullptr;
    SaveManager* save = nullptr;

    // Called by each test instead of SetUp, because the store and the reset switch must be in
    // place before the save manager's first frame.
    void Build(bool resetStats) {
        scene.SetLayers({"Default", "Walkable"});
        ledger = testing::AddLedger(scene);
        ledger->ownedGold = 7;  // the scene's value
        save = scene.CreateObject("SaveManager")->AddComponent<SaveManager>();
        save->resetStats = resetStats;
    }
};

TEST_F(SaveManagerTest, FirstFrameRestoresTheStoredGold) {
    Prefs::Of(scene).SetInt("Score", 123);
    Build(false);
    EXPECT_EQ(ledger->ownedGold, 7);
    Frame();
    EXPECT_EQ(ledger->ownedGold, 123);
    EXPECT_EQ(Prefs::Of(scene).GetInt("Score"), 123);
}

// A missing key is not read as zero gold: the scene's 7 stays, and the restore does not write it
// back.
TEST_F(SaveManagerTest, WithoutStoredGoldTheLedgerKeepsItsAmountAndNothingIsWritten) {
    Build(false);
    Frame();
    EXPECT_EQ(ledger->ownedGold, 7);
    EXPECT_FALSE(Prefs::Of(scene).HasKey("Score"));
}

TEST_F(SaveManagerTest, ResetSwitchEmptiesTheStoreAndRestoresNothing) {
    auto& prefs = Prefs::Of(scene);
    prefs.SetInt("Score", 123);
    prefs.SetInt("JarUnlocked", 2);
    prefs.SetInt("EnemySpawnCount", 6);
    Build(true);
    Frame();
    EXPECT_EQ(ledger->ownedGold, 7);
    EXPECT_TRUE(prefs.Entries().empty());
    // The reset also leaves the ledger at the scene's 7, so adding 3 stores 10 and not 126.
    ledger->AddGold(3);
    EXPECT_EQ(prefs.GetInt("Score"), 10) << "later changes are written as usual";
}

TEST_F(SaveManagerTest, GoldComesBackAtOnceAndTheWalkableMeshIsRebuiltAfterAFifthOfASecond) {
    Prefs::Of(scene).SetInt("Score", 55);
    Build(false);
    GameManager* hub = scene.CreateObject("GameManager")->AddComponent<GameManager>();
    hub->WalkableSurface = scene.CreateObject("Walkable")->AddComponent<islet::WalkableSurfaceBuilder>();
    const float dt = 0.05f;
    Frame(dt);
    EXPECT_EQ(ledger->ownedGold, 55);
    // Timing starts after the frame that restores the gold, as the rebuild's delay runs from
    // there.
    double start = scene.time.time;
    // Stays -1 if no rebuild comes within half a second, which fails the check at the end.
    double rebuiltAfter = -1;
    while (scene.time.time - start < 0.5 && rebuiltAfter < 0) {
        Frame(dt);
        // A build that failed with an error counts as well as one that succeeded, since only the
        // moment it ran matters here.
        if (hub->WalkableSurface->lastBuild().ok || !hub->WalkableSurface->lastBuild().error.empty())
            rebuiltAfter = scene.time.time - start;
    }
    EXPECT_NEAR(rebuiltAfter, 0.2, dt + 1e-6);
}

TEST_F(SaveManagerTest, ResetSwitchSkipsTheRebuild) {
    Build(true);
    GameManager* hub = scene.CreateObject("GameManager")->AddComponent<GameManager>();
    hub->WalkableSurface = scene.CreateObject("Walkable")->AddComponent<islet::WalkableSurfaceBuilder>();
    RunFor(0.5, 0.05f);
    // Neither a success nor an error means that no build was even tried, though 0.5 s is well past
    // the usual 0.2 s delay.
    EXPECT_FALSE(hub->WalkableSurface->lastBuild().ok);
    EXPECT_TRUE(hub->WalkableSurface->lastBuild().error.empty());
}

}  // namespace
}  // namespace game
