#include "apps/islet/window/input_bridge.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/input/input.h"

namespace islet::window {
namespace {

TEST(KeyName, NamesTheKeysTheGameReads) {
    struct Case {
        int key;
        const char* name;
    } cases[] = {{SDLK_LEFT, "Left"}, {SDLK_RIGHT, "Right"}, {SDLK_UP, "Up"},       {SDLK_DOWN, "Down"},
                 {SDLK_a, "A"},       {SDLK_b, "B"},         {SDLK_SPACE, "Space"}, {SDLK_ESCAPE, "Escape"},
                 {SDLK_F1, "F1"},     {SDLK_z, "Z"},         {SDLK_7, "7"},         {SDLK_F12, "F12"},
                 {SDLK_CAPSLOCK, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyName(c.key), c.name);
    }
}

// Scripts are checked against the input state's key names; every key the window names must be one.
TEST(KeyName, EveryNameTheWindowGivesIsOneScriptsMayUse) {
    std::vector<int> keys;
    for (int ascii = 0; ascii < 128; ++ascii) keys.push_back(ascii);
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
        keys.push_back(SDL_SCANCODE_TO_KEYCODE(static_cast<SDL_Scancode>(scancode)));
    int named = 0;
    for (int key : keys) {
        std::string name = KeyName(key);
        if (name.empty()) continue;
        ++named;
        EXPECT_TRUE(IsKeyName(name)) << name;
    }
    EXPECT_GE(named, 26 + 10 + 12 + 11);
}

TEST(WindowPoint, ClicksInEnginePixelsLandWhereThePointerReadsThem) {
    struct Case {
        float scaleX, scaleY;
        int drawableHeight;
        Vec2 pixels;
    } cases[] = {
        {1, 1, 960, {270, 432}},
        {1, 1, 960, {0, 0}},      // the bottom left is the window's last row
        {1, 1, 960, {539, 959}},  // the top right is its first
        {2, 2, 1920, {540, 864}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixels.x) + "," + std::to_string(c.pixels.y) + " at scale " +
                     std::to_string(c.scaleX));
        Vec2 point = ToWindowPoint(c.pixels, c.scaleX, c.scaleY, c.drawableHeight);
        EXPECT_EQ(ToEnginePixels(point.x, point.y, c.scaleX, c.scaleY, c.drawableHeight), c.pixels);
    }
    EXPECT_EQ(ToWindowPoint({0, 0}, 1, 1, 960), Vec2(0, 959));
}

class InputBridgeTest : public ::testing::Test {
protected:
    Scene scene;
    Input& input = Input::Of(scene);
    InputBridge bridge;
    WindowRequests requests;

    void SetUp() override { bridge.SetSurface(200, 100, 1, 1); }

    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        bridge.Handle(e, false, input, requests);
    }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        bridge.Handle(e, false, input, requests);
    }
    void Frame() {
        bridge.Flush(input);
        scene.RunFrame(1.0f / 60.0f);
    }
};

TEST_F(InputBridgeTest, PointerIsInPixelsFromTheBottomLeft) {
    Mouse(SDL_MOUSEMOTION, 20, 0);
    Frame();
    EXPECT_EQ(input.pointerPosition(), Vec2(20, 99));
    Mouse(SDL_MOUSEMOTION, 0, 99);
    Frame();
    EXPECT_EQ(input.pointerPosition(), Vec2(0, 0));
    EXPECT_EQ(input.screenWidth(), 200);
    EXPECT_EQ(input.screenHeight(), 100);
    EXPECT_EQ(ToEnginePixels(10, 10, 2, 2, 100), Vec2(20, 79));
}

TEST_F(InputBridgeTest, AClickWithinOneFrameStillPressesForAFrame) {
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 40);
    Mouse(SDL_MOUSEBUTTONUP, 50, 40);
    Frame();
    EXPECT_TRUE(input.pointerPressedThisFrame());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), Vec2(50, 59));
    Frame();
    EXPECT_TRUE(input.pointerReleasedThisFrame());
    EXPECT_FALSE(input.pointerHeld());
    Frame();
    EXPECT_FALSE(input.pointerReleasedThisFrame());
}

