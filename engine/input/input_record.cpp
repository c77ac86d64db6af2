/*
 * Describes input calls as plain values, groups them by frame and plays them back. The factories
 * fill only the members their kind uses. A recorder collects calls until a latch closes the frame,
 * then stores the group or hands it to the sink. ReplayCalls sends each call through the same
 * functions a live driver uses, so a recorder on the replayed scene hears them too.
 */
#include "engine/input/input_record.h"

#include "engine/core/scene.h"
#include "engine/input/input_actions.h"

namespace islet {

InputCall InputCall::Press(const std::string& key) { return {.kind = Kind::Press, .text = key}; }

InputCall InputCall::Release(const std::string& key) { return {.kind = Kind::Release, .text = key}; }

InputCall InputCall::Pointer(const Vec2& pixels, bool pressed) {
    return {.kind = Kind::Pointer, .value = pixels, .flag = pressed};
}

InputCall InputCall::Touches(const std::vector<Touch>& touches) { return {.kind = Kind::Touches, .touches = touches}; }

InputCall InputCall::Joystick(const Vec2& axes, bool held) { return {.kind = Kind::Joystick, .value = axes, .flag = held}; }

InputCall InputCall::ScreenSize(int width, int height) {
    // The sizes travel as floats and are cast back in ReplayCalls, which is exact for whole
    // numbers up to 16777216.
    return {.kind = Kind::ScreenSize, .value = Vec2(static_cast<float>(width), static_cast<float>(height))};
}

InputCall InputCall::Tap(const std::string& path, const std::string& source) {
    return {.kind = Kind::Tap, .text = path, .source = source};
}

InputCall InputCall::Call(const std::string& path, const std::string& component, const std::string& op,
                          const OpArg& arg, const std::string& source) {
    return {.kind = Kind::Call, .text = path, .component = component, .op = op, .arg = arg, .source = source};
}

InputCall InputCall::Warning(const std::string& text) { return {.kind = Kind::Warning, .text = text}; }

// Touches are compared by position in the list, so the same touches in another order count as
// different.
bool SameTouches(const std::vector<Touch>& a, const std::vector<Touch>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].position != b[i].position || a[i].phase != b[i].phase) return false;
    return true;
}

bool operator==(const InputCall& a, const InputCall& b) {
    return a.kind == b.kind && a.text == b.text && a.value == b.value && a.flag == b.flag &&
           SameTouches(a.touches, b.touches) && a.component == b.component && a.op == b.op &&
           a.arg.kind == b.arg.kind && a.arg.i == b.arg.i && a.arg.f == b.arg.f && a.arg.b == b.arg.b &&
           a.arg.s == b.arg.s && a.source == b.source;
}

// An Input has room for one listener, so this takes the place of any set before.
InputRecorder::InputRecorder(Scene& scene, float usualFrameTime) : scene_(scene), usualFrameTime_(usualFrameTime) {
    Input::Of(scene_).SetListener(this);
}

// The scene must still exist here. The check leaves alone a listener that took over in the
// meantime.
InputRecorder::~InputRecorder() {
    Input& input = Input::Of(scene_);
    if (input.listener() == this) input.SetListener(nullptr);
}

void InputRecorder::Latched(std::int64_t frame, float dt) {
    // Set before the early return, so lastFrame() also counts the frames left out and tells how
    // far the recording reaches.
    lastFrame_ = frame;
    // The comparison is exact. With a usual time of 0.02, a frame without calls that took 0.03 is
    // kept with an empty list, because its dt has to be replayed.
    if (pending_.empty() && dt == usualFrameTime_) return;
    RecordedFrame recorded{frame, dt, std::move(pending_)};
    // A moved-from vector is valid but its content is unspecified, so it is emptied before the
    // next frame's calls arrive.
    pending_.clear();
    if (sink_)
        sink_(recorded);
    else
        frames_.push_back(std::move(recorded));
}

// Keys, pointer and touches only become pending here and show after the next latch, while taps,
// operations and warnings act at once. The calls for a frame therefore have to be made before that
// frame latches.
void ReplayCalls(Scene& scene, const std::vector<InputCall>& calls) {
    Input& input = Input::Of(scene);
    for (const InputCall& call : calls) {
        switch (call.kind) {
            case InputCall::Kind::Press:
                input.PressKey(call.text);
                break;
            case InputCall::Kind::Release:
                input.ReleaseKey(call.text);
                break;
            case InputCall::Kind::Pointer:
                input.SetPointer(call.value, call.flag);
                break;
            case InputCall::Kind::Touches:
                input.SetTouches(call.touches);
                break;
            case InputCall::Kind::Joystick:
                input.SetScriptedJoystick(call.value, call.flag);
                break;
            case InputCall::Kind::ScreenSize:
                input.SetScreenSize(static_cast<int>(call.value.x), static_cast<int>(call.value.y));
                break;
            case InputCall::Kind::Tap:
                // A tap or operation that fails logs its own warning again, which is why only a
                // driver's own warnings have a kind of their own.
                TapObject(scene, call.text, call.source);
                break;
            case InputCall::Kind::Call:
                CallOperation(scene, call.text, call.component, call.op, call.arg, call.source);
                break;
            case InputCall::Kind::Warning:
                DriverWarning(scene, call.text);
                break;
        }
    }
}

}  // namespace islet
