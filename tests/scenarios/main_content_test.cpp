/*
 * Plays through the main game's two scenes, the menu at index 0 and the game at index 1, by
 * tapping buttons and reading back labels and the preference store. SetUp installs the content but
 * loads no scene, so a test can put values in the store before Load and see the scene start from
 * them. A tap that changes scene is followed by a few frames before the new scene is checked.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/data/content_error.h"
#include "engine/data/game_file.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "game/common/game_manager.h"
#include "game/progress/gold_lerp.h"
#include "game/common/score_handler.h"
#include "tests/support/scene_fixture.h"

namespace islet::scenarios {
namespace {

// The main game's real content, loaded in process and driven frame by frame.
class MainContentTest : public islet::testing::SceneFixture {
protected:
    // Kept beside the installed game so that a test can check the number of scenes.
    std::shared_ptr<const GameInfo> game;

    void SetUp() override {
        ContentErrors errors;
        auto info = ReadGame(std::filesystem::path(ISLET_SOURCE_DIR) / "content/main", errors);
        ASSERT_TRUE(info) << errors.Format();
        game = std::make_shared<const GameInfo>(*info);
        InstallGame(scene, game);
    }

    void Load(int index) {
        // A fatal assertion leaves only this helper; the calling test carries on after a failed
        // load.
        ASSERT_TRUE(scene.LoadSceneNow(index)) << (Errors().empty() ? "" : Errors().front());
    }

    void Tap(const std::string& path) {
        SceneObject* object = scene.FindByPath(path);
        ASSERT_NE(object, nullptr) << path;
        Button* button = object->GetComponent<Button>();
        ASSERT_NE(button, nullptr) << path;
        // Calls the button's handler directly, with no pointer position or hit test, so a tap does
        // not depend on the layout.
        button->OnTap();
    }

    std::string Text(const std::string& path) {
        SceneObject* object = scene.FindByPath(path);
        TextLabel* label = object ? object->GetComponent<TextLabel>() : nullptr;
        // A missing label yields a text naming the path, so the comparison in the test fails with
        // the path in its message instead of on a null pointer.
        return label ? label->text : "<no label at " + path + ">";
    }
};

TEST_F(MainContentTest, EveryScenesLoads) {
    // Fixes the count that the loop below relies on; a third scene has to be added to both.
    ASSERT_EQ(game->scenes.size(), 2u);
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        Load(index);
        Frames(3);
        EXPECT_TRUE(Errors().empty()) << Errors().front();
    }
}

TEST_F(MainContentTest, NewGameFromTheMenuReachesTheGameSceneWithNoGold) {
    // Stored progress is what makes the menu ask first. The first tap must leave the score at 40
    // and the scene at 0; only the confirm button moves on to scene 1.
    Prefs::Of(scene).SetInt("Score", 40);
    Prefs::Of(scene).SetInt("JarUnlocked", 1);
    Load(0);
    Frame();
    Tap("/Canvas/NewGameButton");
    Frames(2);
    EXPECT_EQ(scene.buildIndex(), 0) << "a stored game is not deleted without asking";
    ASSERT_TRUE(scene.FindByPath("/Canvas/ConfirmPanel"));
    EXPECT_TRUE(scene.FindByPath("/Canvas/ConfirmPanel")->activeSelf());
    EXPECT_EQ(Prefs::Of(scene).GetInt("Score"), 40);
    Tap("/Canvas/ConfirmPanel/ConfirmButton");
    Frames(2);
    EXPECT_EQ(scene.buildIndex(), 1);
    EXPECT_EQ(Text("/Hud/GoldCounter/Text"), "0");
    EXPECT_EQ(Text("/Hud/JarCounter/Text"), "0/4") << "an empty jar of the scene's capacity";
    // The store is empty two frames into the new game: both old keys are gone and the start has
    // written nothing of its own.
    EXPECT_TRUE(Prefs::Of(scene).Entries().empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(MainContentTest, ContinueShowsTheStoredGold) {
    Load(0);
    Frame();
    // Nothing is stored yet, so there is no game to continue.
    EXPECT_FALSE(scene.FindByPath("/Canvas/ContinueButton")->GetComponent<Button>()->interactable);

    Prefs::Of(scene).SetInt("Score", 123);
    // The menu is loaded again so that it starts with the score in the store, and the button is
    // looked up anew after the load.
    Load(0);
    Frame();
    Button* resume = scene.FindByPath("/Canvas/ContinueButton")->GetComponent<Button>();
    EXPECT_TRUE(resume->interactable);
    Tap("/Canvas/ContinueButton");
    Frames(2);
    EXPECT_EQ(scene.buildIndex(), 1);
    EXPECT_EQ(Text("/Hud/GoldCounter/Text"), "123");

    game::GameManager* hub = scene.FindByPath("/GameManager")->GetComponent<game::GameManager>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(game::GameManager::Instance.get(), hub);
    EXPECT_EQ(hub->enemySpawnCount, 4);
    // The operation adds 500, from 123 to 623. No frame runs before the checks, so label and store
    // must both change within the call.
    InvokeOperation(*hub, "AddGoldDebug", OpArg{});
    EXPECT_EQ(Text("/Hud/GoldCounter/Text"), "623");
    EXPECT_EQ(Prefs::Of(scene).GetInt("Score"), 623);
}

TEST_F(MainContentTest, CoinsFlyToTheGoldCounterAndRemoveThemselves) {
    Load(1);
    Frame();
    game::GameManager* hub = game::GameManager::Instance.get();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->GoldLerp);
    SceneObject* hud = scene.FindByPath("/Hud");
    // Counts only direct children of the HUD named "Coin", which is where the flying coins are
    // put.
    auto coins = [&] {
        int n = 0;
        for (Transform* child : hud->transform().children()) n += child->object().name == "Coin" ? 1 : 0;
        return n;
    };
    SceneObject* sign = scene.CreateObject("Sign");
    hub->GoldLerp->StartCoinAnim(sign->transform());
    // At 0.55 s every coin must be out and none may have landed yet; 1.2 s later, 1.75 s after the
    // start, all must be gone. Changing the animation's timing can break either check.
    RunFor(0.55);
    EXPECT_EQ(coins(), hub->GoldLerp->goldAmmount);
    RunFor(1.2);
    EXPECT_EQ(coins(), 0) << "each coin removes itself after its flight";
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace islet::scenarios