TEST_F(InputBridgeTest, ReleaseAndPressWithinOneFrameStillGiveANewPress) {
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 40);
    Frame();
    EXPECT_TRUE(input.pointerPressedThisFrame());
    Mouse(SDL_MOUSEBUTTONUP, 50, 40);
    Mouse(SDL_MOUSEBUTTONDOWN, 60, 40);
    Frame();
    EXPECT_TRUE(input.pointerReleasedThisFrame());
    Frame();
    EXPECT_TRUE(input.pointerPressedThisFrame());
    EXPECT_EQ(input.pointerPosition(), Vec2(60, 59));
}

TEST_F(InputBridgeTest, APressUnderAnOverlayDoesNotReachTheGame) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    bridge.Handle(e, true, input, requests);
    Frame();
    EXPECT_FALSE(input.pointerHeld());
}

TEST_F(InputBridgeTest, KeysReachTheGameAndEscapeAndF1ReachTheWindow) {
    Key(SDL_KEYDOWN, SDLK_LEFT);
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(input.GetKeyDown("Left"));
    EXPECT_EQ(input.GetAxis("Horizontal"), -1);
    EXPECT_TRUE(input.GetKeyDown("Escape"));
    EXPECT_TRUE(requests.togglePause);
    EXPECT_FALSE(requests.toggleDebug);
    Key(SDL_KEYDOWN, SDLK_F1);
    EXPECT_TRUE(requests.toggleDebug);

    // A held key's repeats are not new presses.
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.keysym.sym = SDLK_LEFT;
    repeat.key.repeat = 1;
    bridge.Handle(repeat, false, input, requests);
    Frame();
    EXPECT_FALSE(input.GetKeyDown("Left"));
    EXPECT_TRUE(input.GetKey("Left"));
    Key(SDL_KEYUP, SDLK_LEFT);
    Frame();
    EXPECT_TRUE(input.GetKeyUp("Left"));
    EXPECT_EQ(input.GetAxis("Horizontal"), 0);
}

TEST_F(InputBridgeTest, TouchesBeginMoveEndAndThenVanish) {
    auto finger = [&](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 7;
        e.tfinger.x = x;
        e.tfinger.y = y;
        bridge.Handle(e, false, input, requests);
    };
    finger(SDL_FINGERDOWN, 0.5f, 0.25f);
    Frame();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, Touch::Phase::Began);
    EXPECT_EQ(input.touches()[0].position, Vec2(100, 75));
    Frame();
    EXPECT_EQ(input.touches()[0].phase, Touch::Phase::Stationary);
    finger(SDL_FINGERMOTION, 0.25f, 0.5f);
    Frame();
    EXPECT_EQ(input.touches()[0].phase, Touch::Phase::Moved);
    finger(SDL_FINGERUP, 0.25f, 0.5f);
    Frame();
    EXPECT_EQ(input.touches()[0].phase, Touch::Phase::Ended);
    Frame();
    EXPECT_TRUE(input.touches().empty());
}

TEST_F(InputBridgeTest, LosingFocusOrGoingToTheBackgroundPausesAndNothingElseDoes) {
    struct Case {
        Uint32 type;
        Uint8 windowEvent;
        bool pauses;
    } cases[] = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_APP_WILLENTERBACKGROUND, 0, true},
        {SDL_APP_DIDENTERBACKGROUND, 0, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {SDL_APP_DIDENTERFOREGROUND, 0, false},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESIZED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.windowEvent));
        WindowRequests r;
        SDL_Event e{};
        e.type = c.type;
        e.window.event = c.windowEvent;
        bridge.Handle(e, false, input, r);
        EXPECT_EQ(r.pause, c.pauses);
        EXPECT_FALSE(r.togglePause) << "a pause, never a toggle that would resume a paused game";
    }
}

}  // namespace
}  // namespace islet::window
