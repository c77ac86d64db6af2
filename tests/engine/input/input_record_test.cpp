/*
 * Records the input calls made on one scene, replays them into a second one and compares what a
 * component saw in each. InputRecorder listens to the scene's Input from its construction to its
 * destruction and keeps only frames with calls or an unusual length. A replay therefore walks all
 * frame numbers up to lastFrame, makes the kept calls before the frame they belong to and uses the
 * default length elsewhere.
 */
#include "engine/input/input_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/input/input_actions.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {
namespace {

// Writes down, every frame, all the input it sees and the taps and calls it gets.
class InputDiary : public Component {
    ISLET_COMPONENT(InputDiary)
public:
    std::vector<std::string> pages;
    int taps = 0;
    int sum = 0;
    void Add(int n) { sum += n; }
    void OnTap() override { ++taps; }
    void OnFrame() override {
        const Input& in = Input::Of(scene());
        // The frame number opens each page, so input that arrives one frame early or late makes
        // the pages differ.
        std::string page = std::to_string(scene().time.frameCount);
        // After each key, "v" marks went down, "=" held and "^" went up in this frame.
        for (const char* key : {"A", "B", "Left"})
            page += std::string(" ") + key + (in.GetKeyDown(key) ? "v" : "") + (in.GetKey(key) ? "=" : "") +
                    (in.GetKeyUp(key) ? "^" : "");
        page += " p" + std::to_string(in.pointerPosition().x) + "," + std::to_string(in.pointerPosition().y) +
                (in.pointerHeld() ? "h" : "") + (in.pointerPressedThisFrame() ? "d" : "");
        for (const Touch& t : in.touches())
            page += " t" + std::to_string(t.id) + ":" + std::to_string(static_cast<int>(t.phase));
        page += " j" + std::to_string(in.scriptedJoystick().x) + (in.scriptedJoystickHeld() ? "h" : "");
        page += " s" + std::to_string(in.screenWidth()) + " taps" + std::to_string(taps) + " sum" + std::to_string(sum);
        pages.push_back(page);
    }
};
ISLET_REGISTER(InputDiary) {
    type.Op("Add", &InputDiary::Add);
}

struct Driven {
    std::vector<InputCall> before;  // made before the frame
    // Must equal the length given to InputRecorder, or frames that leave it out would be recorded
    // as unusual.
    float dt = 1.0f / 60.0f;
};

OpArg IntArg(int n) {
    OpArg arg;
    arg.kind = ArgKind::Int;
    arg.i = n;
    return arg;
}

// Drives the scene's input as a window or script would: through Input's own calls and the actions.
void Drive(Scene& scene, const InputCall& call) {
    Input& input = Input::Of(scene);
    switch (call.kind) {
        case InputCall::Kind::Tap:
            TapObject(scene, call.text, call.source);
            break;
        case InputCall::Kind::Call:
            CallOperation(scene, call.text, call.component, call.op, call.arg, call.source);
            break;
        case InputCall::Kind::Warning:
            DriverWarning(scene, call.text);
            break;
        case InputCall::Kind::Press:
            input.PressKey(call.text);
            break;
        // The remaining kinds, such as Release, Pointer and Touches, go through ReplayCalls on the
        // recording side as well.
        default:
            ReplayCalls(scene, {call});
            break;
    }
}

class InputRecordTest : public SceneFixture {
protected:
    InputDiary& Diary(Scene& s) { return *s.CreateObject("Diary")->AddComponent<InputDiary>(); }
};

TEST_F(InputRecordTest, AReplayShowsTheSceneTheSameInputFrameForFrame) {
    // The third and last frames have no calls and the default length, so the recording leaves them
    // out. The second and seventh have lengths of their own, which the replay must repeat.
    const std::vector<Driven> frames = {
        {{InputCall::Press("A"), InputCall::Pointer(Vec2(10, 20), true), InputCall::ScreenSize(540, 960)}},
        {{InputCall::Release("A"), InputCall::Press("Left")}, 0.02f},
        {{}},
        {{InputCall::Touches({Touch{1, Vec2(5, 5), Touch::Phase::Began}, Touch{2, Vec2(9, 9), Touch::Phase::Began}})}},
        {{InputCall::Joystick(Vec2(0.6f, -0.8f), true), InputCall::Tap("/Diary", "test")}},
        {{InputCall::Call("/Diary", "InputDiary", "Add", IntArg(7), "test"), InputCall::Pointer(Vec2(10, 20), false)}},
        {{InputCall::Touches({Touch{2, Vec2(9, 9), Touch::Phase::Ended}}), InputCall::Release("Left")}, 0.05f},
        {{InputCall::Joystick(Vec2(0, 0), false), InputCall::Warning("test: lost"),
          InputCall::Tap("/Nowhere", "test")}},
        {{}},
    };
    InputDiary& recorded = Diary(scene);
    InputRecorder recorder(scene, 1.0f / 60.0f);
    for (const Driven& frame : frames) {
        for (const InputCall& call : frame.before) Drive(scene, call);
        scene.RunFrame(frame.dt);
    }
    // Frames count from 1, and the quiet ninth frame counts too; otherwise the replay would stop
    // one page short.
    EXPECT_EQ(recorder.lastFrame(), static_cast<std::int64_t>(frames.size()));

    Scene again;
    // The second scene needs a Diary at the same path, since taps and operations are recorded by
    // path.
    InputDiary& replayed = Diary(again);
    auto next = recorder.frames().begin();
    for (std::int64_t frame = 1; frame <= recorder.lastFrame(); ++frame) {
        float dt = 1.0f / 60.0f;
        // The iterator moves on only when its frame number is reached. At frame 3 it already
        // points at frame 4, so frame 3 runs without calls.
        if (next != recorder.frames().end() && next->frame == frame) {
            ReplayCalls(again, next->calls);
            dt = next->dt;
            ++next;
        }
        again.RunFrame(dt);
    }
    EXPECT_EQ(replayed.pages, recorded.pages);
    // Exact equality holds because both scenes add the same lengths in the same order.
    EXPECT_EQ(again.time.unscaledTime, scene.time.unscaledTime);
    // Two taps were sent, but the one for /Nowhere reaches no component.
    EXPECT_EQ(replayed.taps, 1);
    EXPECT_EQ(replayed.sum, 7);
    // The driver's warnings and a tap of nothing warn in the replay as they did first.
    ASSERT_GE(again.log.lines().size(), 2u);
    EXPECT_EQ(again.log.lines().end()[-2].text, "test: lost");
    EXPECT_EQ(again.log.lines().back().text, "test: tap /Nowhere names no object now");
}

TEST_F(InputRecordTest, OnlyCallsThatChangeSomethingAreHeardAndQuietFramesAreLeftOut) {
    Input& input = Input::Of(scene);
    // Set before the recorder exists, so the same call after it changes nothing and is not heard.
    input.SetPointer(Vec2(3, 4), true);
    InputRecorder recorder(scene, 1.0f / 60.0f);
    input.SetPointer(Vec2(3, 4), true);  // as it was: nothing heard
    // This and the screen size below match the values Input starts with, so frame 1 stays out of
    // the recording.
    input.SetScriptedJoystick(Vec2(0, 0), false);
    input.SetScreenSize(1080, 1920);
    Frame();
    input.SetPointer(Vec2(3, 5), true);
    input.SetPointer(Vec2(3, 5), true);
    input.PressKey("B");
    input.PressKey("B");
    Frame();
    Frame();
    // Frame 4 has no calls but lasts 0.1 s instead of 1/60 s, which is enough to keep it; frame 3
    // is dropped.
    Frame(0.1f);

    ASSERT_EQ(recorder.frames().size(), 2u);
    const RecordedFrame& busy = recorder.frames()[0];
    EXPECT_EQ(busy.frame, 2);
    EXPECT_EQ(busy.calls, (std::vector<InputCall>{InputCall::Pointer(Vec2(3, 5), true), InputCall::Press("B")}));
    const RecordedFrame& slow = recorder.frames()[1];
    EXPECT_EQ(slow.frame, 4);
    EXPECT_EQ(slow.dt, 0.1f);
    EXPECT_TRUE(slow.calls.empty());
    EXPECT_EQ(recorder.lastFrame(), 4);
}

TEST_F(InputRecordTest, TheRecorderStopsListeningWhenItGoes) {
    {
        InputRecorder recorder(scene, 1.0f / 60.0f);
        EXPECT_EQ(Input::Of(scene).listener(), &recorder);
    }
    EXPECT_EQ(Input::Of(scene).listener(), nullptr);
    // With a listener left behind, this key press would call into a destroyed recorder.
    Input::Of(scene).PressKey("A");
    Frame();
}

}  // namespace
}  // namespace islet::testing
