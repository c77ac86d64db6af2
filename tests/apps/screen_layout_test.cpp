// Where the main game's display and labels land on the screen, read from the
// rectangles the window draws with (no pixels): at phone and tablet sizes in
// both orientations, in the opening view, once the free farm is bought, and
// with five tiles owned.

#include "apps/islet/window/screen_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "apps/islet/window/scene_painter.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/present/renderer.h"
#include "engine/ui/text_label.h"
#include "game/common/game_manager.h"
#include "game/defence/day_night_cycle.h"
#include "tests/support/main_game_fixture.h"

namespace islet::window {
namespace {

struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{540, 960}, {1280, 720}, {720, 1280}, {1536, 2048}, {2048, 1536}};

std::string Describe(const ScreenRect& r) {
    return "[" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) + "]";
}

class ScreenLayoutTest : public testing::MainGameFixture {
protected:
    ScenePainter painter;
    DrawList list;
    HudItems items;
    ScreenLayout layout;

    // A font of fixed-width glyphs a little wider than the window's.
    static float Measure(float size, std::string_view line) { return 0.62f * size * static_cast<float>(line.size()); }

    void Lay(const Size& size) {
        Input::Of(scene).SetScreenSize(size.width, size.height);
        Frame();
        CameraView camera = ScenePainter::Camera(scene, size.width, size.height);
        painter.Paint(scene, camera, list, items);
        layout.Build(items, camera, &Measure);
    }

    // Every shown label clear of the display's pieces and of each other, whole on the screen; the pieces on it.
    void ExpectReadable(const Size& size, int atLeastShown) {
        int shown = 0;
        const ScreenRect screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
        for (const HudPiece& piece : layout.pieces) {
            // A coin of the coin flight sets off from where its gold was earned, on the screen or off it.
            if (piece.object->name == "Coin") continue;
            SCOPED_TRACE(piece.object->Path() + " " + Describe(piece.rect));
            EXPECT_GE(piece.rect.x, -0.5f);
            EXPECT_GE(piece.rect.y, -0.5f);
            EXPECT_LE(piece.rect.x + piece.rect.width, screen.width + 0.5f);
            EXPECT_LE(piece.rect.y + piece.rect.height, screen.height + 0.5f);
        }
        const float largest = kMaxLabelShare * static_cast<float>(std::min(size.width, size.height));
        for (std::size_t i = 0; i < layout.labels.size(); ++i) {
            const PlacedLabel& label = layout.labels[i];
            if (!label.shown) continue;
            ++shown;
            SCOPED_TRACE(label.text->object().Path() + " \"" + label.text->text + "\" " + Describe(label.rect));
            EXPECT_GE(label.size, kMinLabelPixels);
            EXPECT_LE(label.size, largest + 0.01f) << "a sign near the camera stays a sign, not a wall";
            // A badge is laid out with its text: the rectangle kept off the display is the whole sign.
            if (label.text->backColor.a > 0) {
                EXPECT_GE(label.rect.width, Measure(label.size, label.text->text) + 2 * label.padX - 0.01f);
                EXPECT_GT(label.padX, 0);
                EXPECT_GT(label.padY, 0);
            }
            EXPECT_GE(label.rect.x, 0);
            EXPECT_GE(label.rect.y, 0);
            EXPECT_LE(label.rect.x + label.rect.width, screen.width);
            EXPECT_LE(label.rect.y + label.rect.height, screen.height);
            for (const HudPiece& piece : layout.pieces)
                EXPECT_FALSE(ScreenLayout::Overlap(label.rect, piece.rect)) << "covers " << piece.object->Path();
            for (std::size_t k = 0; k < layout.labels.size(); ++k) {
                if (k == i || !layout.labels[k].shown) continue;
                EXPECT_FALSE(ScreenLayout::Overlap(label.rect, layout.labels[k].rect))
                    << "overlaps " << layout.labels[k].text->object().Path();
            }
        }
        EXPECT_GE(shown, atLeastShown) << "labels the player needs are left out";
    }
    bool HasPiece(const std::string& path) const {
        for (const HudPiece& piece : layout.pieces)
            if (piece.object->Path() == path) return true;
        return false;
    }
};

