#pragma once
// Input: the state of keys, the pointer, touches and named axes for this
// frame. The window or an input script fills it before step 1; step 1
// latches it, so every component of a frame sees the same input.
//
// Keys are named as the window names them: "A" to "Z", "0" to "9", "F1" to
// "F12", "Left", "Right", "Up", "Down", "Space", "Escape", "Return", "Tab",
// "Backspace", "Shift", "Control". Pointer positions are pixels from the
// bottom left of the screen.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"

namespace islet {

class Scene;
struct InputCall;

// Hears every call that changes the input state, and each latch, in order: a replay
// recording sits here so that whatever drives the input (a window, a script, an
// autoplayer) is captured alike. input_record.h keeps what it hears.
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void Heard(const InputCall& call) = 0;
    // Step 1 of frame `frame` latched the input; dt is the frame's unscaled seconds.
    virtual void Latched(std::int64_t frame, float dt) = 0;
};

// True for one of the key names above.
bool IsKeyName(std::string_view name);
// The key names for messages: "A-Z, 0-9, F1-F12, Left, Right, ...".
const char* KeyNameList();

struct Touch {
    int id = 0;
    Vec2 position{0, 0};
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

class Input : public System {
public:
    static Input& Of(Scene& scene);
    int order() const override { return -100; }

    // --- Written by the window or the script, before the frame ---------------
    void PressKey(const std::string& key);    // goes down this frame
    void ReleaseKey(const std::string& key);  // goes up this frame
    void SetPointer(const Vec2& pixels, bool pressed);
    // This frame's touches. Until set again they stay where they are: began or moved become stationary, ended go.
    void SetTouches(std::vector<Touch> touches);
    // The on-screen joystick's axes as set by a script, or cleared (nullopt-like: held == false).
    void SetScriptedJoystick(const Vec2& axes, bool held);
    void SetScreenSize(int width, int height);
    // Tells listener of every later change and latch (nullptr stops); the listener must outlive it.
    void SetListener(InputListener* listener) { listener_ = listener; }
    InputListener* listener() const { return listener_; }

    // --- Read by components during the frame -----------------------------------
    bool GetKeyDown(const std::string& key) const { return down_.count(key) > 0; }
    bool GetKey(const std::string& key) const { return held_.count(key) > 0; }
    bool GetKeyUp(const std::string& key) const { return up_.count(key) > 0; }
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerPressedThisFrame() const { return pointerDown_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerReleasedThisFrame() const { return pointerUp_; }
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // The touch at index (0 .. touchCount() - 1); a default touch outside that range.
    Touch GetTouch(int index) const;
    // The primary pointer: the mouse's pointer while it is in use, otherwise the first touch.
    bool primaryPressedThisFrame() const;
    bool primaryHeld() const;  // also on the frame of the press
    bool primaryReleasedThisFrame() const;
    Vec2 primaryPosition() const;
    // "Horizontal" and "Vertical": -1, 0 or 1 from the arrow keys; 0 for any other name.
    float GetAxis(const std::string& name) const;
    bool scriptedJoystickHeld() const { return scriptedHeld_; }
    Vec2 scriptedJoystick() const { return scripted_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    void LatchInput(Scene& scene) override;

private:
    std::unordered_set<std::string> pendingDown_, pendingUp_, down_, up_, held_;
    Vec2 pendingPointer_{0, 0}, pointer_{0, 0};
    bool pendingPressed_ = false, pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
    std::vector<Touch> pendingTouches_, touches_;
    Vec2 scripted_{0, 0};
    bool scriptedHeld_ = false;
    // A phone held upright, as headless runs see it.
    int screenWidth_ = 1080, screenHeight_ = 1920;
    InputListener* listener_ = nullptr;
};

}  // namespace islet
