#include "engine/input/input.h"

#include "engine/core/scene.h"

namespace islet {

Input& Input::Of(Scene& scene) { return scene.GetOrAddSystem<Input>(); }

void Input::PressKey(const std::string& key) { pendingDown_.insert(key); }

void Input::ReleaseKey(const std::string& key) { pendingUp_.insert(key); }

void Input::SetPointer(const Vec2& pixels, bool pressed) {
    pendingPointer_ = pixels;
    pendingPressed_ = pressed;
}

void Input::SetScriptedJoystick(const Vec2& axes, bool held) {
    scripted_ = held ? axes : Vec2(0, 0);
    scriptedHeld_ = held;
}

void Input::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

float Input::GetAxis(const std::string& name) const {
    if (name == "Horizontal") return (GetKey("Right") ? 1.0f : 0.0f) - (GetKey("Left") ? 1.0f : 0.0f);
    if (name == "Vertical") return (GetKey("Up") ? 1.0f : 0.0f) - (GetKey("Down") ? 1.0f : 0.0f);
    return 0;
}

void Input::LatchInput(Scene&) {
    down_.clear();
    up_.clear();
    for (const std::string& key : pendingDown_) {
        if (!held_.count(key)) down_.insert(key);
        held_.insert(key);
    }
    for (const std::string& key : pendingUp_) {
        if (held_.erase(key)) up_.insert(key);
    }
    pendingDown_.clear();
    pendingUp_.clear();
    pointerDown_ = pendingPressed_ && !pointerHeld_;
    pointerUp_ = !pendingPressed_ && pointerHeld_;
    pointerHeld_ = pendingPressed_;
    pointer_ = pendingPointer_;
    touches_ = pendingTouches_;
}

}  // namespace islet
