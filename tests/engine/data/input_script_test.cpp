/*
 * Checks timed input scripts, from reading YAML to playing the steps on a scene. Read catches what
 * is wrong in the text alone, Check then compares paths, component types and operations with a
 * scene, and the player acts around each frame. BeforeFrame must come before RunFrame, since
 * components read the input during the frame, and AfterFrame follows it. Tests watch the effect
 * through a component that writes down the input it sees, or read the input state directly.
 */
#include <gmock/gmock.h>

#include "engine/data/input_script.h"
#include "engine/input/input.h"
#include "tests/engine/data/content_fixture.h"

namespace islet::testing {
namespace {

using ::testing::ElementsAre;

// Records what the input looked like in every frame.
class InputWatch : public Component {
    ISLET_COMPONENT(InputWatch)
public:
    // Static because the content loader creates the component, so a test has no instance to hand
    // the list to.
    static inline std::vector<std::string>* seen = nullptr;
    void OnFrame() override {
        Input& input = Input::Of(scene());
        std::string frame = std::to_string(scene().time.frameCount) + ":";
        if (input.GetKeyDown("B")) frame += " B down";
        if (input.GetKey("B")) frame += " B held";
        if (input.GetKeyUp("B")) frame += " B up";
        if (input.scriptedJoystickHeld())
            frame += " stick " + std::to_string(input.scriptedJoystick().x) + "," + std::to_string(input.scriptedJoystick().y);
        if (input.pointerPressedThisFrame()) frame += " press";
        if (seen) seen->push_back(frame);
    }
};
// No fields, but the scene file can name the type only once it is registered.
ISLET_REGISTER(InputWatch) {}

class InputScriptTest : public ContentFixture {
protected:
    std::optional<InputScript> Read(const std::string& text) {
        // Starts from no errors, so Problems shows those of this read and of a Check after it.
        errors = ContentErrors();
        return InputScript::Read(text, "script.yaml", errors);
    }
    void SetUp() override {
        files["scene.yaml"] = R"(
objects:
  - {name: Player, tag: Player, components: [{type: InputWatch}]}
  - name: Panel
    children:
      - {name: Knob, components: [{type: Gadget}, {type: Marker}]}
      - {name: Hidden, active: false, components: [{type: Gadget}]}
)";
        ASSERT_TRUE(Load()) << Problems();
    }
};

TEST_F(InputScriptTest, StepsActOnTheFrameThatReachesTheirTime) {
    std::vector<std::string> seen;
    InputWatch::seen = &seen;
    // With frames of 0.02 s, time 0.05 is first reached by the third frame, which ends at 0.06, so
    // those steps act there.
    auto script = Read(R"(
- {at: 0.05, key: B}
- {at: 0.0, joystick: [0.5, -1]}
- {at: 0.05, joystick: [0, 0]}
- {at: 0.05, pointer: {x: 10, y: 20, state: down}}
- {at: 0.05, tap: /Panel/Knob}
- {at: 0.05, tap: /Panel/Hidden}
- {at: 0.0, call: {path: /Panel/Knob, component: Gadget, op: AddCount, arg: 5}}
- {at: 0.05, call: {path: /Panel/Knob, op: Bump}}
- {at: 0.05, snapshot: mid.json}
)");
    ASSERT_TRUE(script) << Problems();
    ASSERT_TRUE(script->Check(scene, errors)) << Problems();
    std::vector<std::string> snapshots;
    InputScriptPlayer player(scene, *script, [&](const std::string& file) {
        snapshots.push_back(file + "@" + std::to_string(scene.time.frameCount));
    });
    for (int i = 0; i < 5; ++i) {
        player.BeforeFrame(0.02f);
        scene.RunFrame(0.02f);
        player.AfterFrame();
    }
    // The list is local but the pointer is static, so it is cleared before the test ends.
    InputWatch::seen = nullptr;
    // The key is held for frame 3 alone and comes up in 4. The stick stays as set until [0, 0]
    // lets it go in frame 3.
    EXPECT_THAT(seen, ElementsAre("1: stick 0.500000,-1.000000", "2: stick 0.500000,-1.000000", "3: B down B held press", "4: B up", "5:"));
    auto* knob = Get<Gadget>("/Panel/Knob");
    // 5 from AddCount and 1 from Bump, which was found although its call names no component.
    EXPECT_EQ(knob->count, 6);
    EXPECT_EQ(knob->taps, 1);
    // An inactive object takes no tap, though Check accepts its path.
    EXPECT_EQ(scene.FindByPath("/Panel/Hidden")->GetComponent<Gadget>()->taps, 0);
    EXPECT_THAT(snapshots, ElementsAre("mid.json@3"));
    EXPECT_TRUE(player.finished());
}

TEST_F(InputScriptTest, WalkToSteersThePlayerUntilWithinTheRadius) {
    auto script = Read("- {at: 0, walk_to: [3, 4], radius: 1}");
    ASSERT_TRUE(script) << Problems();
    InputScriptPlayer player(scene, *script, nullptr);
    player.BeforeFrame(0.02f);
    Input& input = Input::Of(scene);
    EXPECT_TRUE(input.scriptedJoystickHeld());
    // From the origin to (3, 4) is 5 long, so the direction is 3/5 and 4/5; world z becomes the
    // stick's y.
    EXPECT_NEAR(input.scriptedJoystick().x, 0.6f, 1e-5);
    EXPECT_NEAR(input.scriptedJoystick().y, 0.8f, 1e-5);
    scene.RunFrame(0.02f);
    // Now 0.5 short on both axes, about 0.71 away and inside the radius of 1.
    scene.FindWithTag("Player")->transform().localPosition = Vec3(2.5f, 0, 3.5f);
    player.BeforeFrame(0.02f);
    EXPECT_FALSE(input.scriptedJoystickHeld());
    EXPECT_TRUE(player.finished());
}

TEST_F(InputScriptTest, ChaseSteersTowardTheNearestActiveCarrierUntilNoneIsLeft) {
    scene.FindByPath("/Panel/Knob")->transform().localPosition = Vec3(0, 0, 10);
    scene.FindByPath("/Panel/Hidden")->transform().localPosition = Vec3(1, 0, 0);  // inactive: never chased
    SceneObject* nearer = scene.CreateObject("Nearer");
    nearer->AddComponent<Gadget>();
    // 6 away against Knob's 10. Hidden, at 1, would win if inactive objects counted.
    nearer->transform().localPosition = Vec3(-6, 0, 0);
    auto script = Read("- {at: 0, chase: Gadget, radius: 1}");
    ASSERT_TRUE(script) << Problems();
    ASSERT_TRUE(script->Check(scene, errors)) << Problems();
    InputScriptPlayer player(scene, *script, nullptr);
    Input& input = Input::Of(scene);

    player.BeforeFrame(0.02f);
    EXPECT_NEAR(input.scriptedJoystick().x, -1.0f, 1e-5) << "toward the nearer one";
    scene.Remove(*nearer);
    scene.RunFrame(0.02f);
    player.BeforeFrame(0.02f);
    EXPECT_NEAR(input.scriptedJoystick().y, 1.0f, 1e-5) << "then toward the one left";
    scene.RunFrame(0.02f);
    // The last active carrier goes, which ends the step with a warning rather than an error.
    scene.FindByPath("/Panel/Knob")->SetActive(false);
    player.BeforeFrame(0.02f);
    EXPECT_FALSE(input.scriptedJoystickHeld());
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(Warnings(), std::vector<std::string>{"input script: chase Gadget finds nothing left to chase"});

    auto unknown = Read("- {at: 0, chase: Dragon}");
    // Reading succeeds: whether the type exists is left to Check.
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(unknown->Check(scene, errors));
    EXPECT_EQ(Problems(), "script.yaml:1:3: unknown component type \"Dragon\"\n");
}

struct BadScript {
    const char* label;
    const char* text;
    // The whole error text, so a second, unexpected problem fails the case too.
    const char* expected;
};

TEST_F(InputScriptTest, BadScriptsAreRefusedWithTheirPlace) {
    // A problem with a key points at the key, as in column 11 for jump, and one with a value at
    // the value, as in column 13 for [2, 0].
    const BadScript cases[] = {
        {"unknown action", "- {at: 1, jump: true}", "script.yaml:1:11: [0].jump: unknown action\n"},
        {"no time", "- {key: B}", "script.yaml:1:3: [0]: a step needs at (seconds)\n"},
        {"wrong value", "- at: 1\n  joystick: [2, 0]", "script.yaml:2:13: [0].joystick: joystick axes lie in -1..1\n"},
        {"two actions", "- {at: 1, key: A, tap: /Panel}", "script.yaml:1:19: [0].tap: one action per step\n"},
        {"bad pointer state", "- {at: 1, pointer: {x: 1, y: 2, state: sideways}}",
         "script.yaml:1:40: [0].pointer.state: expected down, held or up\n"},
        {"not a list", "at: 1", "script.yaml:1:1: an input script is a list of steps\n"},
    };
    for (const BadScript& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(Read(c.text));
        EXPECT_EQ(Problems(), c.expected);
    }
}

TEST_F(InputScriptTest, PathsAndOperationsMustFitTheScene) {
    // These texts read well and fail against the scene. The place given is 1:3, where the step
    // opens, not the faulty value.
    const BadScript cases[] = {
        {"tap of nothing", "- {at: 1, tap: /Panel/Nope}", "script.yaml:1:3: no object at \"/Panel/Nope\"\n"},
        {"unknown operation", "- {at: 1, call: {path: /Panel/Knob, component: Gadget, op: Explode}}",
         "script.yaml:1:3: \"/Panel/Knob\" has no Gadget with an operation \"Explode\"\n"},
        {"wrong argument", "- {at: 1, call: {path: /Panel/Knob, component: Gadget, op: AddCount, arg: lots}}",
         "script.yaml:1:3: Gadget.AddCount takes a different argument\n"},
        {"unknown component", "- {at: 1, call: {path: /Panel/Knob, component: Widget, op: Bump}}",
         "script.yaml:1:3: unknown component type \"Widget\"\n"},
    };
    for (const BadScript& c : cases) {
        SCOPED_TRACE(c.label);
        auto script = Read(c.text);
        ASSERT_TRUE(script) << Problems();
        EXPECT_FALSE(script->Check(scene, errors));
        EXPECT_EQ(Problems(), c.expected);
    }
}

}  // namespace
}  // namespace islet::testing
