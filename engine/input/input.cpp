/*
 * Collects input calls between frames and turns them into one fixed picture per frame. Setters for
 * keys, pointer and touches write pending state, and LatchInput moves it into the state that the
 * getters read, deriving the down and up edges from what was held before. The scripted joystick
 * and the screen size skip the latch and change at once. A listener is told of a change before it
 * is stored, and of the latch before the pending state is used up, so it can group calls by frame.
 */
#include "engine/input/input.h"

#include "engine/core/scene.h"
#include "engine/input/input_record.h"

namespace islet {

namespace {

constexpr std::string_view kNamedKeys[] = {"Left",   "Right", "Up",        "Down",  "Space",  "Escape",
                                           "Return", "Tab",   "Backspace", "Shift", "Control"};

}  // namespace

bool IsKeyName(std::string_view name) {
    if (name.size() == 1) return (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9');
    // F1 to F12 without leading zeros: F12 gives 1 * 10 + 2 = 12 and passes, F13 fails the limit,
    // and F0 or F01 never enters this branch.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
        int number = name[1] - '0';
        if (name.size() == 3) {
            if (name[2] < '0' || name[2] > '9') return false;
            number = number * 10 + (name[2] - '0');
        }
        return number <= 12;
    }
    for (std::string_view key : kNamedKeys)
        if (name == key) return true;
    return false;
}

// Written out by hand, so a key added to IsKeyName has to be added here too.
const char* KeyNameList() {
    return "A-Z, 0-9, F1-F12, Left, Right, Up, Down, Space, Escape, Return, Tab, Backspace, Shift, Control";
}

Input& Input::Of(Scene& scene) { return scene.GetOrAddSystem<Input>(); }

// A listener hears only the calls that change something, so a window that sets the same pointer
// every frame records nothing for it.

void Input::PressKey(const std::string& key) {
    // pendingDown_ empties at each latch, so a key pressed again in a later frame is heard again
    // even while it is held.
    if (listener_ && !pendingDown_.count(key)) listener_->Heard(InputCall::Press(key));
    pendingDown_.insert(key);
}

void Input::ReleaseKey(const std::string& key) {
    if (listener_ && !pendingUp_.count(key)) listener_->Heard(InputCall::Release(key));
    pendingUp_.insert(key);
}

void Input::SetPointer(const Vec2& pixels, bool pressed) {
    if (listener_ && (pixels != pendingPointer_ || pressed != pendingPressed_))
        listener_->Heard(InputCall::Pointer(pixels, pressed));
    pendingPointer_ = pixels;
    pendingPressed_ = pressed;
}

void Input::SetTouches(std::vector<Touch> touches) {
    if (listener_ && !SameTouches(touches, pendingTouches_)) listener_->Heard(InputCall::Touches(touches));
    pendingTouches_ = std::move(touches);
}

void Input::SetScriptedJoystick(const Vec2& axes, bool held) {
    // Axes count only while held, so letting go twice with different axes is no change and is not
    // heard.
    Vec2 next = held ? axes : Vec2(0, 0);
    if (listener_ && (next != scripted_ || held != scriptedHeld_)) listener_->Heard(InputCall::Joystick(axes, held));
    scripted_ = next;
    scriptedHeld_ = held;
}

void Input::SetScreenSize(int width, int height) {
    if (listener_ && (width != screenWidth_ || height != screenHeight_))
        listener_->Heard(InputCall::ScreenSize(width, height));
    screenWidth_ = width;
    screenHeight_ = height;
}

Touch Input::GetTouch(int index) const {
    // The range check must precede the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= touchCount()) return {};
    return touches_[static_cast<std::size_t>(index)];
}

namespace {

// The release frame counts as use although the pointer is no longer held. Otherwise
// primaryReleasedThisFrame would turn to the touches and miss the release.
bool PointerInUse(const Input& input) {
    return input.pointerHeld() || input.pointerPressedThisFrame() || input.pointerReleasedThisFrame();
}

}  // namespace

bool Input::primaryPressedThisFrame() const {
    if (PointerInUse(*this)) return pointerDown_;
    return !touches_.empty() && touches_[0].phase == Touch::Phase::Began;
}

bool Input::primaryHeld() const {
    if (PointerInUse(*this)) return pointerHeld_;
    return !touches_.empty() && touches_[0].phase != Touch::Phase::Ended;
}

bool Input::primaryReleasedThisFrame() const {
    if (PointerInUse(*this)) return pointerUp_;
    return !touches_.empty() && touches_[0].phase == Touch::Phase::Ended;
}

Vec2 Input::primaryPosition() const {
    if (!PointerInUse(*this) && !touches_.empty()) return touches_[0].position;
    // With neither in use, this is where the pointer was last latched.
    return pointer_;
}

float Input::GetAxis(const std::string& name) const {
    // Opposite keys held together cancel to 0.
    if (name == "Horizontal") return (GetKey("Right") ? 1.0f : 0.0f) - (GetKey("Left") ? 1.0f : 0.0f);
    if (name == "Vertical") return (GetKey("Up") ? 1.0f : 0.0f) - (GetKey("Down") ? 1.0f : 0.0f);
    return 0;
}

void Input::LatchInput(Scene& scene) {
    if (listener_) listener_->Latched(scene.time.frameCount, scene.time.unscaledDeltaTime);
    down_.clear();
    up_.clear();
    // Presses go before releases, so a key pressed and released between two latches is both down
    // and up in this frame and ends up not held. A press of a held key gives no new down, and a
    // release of a key not held gives no up.
    for (const std::string& key : pendingDown_) {
        if (!held_.count(key)) down_.insert(key);
        held_.insert(key);
    }
    for (const std::string& key : pendingUp_) {
        if (held_.erase(key)) up_.insert(key);
    }
    pendingDown_.clear();
    pendingUp_.clear();
    // Both edges compare with the previous frame's pointerHeld_, so it may be overwritten only
    // after them.
    pointerDown_ = pendingPressed_ && !pointerHeld_;
    pointerUp_ = !pendingPressed_ && pointerHeld_;
    pointerHeld_ = pendingPressed_;
    pointer_ = pendingPointer_;
    // The copy comes before the phases change below, so this frame still sees Began and Ended.
    touches_ = pendingTouches_;
    // Touches not set again stay down without moving: a began touch must not begin again next frame.
    std::erase_if(pendingTouches_, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    for (Touch& t : pendingTouches_) t.phase = Touch::Phase::Stationary;
}

}  // namespace islet
