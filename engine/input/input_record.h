#pragma once
// Recording the input a scene sees, for replays. Every call that changes the
// input state (input.h), and every tap or operation a driver performs between
// frames (input_actions.h), is heard by the Input's listener in order; an
// InputRecorder groups them by the frame whose step 1 latched them. Playing a
// recording back makes the same calls before the same frames, so the scene
// sees the same input whatever first drove it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"

namespace islet {

struct InputCall {
    enum class Kind { Press, Release, Pointer, Touches, Joystick, ScreenSize, Tap, Call, Warning };
    Kind kind = Kind::Press;
    std::string text{};  // Press, Release: the key; Tap, Call: the object's path
    Vec2 value{0, 0};    // Pointer: pixels; Joystick: axes; ScreenSize: width and height
    bool flag = false;   // Pointer: pressed; Joystick: held
    std::vector<Touch> touches{};
    std::string component{}, op{};  // Call (component may be empty: the first with the operation)
    OpArg arg{};                    // Call
    std::string source{};           // Tap, Call: who acted, as its warnings name it ("input script")

    static InputCall Press(const std::string& key);
    static InputCall Release(const std::string& key);
    static InputCall Pointer(const Vec2& pixels, bool pressed);
    static InputCall Touches(const std::vector<Touch>& touches);
    static InputCall Joystick(const Vec2& axes, bool held);
    static InputCall ScreenSize(int width, int height);
    static InputCall Tap(const std::string& path, const std::string& source);
    static InputCall Call(const std::string& path, const std::string& component, const std::string& op,
                          const OpArg& arg, const std::string& source);
    static InputCall Warning(const std::string& text);
};

bool operator==(const InputCall& a, const InputCall& b);
bool SameTouches(const std::vector<Touch>& a, const std::vector<Touch>& b);

// The calls made before one frame, and the frame's unscaled seconds.
struct RecordedFrame {
    std::int64_t frame = 0;  // the scene's frame count during that frame (from 1)
    float dt = 0;
    std::vector<InputCall> calls;
};

// Listens to a scene's input from construction to destruction and keeps what it hears, or hands
// each frame to a sink as it latches (a long recording need not be held). Frames with no call and
// the usual frame time are left out.
class InputRecorder : public InputListener {
public:
    InputRecorder(Scene& scene, float usualFrameTime);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // From now on each recorded frame goes to sink instead of frames().
    void SetSink(std::function<void(const RecordedFrame&)> sink) { sink_ = std::move(sink); }

    void Heard(const InputCall& call) override { pending_.push_back(call); }
    void Latched(std::int64_t frame, float dt) override;

    const std::vector<RecordedFrame>& frames() const { return frames_; }
    std::int64_t lastFrame() const { return lastFrame_; }

private:
    Scene& scene_;
    float usualFrameTime_;
    std::vector<InputCall> pending_;
    std::vector<RecordedFrame> frames_;
    std::function<void(const RecordedFrame&)> sink_;
    std::int64_t lastFrame_ = 0;
};

// Makes the calls again, in order, on the scene's input state and objects; call between frames.
void ReplayCalls(Scene& scene, const std::vector<InputCall>& calls);

}  // namespace islet
