/*
 * Tests how SDL window events become engine input. The fixture feeds hand-made events to the
 * bridge's Handle, and Frame then flushes them into the input state and runs one scene frame, so a
 * check after Frame sees what game code would see in that frame. Window requests such as pause are
 * filled in by Handle itself and need no frame. The tests cover key names, the flip from top-left
 * window points to bottom-left pixels, presses squeezed into one frame, touch phases, loss of
 * focus and two fingers at once.
 */
#include "apps/islet/window/input_bridge.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"

namespace islet::window {
namespace {

// Caps Lock stands for the keys without a name: they give an empty string.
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
    // Covers the key codes SDL takes from characters as well as those it derives from scancodes,
    // so that no named key is left out.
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
    // The sum is 59. Without a lower bound the test would pass if KeyName named nothing at all.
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
        // A round trip: the window point made from a pixel must read back as exactly that pixel,
        // at scale 1 and at scale 2.
        Vec2 point = ToWindowPoint(c.pixels, c.scaleX, c.scaleY, c.drawableHeight);
        EXPECT_EQ(ToEnginePixels(point.x, point.y, c.scaleX, c.scaleY, c.drawableHeight), c.pixels);
    }
    // The round trip alone would also pass if both functions left out the flip; this pins one
    // direction. Pixel row 0 of 960 is window row 960 - 1 - 0 = 959.
    EXPECT_EQ(ToWindowPoint({0, 0}, 1, 1, 960), Vec2(0, 959));
}

class InputBridgeTest : public ::testing::Test {
protected:
    Scene scene;
    Input& input = Input::Of(scene);
    InputBridge bridge;
    WindowRequests requests;

    // At 200 by 100 and scale 1, a mouse event's y arrives in the game as 99 - y.
    void SetUp() override { bridge.SetSurface(200, 100, 1, 1); }

    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the position goes into the member that belongs to the event's
        // type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        // The false says that no overlay claims the event; APressUnderAnOverlayDoesNotReachTheGame
        // passes true.
        bridge.Handle(e, false, input, requests);
    }
    void Key(Uint32 type, SDL_Keycode key) {
        // The zeroed event leaves repeat at 0, which makes this a fresh press.
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        bridge.Handle(e, false, input, requests);
    }
    void Frame() {
        // Flush goes first, so that the frame run next sees the events handled since the last one.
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
    // Scale 2 turns window point (10, 10) into 20 across and 20 down; from the bottom of 100 rows
    // that is 100 - 1 - 20 = 79.
    EXPECT_EQ(ToEnginePixels(10, 10, 2, 2, 100), Vec2(20, 79));
}

TEST_F(InputBridgeTest, AClickWithinOneFrameStillPressesForAFrame) {
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 40);
    // Both events arrive before a single Frame. The press must show for one whole frame and the
    // release wait for the next, or a quick click would be lost to code that reads input once a
    // frame.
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
    // The button was already held, so the release takes the next frame and the new press the one
    // after. Merged into one frame, they would look like a button that was never let go.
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
    // The same press as in the tests above, except that the overlay claims it.
    bridge.Handle(e, true, input, requests);
    Frame();
    EXPECT_FALSE(input.pointerHeld());
}