TEST_F(ScreenLayoutTest, TheOpeningViewAndTheBoughtFarmKeepLabelsOffTheDisplay) {
    Load(kGameScene);
    RunFor(0.5);
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + ", opening view");
        Lay(size);
        for (const char* piece : {"/Hud/GoldCounter", "/Hud/JarCounter", "/Hud/Joystick", "/Hud/MenuButton"})
            EXPECT_TRUE(HasPiece(piece)) << piece;
        ExpectReadable(size, 0);
    }
    // The free farm: its capacity label and the two price signs it puts on offer.
    Object("/Player")->transform().SetPosition({0, 0.02f, 1.2f});
    RunFor(0.3);
    Tap("/Hud/BuyPanel/BuyButton");
    Object("/Player")->transform().SetPosition({0, 0.02f, -3});
    RunFor(1.0);
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + ", farm bought");
        Lay(size);
        ExpectReadable(size, 2);
    }
}

TEST_F(ScreenLayoutTest, FiveOwnedTilesAndTheirOffersStayReadable) {
    PreferenceStore& prefs = Prefs::Of(scene);
    prefs.SetInt("FirstTurretUnlocked", 1);
    for (int id : {8, 12, 13, 14, 18}) prefs.SetInt("MapTile" + std::to_string(id), id);
    prefs.SetInt("Score", 900);
    Load(kGameScene);
    RunFor(1.0);
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        Lay(size);
        ExpectReadable(size, 1);
    }
}

// A price sign is its label on a badge, nothing in the world stands for it: a disc under the joystick or half
// off the screen is what the layout cannot move.
TEST_F(ScreenLayoutTest, PriceSignsAreBadgesTheLayoutPlaces) {
    Load(kGameScene);
    RunFor(0.5);
    int signs = 0;
    scene.ForEachObject([&](SceneObject& object) {
        if (object.name != "PriceMarker") return;
        for (Transform* child : object.transform().children()) {
            SCOPED_TRACE(child->object().Path());
            EXPECT_EQ(child->object().GetComponentInChildren<MeshRenderer>(true), nullptr);
            if (const WorldText* price = child->object().GetComponent<WorldText>()) {
                EXPECT_GT(price->backColor.a, 0.5f);
                ++signs;
            }
        }
    });
    EXPECT_GT(signs, 10);
}

// Beside the first turret, where the upgrade panel opens over the eastern tiles' signs, by day and then at
// night with the enemies in view; no sign grows past its share of the shorter side.
TEST_F(ScreenLayoutTest, BesideTheTurretByDayAndByNightSignsKeepOffThePanels) {
    PreferenceStore& prefs = Prefs::Of(scene);
    prefs.SetInt("FirstTurretUnlocked", 1);
    prefs.SetInt("MapTile13", 13);
    prefs.SetInt("Turret1", 1);
    prefs.SetInt("SlimeFarm1", 1);
    prefs.SetInt("Score", 40);
    Load(kGameScene);
    RunFor(1.0);
    Object("/Player")->transform().SetPosition({11.2f, 0.02f, 1.6f});
    RunFor(0.5);
    ASSERT_TRUE(Active("/Hud/UpgradePanel/UpgradeButton")) << "the player stands at the turret";
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + ", by day");
        Lay(size);
        EXPECT_TRUE(HasPiece("/Hud/UpgradePanel/UpgradeButton"));
        ExpectReadable(size, 1);
    }
    game::GameManager::Instance->DayNightCycle->SetNight();
    RunFor(6.0);
    Object("/Player")->transform().SetPosition({11.2f, 0.02f, 1.6f});
    RunFor(0.2);
    int enemies = static_cast<int>(scene.FindObjectsWithTag("Enemy").size());
    EXPECT_GT(enemies, 0) << "the night has come with its enemies";
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + ", by night");
        Lay(size);
        ExpectReadable(size, 1);
    }
}

}  // namespace
}  // namespace islet::window
