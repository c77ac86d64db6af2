#pragma once
// The main game's real content (content/main) installed in a scene fixture,
// for tests that drive its scenes frame by frame in process. Header only: the
// content folder is found through the test program's ISLET_SOURCE_DIR.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/data/content_error.h"
#include "engine/data/game_file.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {

class MainGameFixture : public SceneFixture {
protected:
    // The game scene's build index.
    static constexpr int kGameScene = 1;

    // The main game, read once per test program.
    static std::shared_ptr<const GameInfo> Game() {
        static const std::shared_ptr<const GameInfo> game = [] {
            ContentErrors errors;
            auto info = ReadGame(std::filesystem::path(ISLET_SOURCE_DIR) / "content/main", errors);
            EXPECT_TRUE(info) << errors.Format();
            return info ? std::make_shared<const GameInfo>(*info) : nullptr;
        }();
        return game;
    }

    void SetUp() override {
        ASSERT_TRUE(Game());
        InstallGame(scene, Game());
    }

    // Loads a scene of the game now; the test fails when it does not load.
    void Load(int buildIndex) {
        ASSERT_TRUE(scene.LoadSceneNow(buildIndex)) << (Errors().empty() ? "" : Errors().front());
    }

    SceneObject* Object(const std::string& path) const { return scene.FindByPath(path); }
    // The first component of type T on the object at path, or nullptr.
    template <class T>
    T* Get(const std::string& path) const {
        SceneObject* object = Object(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    bool Active(const std::string& path) const {
        SceneObject* object = Object(path);
        return object && object->activeInHierarchy();
    }
    // Taps the button at path, as a finger on the screen would.
    void Tap(const std::string& path) {
        Button* button = Get<Button>(path);
        ASSERT_NE(button, nullptr) << path;
        // As the window and input scripts tap: every component of the button's object hears it.
        TapObject(button->object());
    }
    // The text of the screen or world label at path.
    std::string Text(const std::string& path) const {
        if (auto* label = Get<TextLabel>(path)) return label->text;
        if (auto* label = Get<WorldText>(path)) return label->text;
        return "<no label at " + path + ">";
    }
};

}  // namespace islet::testing