TEST_F(InputBridgeTest, KeysReachTheGameAndEscapeAndF1ReachTheWindow) {
    Key(SDL_KEYDOWN, SDLK_LEFT);
    // Escape serves two readers: the game sees the key and the window gets a pause request.
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(input.GetKeyDown("Left"));
    EXPECT_EQ(input.GetAxis("Horizontal"), -1);
    EXPECT_TRUE(input.GetKeyDown("Escape"));
    EXPECT_TRUE(requests.togglePause);
    EXPECT_FALSE(requests.toggleDebug);
    Key(SDL_KEYDOWN, SDLK_F1);
    // No Frame is needed before this check, as Handle sets the request directly.
    EXPECT_TRUE(requests.toggleDebug);

    // A held key's repeats are not new presses.
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.keysym.sym = SDLK_LEFT;
    repeat.key.repeat = 1;
    bridge.Handle(repeat, false, input, requests);
    Frame();
    // The repeat neither counts as a new press nor ends the hold.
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
        // All events share one finger id, so they describe a single touch through its phases.
        e.tfinger.fingerId = 7;
        e.tfinger.x = x;
        e.tfinger.y = y;
        bridge.Handle(e, false, input, requests);
    };
    finger(SDL_FINGERDOWN, 0.5f, 0.25f);
    Frame();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, Touch::Phase::Began);
    // Finger positions are fractions of the surface from the top left: 0.5 of 200 is 100, and 0.25
    // of 100 is 25 down, so 75 up. Unlike the mouse rows, no 1 is subtracted.
    EXPECT_EQ(input.touches()[0].position, Vec2(100, 75));
    Frame();
    // A frame without finger events keeps the touch in the list and only changes its phase.
    EXPECT_EQ(input.touches()[0].phase, Touch::Phase::Stationary);
    finger(SDL_FINGERMOTION, 0.25f, 0.5f);
    Frame();
    EXPECT_EQ(input.touches()[0].phase, Touch::Phase::Moved);
    finger(SDL_FINGERUP, 0.25f, 0.5f);
    Frame();
    EXPECT_EQ(input.touches()[0].phase, Touch::Phase::Ended);
    Frame();
    // The ended touch stays for exactly one frame, so that readers can notice the lift.
    EXPECT_TRUE(input.touches().empty());
}

TEST_F(InputBridgeTest, LosingFocusOrGoingToTheBackgroundPausesAndNothingElseDoes) {
    // away: nothing is drawn until back.
    struct Case {
        // Losing focus pauses but does not count as away, while minimising or going to the
        // background does both. Coming back never lifts the pause: the back rows leave pause false
        // and ask for no toggle.
        Uint32 type;
        Uint8 windowEvent;
        bool pauses, away, back;
    } cases[] = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true, false, false},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true, true, false},
        {SDL_APP_WILLENTERBACKGROUND, 0, true, true, false},
        {SDL_APP_DIDENTERBACKGROUND, 0, true, true, false},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, false, false, false},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false, false, true},
        {SDL_APP_DIDENTERFOREGROUND, 0, false, false, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESIZED, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.windowEvent));
        // Fresh requests for each case, so a flag set by an earlier event cannot satisfy a later
        // check.
        WindowRequests r;
        SDL_Event e{};
        e.type = c.type;
        e.window.event = c.windowEvent;
        bridge.Handle(e, false, input, r);
        EXPECT_EQ(r.pause, c.pauses);
        EXPECT_EQ(r.away, c.away);
        EXPECT_EQ(r.back, c.back);
        EXPECT_FALSE(r.togglePause) << "a pause, never a toggle that would resume a paused game";
    }
}

// The app leaves with a finger on the joystick and the mouse button down; their ends never come.
TEST_F(InputBridgeTest, LettingGoEndsEveryFingerAndTheButton) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.8f;
    bridge.Handle(finger, false, input, requests);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    Frame();
    ASSERT_EQ(input.touches().size(), 1u);
    ASSERT_TRUE(input.pointerHeld());
    // No finger-up or button-up event is sent. The bridge must produce the endings itself, and
    // they show up at the next flush.
    bridge.LetGo();
    Frame();
    // The finger is still listed with phase Ended before it goes, just as after a real lift.
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, Touch::Phase::Ended);
    EXPECT_TRUE(input.pointerReleasedThisFrame());
    Frame();
    EXPECT_TRUE(input.touches().empty());
    EXPECT_FALSE(input.pointerHeld());
}

