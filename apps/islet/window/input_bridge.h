#pragma once
// Turns the window's events into the engine's input state: keys by name, the
// pointer in pixels from the bottom left, touches, the screen size. The
// window's own keys (Escape for the pause overlay, F1 for the debug overlay)
// reach the game too.

#include <array>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

union SDL_Event;

namespace islet::window {

// The engine's name of an SDL key code ("Left", "A", "Space", "F1"); empty for keys the game has no name for.
std::string KeyName(int sdlKeycode);

// Window coordinates (origin top left) to engine pixels (origin bottom left).
Vec2 ToEnginePixels(float windowX, float windowY, float scaleX, float scaleY, int drawableHeight);
// Engine pixels back to window coordinates (for clicks a run makes itself).
Vec2 ToWindowPoint(const Vec2& pixels, float scaleX, float scaleY, int drawableHeight);

struct WindowRequests {
    bool quit = false;
    bool togglePause = false;
    bool toggleDebug = false;
    bool resized = false;
    // The window lost focus or the app is going to the background: the game pauses, it does not toggle.
    bool pause = false;
    // The app went to the background or its window was minimised: nothing is drawn until it is back.
    bool away = false;
    // ... and it is back (foreground again, the window restored).
    bool back = false;
};

class InputBridge {
public:
    // Size of the drawable in pixels and its ratio to window coordinates.
    void SetSurface(int width, int height, float scaleX, float scaleY);

    // Takes one event: keys go to input at once; uiCapturesPointer: a window overlay is under the
    // pointer, so presses do not reach the game.
    void Handle(const SDL_Event& event, bool uiCapturesPointer, Input& input, WindowRequests& requests);
    // Hands this frame's pointer, touches and screen size to the engine, before its frame.
    void Flush(Input& input);
    // Lets go of every finger and the mouse button, when the app leaves the foreground: their ends may
    // never come, and a joystick held at that moment would steer on by itself once the game is back.
    void LetGo();

    Vec2 pointer() const { return pointer_; }
    bool pointerPressed() const { return pressed_; }

private:
    int width_ = 1, height_ = 1;
    float scaleX_ = 1, scaleY_ = 1;
    Vec2 pointer_{0, 0};
    // The button's changes not yet shown, one per frame, so a click shorter than a
    // frame still gives the game a pressed frame and a released one.
    void QueuePressed(bool pressed);
    bool pressed_ = false;
    std::array<bool, 8> queue_{};
    std::size_t queued_ = 0;
    std::vector<Touch> touches_;
    bool touchesChanged_ = false;
    bool sentTouches_ = false;
};

}  // namespace islet::window