// A phone held in portrait at the canvas's reference size: one finger steers the joystick while another
// taps a button, and the copies of both fingers that SDL sends as mouse events change nothing.
TEST(TwoFingers, OneSteersTheJoystickWhileAnotherTapsAButton) {
    Scene scene;
    Input& input = Input::Of(scene);
    InputBridge bridge;
    WindowRequests requests;
    const float width = 1080, height = 1920;
    bridge.SetSurface(1080, 1920, 1, 1);
    SceneObject* canvas = scene.CreateObject("Hud");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UiRect>();
    SceneObject* stickObject = scene.CreateObject("Joystick", &canvas->transform());
    auto* stickRect = stickObject->AddComponent<UiRect>();
    stickRect->anchorMin = stickRect->anchorMax = {0.5f, 0};
    // The pivot at the bottom edge puts the stick's lower side 120 up, so its centre is at 120 +
    // 420 / 2 = 330.
    stickRect->pivot = {0.5f, 0};
    stickRect->anchoredPosition = {0, 120};
    stickRect->size = {420, 420};
    auto* stick = stickObject->AddComponent<Joystick>();
    SceneObject* buttonObject = scene.CreateObject("Button", &canvas->transform());
    auto* buttonRect = buttonObject->AddComponent<UiRect>();
    buttonRect->anchorMin = buttonRect->anchorMax = {0.5f, 1};
    // 300 below the top edge is 1920 - 300 = 1620, the height at which the second finger goes
    // down.
    buttonRect->anchoredPosition = {0, -300};
    buttonRect->size = {400, 200};
    buttonObject->AddComponent<Image>();
    int taps = 0;
    buttonObject->AddComponent<Button>()->AddListener([&] { ++taps; });

    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x / width;
        e.tfinger.y = 1 - y / height;  // SDL counts from the top
        bridge.Handle(e, false, input, requests);
        // What SDL adds for the same finger.
        SDL_Event mouse{};
        mouse.type = type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN
                     : type == SDL_FINGERUP ? SDL_MOUSEBUTTONUP
                                            : SDL_MOUSEMOTION;
        // SDL gives mouse events made from touches this id, and by it they can be told from a real
        // mouse. Counted as real, the copies would press the pointer and could tap the button
        // twice.
        mouse.button.which = SDL_TOUCH_MOUSEID;
        mouse.motion.which = SDL_TOUCH_MOUSEID;
        mouse.button.button = SDL_BUTTON_LEFT;
        mouse.button.x = static_cast<Sint32>(x);
        mouse.button.y = static_cast<Sint32>(height - y);
        bridge.Handle(mouse, false, input, requests);
    };
    auto frame = [&] {
        bridge.Flush(input);
        scene.RunFrame(1.0f / 60.0f);
    };
    frame();
    // The stick's centre is at (540, 330) and its reach 210 pixels.
    finger(SDL_FINGERDOWN, 7, 540, 330);
    frame();
    EXPECT_TRUE(stick->dragging);
    // A move by the full reach of 210 gives an axis value of 1.
    finger(SDL_FINGERMOTION, 7, 540 + 210, 330);
    frame();
    EXPECT_NEAR(stick->axes.x, 1, 1e-3f);

    finger(SDL_FINGERDOWN, 9, 540, 1620);
    frame();
    EXPECT_EQ(taps, 1) << "the second finger taps the button once";
    EXPECT_NEAR(stick->axes.x, 1, 1e-3f) << "while the first still steers";
    finger(SDL_FINGERMOTION, 9, 560, 1600);
    // Straight above the centre by 105 of 210, so x falls to 0 and y becomes 0.5. The other finger
    // moves in the same frame and must not affect the stick.
    finger(SDL_FINGERMOTION, 7, 540, 330 + 105);
    frame();
    EXPECT_NEAR(stick->axes.x, 0, 1e-3f);
    EXPECT_NEAR(stick->axes.y, 0.5f, 1e-3f) << "the stick follows its own finger, not the newer one";
    finger(SDL_FINGERUP, 9, 560, 1600);
    frame();
    // Lifting the second finger must not end the first one's drag.
    EXPECT_TRUE(stick->dragging);
    finger(SDL_FINGERUP, 7, 540, 435);
    frame();
    frame();
    EXPECT_FALSE(stick->dragging);
    EXPECT_EQ(stick->axes, Vec2(0, 0));
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(input.pointerHeld()) << "the fingers' mouse copies never pressed the pointer";
}

}  // namespace
}  // namespace islet::window
