/*
 * Reads input scripts from YAML text, checks them against scenes and plays them frame by frame,
 * comparing what components in the scene observe with what the steps ask for. A script passes
 * through three stages: reading refuses bad grammar and names unknown to the registered types,
 * checking refuses paths, operations and arguments that no given scene can serve, and a player
 * then applies the steps whose time has come. The player's BeforeFrame must run ahead of the
 * scene's frame, because it sets the input state that components read during that frame. Reading,
 * scene loading and checking report into one error list held by the fixture.
 */
#include "engine/script/input_script.h"

#include <gmock/gmock.h>

#include <map>

#include "engine/data/content.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/script/script_player.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {
namespace {

using ::testing::ElementsAre;

// Records what the input looked like in every frame.
class InputWatch : public Component {
    ISLET_COMPONENT(InputWatch)
public:
    // Static, so a test can reach the watch that SetUp loads from YAML without looking it up. It
    // points at a vector local to the test and must be null again before that vector dies; while
    // it is null, frames go unrecorded.
    static inline std::vector<std::string>* seen = nullptr;
    void OnFrame() override {
        Input& input = Input::Of(scene());
        // The frame number is written first, so a frame in which nothing happens still leaves an
        // entry such as "5:", and a skipped or doubled frame would show in the list.
        std::string frame = std::to_string(scene().time.frameCount) + ":";
        if (input.GetKeyDown("B")) frame += " B down";
        if (input.GetKey("B")) frame += " B held";
        if (input.GetKeyUp("B")) frame += " B up";
        // The stick is written while it is held, even at zero, so a missing "stick" means it was
        // let go. std::to_string gives six decimals, hence "0.500000,-1.000000" in the
        // expectations.
        if (input.scriptedJoystickHeld())
            frame += " stick " + std::to_string(input.scriptedJoystick().x) + "," + std::to_string(input.scriptedJoystick().y);
        if (input.pointerPressedThisFrame()) frame += " press";
        if (seen) seen->push_back(frame);
    }
};
ISLET_REGISTER(InputWatch) {}

// Something to tap and call.
class Gadget : public Component {
    ISLET_COMPONENT(Gadget)
public:
    int count = 0;
    int taps = 0;
    void Bump() { ++count; }
    void AddCount(int n) { count += n; }
    void OnTap() override { ++taps; }
};
ISLET_REGISTER(Gadget) {
    // The names are given in the order Bump, AddCount, which is also the order in which the
    // unknown-operation message lists them.
    type.Field("count", &Gadget::count).Op("Bump", &Gadget::Bump).Op("AddCount", &Gadget::AddCount);
}

// A second type, with an operation of its own.
class Marker : public Component {
    ISLET_COMPONENT(Marker)
public:
    // Does nothing when called. It gives the registry an operation that Gadget lacks, so a script
    // naming Blink can be read and then fail against a scene whose Knob has no Marker.
    void Blink() {}
};
ISLET_REGISTER(Marker) {
    type.Op("Blink", &Marker::Blink);
}

class InputScriptTest : public SceneFixture {
protected:
    // Shared by Read, Load and the tests' calls to Check. Read and Load start it afresh; Check is
    // handed the same list, so after a successful Read the problems shown are those of the check.
    ContentErrors errors;

    std::optional<InputScript> Read(const std::string& text) {
        errors = ContentErrors();
        return InputScript::Read(text, "script.yaml", errors);
    }
    std::string Problems() const { return errors.Format(); }
    bool Load(Scene& into, const std::string& text) {
        ContentSource source;
        // Returns the same text for whatever path is asked for, so the scene comes from memory and
        // the file name serves the error messages.
        source.read = [text](const std::string&) -> std::optional<std::string> { return text; };
        errors = ContentErrors();
        return LoadSceneFile(into, source, "scene.yaml", errors);
    }
    void SetUp() override {
        // Knob carries two component types, so an operation given without a component has to be
        // found among them. Hidden is inactive, for the steps that must pass over it. Player
        // carries the watch and the tag by which the walking test finds it.
        ASSERT_TRUE(Load(scene, R"(
objects:
  - {name: Player, tag: Player, components: [{type: InputWatch}]}
  - name: Panel
    children:
      - {name: Knob, components: [{type: Gadget}, {type: Marker}]}
      - {name: Hidden, active: false, components: [{type: Gadget}]}
)")) << Problems();
    }
    // Null when nothing is at the path or the object there has no Gadget, so callers that
    // dereference the result rely on the scene from SetUp.
    Gadget* GadgetAt(const std::string& path) {
        SceneObject* o = scene.FindByPath(path);
        return o ? o->GetComponent<Gadget>() : nullptr;
    }
};

// The steps stand out of time order on purpose of the check: those at 0.0 must act in frame 1
// although one at 0.05 is written first. With frames of 0.02 s the time runs 0.02, 0.04, 0.06, so
// a step at 0.05 acts in frame 3, the first to reach it.
TEST_F(InputScriptTest, StepsActOnTheFrameThatReachesTheirTime) {
    std::vector<std::string> seen;
    InputWatch::seen = &seen;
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
    // The callback stands in for writing a file and notes the frame count at the moment it is
    // called. Scripts without a snapshot step pass nullptr instead.
    InputScriptPlayer player(scene, *script, [&](const std::string& file) {
        snapshots.push_back(file + "@" + std::to_string(scene.time.frameCount));
    });
    for (int i = 0; i < 5; ++i) {
        player.BeforeFrame(0.02f);
        scene.RunFrame(0.02f);
        player.AfterFrame();
    }
    // The vector is a local of this test while the pointer is static, so it has to be cleared
    // before the function returns.
    InputWatch::seen = nullptr;
    // Frame 3 has no stick because the joystick step with [0, 0] lets it go. Its press is not
    // repeated in frame 4, although no step lifts the pointer.
    EXPECT_THAT(seen, ElementsAre("1: stick 0.500000,-1.000000", "2: stick 0.500000,-1.000000", "3: B down B held press", "4: B up", "5:"));
    auto* knob = GadgetAt("/Panel/Knob");
    // AddCount adds 5 in the first frame and Bump adds 1 in the third, giving 6; a step that ran
    // twice would change the sum.
    EXPECT_EQ(knob->count, 6);
    EXPECT_EQ(knob->taps, 1);
    EXPECT_EQ(GadgetAt("/Panel/Hidden")->taps, 0);
    EXPECT_THAT(snapshots, ElementsAre("mid.json@3"));
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(Input::Of(scene).pointerPosition(), Vec2(10, 20)) << "pointer pixels go to the input state as given";
}

TEST_F(InputScriptTest, AHeldKeyStaysDownUntilItsRelease) {
    std::vector<std::string> seen;
    InputWatch::seen = &seen;
    auto script = Read(R"(
- {at: 0.0, hold: B}
- {at: 0.05, release: B}
- {at: 0.07, key: Right}
)");
    ASSERT_TRUE(script) << Problems();
    InputScriptPlayer player(scene, *script, nullptr);
    std::vector<float> horizontal;
    for (int i = 0; i < 6; ++i) {
        player.BeforeFrame(0.02f);
        scene.RunFrame(0.02f);
        horizontal.push_back(Input::Of(scene).GetAxis("Horizontal"));
    }
    InputWatch::seen = nullptr;
    EXPECT_THAT(seen, ElementsAre("1: B down B held", "2: B held", "3: B up", "4:", "5:", "6:"));
    EXPECT_THAT(horizontal, ElementsAre(0, 0, 0, 1, 0, 0)) << "a key step holds its key for one frame only";
}

// From the origin to (3, 4) the distance is 5, so the stick points along (3/5, 4/5). The second
// number of walk_to is the world's z and becomes the stick's y.
TEST_F(InputScriptTest, WalkToSteersThePlayerUntilWithinTheRadius) {
    auto script = Read("- {at: 0, walk_to: [3, 4], radius: 1}");
    ASSERT_TRUE(script) << Problems();
    InputScriptPlayer player(scene, *script, nullptr);
    player.BeforeFrame(0.02f);
    Input& input = Input::Of(scene);
    EXPECT_TRUE(input.scriptedJoystickHeld());
    EXPECT_NEAR(input.scriptedJoystick().x, 0.6f, 1e-5);
    EXPECT_NEAR(input.scriptedJoystick().y, 0.8f, 1e-5);
    scene.RunFrame(0.02f);
    // The test places the player by hand. From (2.5, 3.5) the target is about 0.71 away, inside
    // the radius of 1, so the next BeforeFrame lets the stick go and ends the step.
    scene.FindWithTag("Player")->transform().localPosition = Vec3(2.5f, 0, 3.5f);
    player.BeforeFrame(0.02f);
    EXPECT_FALSE(input.scriptedJoystickHeld());
    EXPECT_TRUE(player.finished());
}

// Distances from the player are 1 for Hidden, 6 for Nearer and 10 for Knob. Hidden would win if
// inactive objects counted, and the stick would then point to +x instead of -x.
TEST_F(InputScriptTest, ChaseSteersTowardTheNearestActiveCarrierUntilNoneIsLeft) {
    scene.FindByPath("/Panel/Knob")->transform().localPosition = Vec3(0, 0, 10);
    scene.FindByPath("/Panel/Hidden")->transform().localPosition = Vec3(1, 0, 0);  // inactive: never chased
    SceneObject* nearer = scene.CreateObject("Nearer");
    nearer->AddComponent<Gadget>();
    nearer->transform().localPosition = Vec3(-6, 0, 0);
    auto script = Read("- {at: 0, chase: Gadget, radius: 1}");
    ASSERT_TRUE(script) << Problems();
    ASSERT_TRUE(script->Check(scene, errors)) << Problems();
    InputScriptPlayer player(scene, *script, nullptr);
    Input& input = Input::Of(scene);

    player.BeforeFrame(0.02f);
    EXPECT_NEAR(input.scriptedJoystick().x, -1.0f, 1e-5) << "toward the nearer one";
    scene.Remove(*nearer);
    // A frame runs after the removal before the player looks again, so the target is chosen anew
    // from what is left in the scene.
    scene.RunFrame(0.02f);
    player.BeforeFrame(0.02f);
    EXPECT_NEAR(input.scriptedJoystick().y, 1.0f, 1e-5) << "then toward the one left";
    scene.RunFrame(0.02f);
    // No frame runs between switching Knob off and the next BeforeFrame, so the step has to look
    // at the active state at that moment rather than keep an earlier target.
    scene.FindByPath("/Panel/Knob")->SetActive(false);
    player.BeforeFrame(0.02f);
    EXPECT_FALSE(input.scriptedJoystickHeld());
    EXPECT_TRUE(player.finished());
    // Running out of targets ends the step normally, but leaves a warning, since the player was
    // never within the radius of any of them.
    EXPECT_EQ(Warnings(), std::vector<std::string>{"input script: chase Gadget finds nothing left to chase"});
}

// One faulty script with the message it must give. Messages start with file, line and column, both
// counted from 1, followed by the step's index counted from 0 where they concern a field.
struct BadScript {
    const char* label;
    const char* text;
    const char* expected;
};

// These are refused by Read, which gets no scene: the grammar, the key names and the registered
// types are enough to judge them. An unknown name is placed at its value, as in 2:16 for Spacebar,
// while an unknown action is placed at its key, as in 1:11 for jump.
TEST_F(InputScriptTest, BadScriptsAreRefusedWithTheirPlace) {
    const BadScript cases[] = {
        {"unknown action", "- {at: 1, jump: true}", "script.yaml:1:11: [0].jump: unknown action\n"},
        {"no time", "- {key: B}", "script.yaml:1:3: [0]: a step needs at (seconds)\n"},
        {"wrong value", "- at: 1\n  joystick: [2, 0]", "script.yaml:2:13: [0].joystick: joystick axes lie in -1..1\n"},
        {"two actions", "- {at: 1, key: A, tap: /Panel}", "script.yaml:1:19: [0].tap: one action per step\n"},
        {"bad pointer state", "- {at: 1, pointer: {x: 1, y: 2, state: sideways}}",
         "script.yaml:1:40: [0].pointer.state: expected down, held or up\n"},
        {"not a list", "at: 1", "script.yaml:1:1: an input script is a list of steps\n"},
        {"unknown key name", "- {at: 0, key: A}\n- {at: 1, key: Spacebar}",
         "script.yaml:2:16: [1].key: unknown key \"Spacebar\" (keys: A-Z, 0-9, F1-F12, Left, Right, Up, Down, Space, "
         "Escape, Return, Tab, Backspace, Shift, Control)\n"},
        {"lower-case key name", "- {at: 1, key: b}", "script.yaml:1:16: [0].key: unknown key \"b\""},
        {"unknown operation of a type", "- {at: 1, call: {path: /Panel/Knob, component: Gadget, op: Explode}}",
         "script.yaml:1:60: [0].call.op: unknown operation \"Explode\" of Gadget (it has Bump, AddCount)\n"},
        {"unknown operation of any type", "- {at: 1, call: {path: /Panel/Knob, op: Explode}}",
         "script.yaml:1:41: [0].call.op: unknown operation \"Explode\": no component type has one\n"},
        {"unknown component", "- {at: 1, call: {path: /Panel/Knob, component: Widget, op: Bump}}",
         "script.yaml:1:48: [0].call.component: unknown component type \"Widget\"\n"},
        {"unknown chased type", "- {at: 0, chase: Dragon}",
         "script.yaml:1:18: [0].chase: unknown component type \"Dragon\"\n"},
    };
    for (const BadScript& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(Read(c.text));
        // Compares the beginning because the lower-case key row leaves out the list of key names
        // that follows in the full message.
        EXPECT_THAT(Problems(), ::testing::StartsWith(c.expected));
    }
}

TEST_F(InputScriptTest, KeyNamesAreTheOnesTheInputStateDocuments) {
    for (const char* name :
         {"A", "Z", "0", "9", "F1", "F9", "F10", "F12", "Left", "Space", "Escape", "Shift", "Control"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsKeyName(name));
    }
    // Takes the near misses: F0 and F13 lie just outside F1 to F12, "F1a" and "F1 " have something
    // after a valid name, and "a" and "space" differ from valid names by case alone.
    for (const char* name : {"", "a", "F0", "F13", "F1a", "F1 ", "AA", "Spacebar", "space", "Esc"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsKeyName(name));
    }
}

// These scripts are well formed and name registered operations, so Read accepts them and the fault
// appears when Check looks at the scene. Bump belongs to Gadget, for example, but Player has none.
// The messages give the start of the step, 1:3, not the single field.
TEST_F(InputScriptTest, PathsAndOperationsMustFitTheScene) {
    const BadScript cases[] = {
        {"tap of nothing", "- {at: 1, tap: /Panel/Nope}", "script.yaml:1:3: no object at \"/Panel/Nope\"\n"},
        {"operation of another type", "- {at: 1, call: {path: /Player, op: Bump}}",
         "script.yaml:1:3: \"/Player\" has no component with an operation \"Bump\"\n"},
        {"wrong argument", "- {at: 1, call: {path: /Panel/Knob, component: Gadget, op: AddCount, arg: lots}}",
         "script.yaml:1:3: Gadget.AddCount takes an int argument\n"},
        {"argument to an operation that takes none", "- {at: 1, call: {path: /Panel/Knob, op: Bump, arg: 2}}",
         "script.yaml:1:3: Gadget.Bump takes no argument\n"},
    };
    for (const BadScript& c : cases) {
        SCOPED_TRACE(c.label);
        auto script = Read(c.text);
        // Reading must succeed first; otherwise the expected refusal could come from the wrong
        // stage, and script would be empty when dereferenced.
        ASSERT_TRUE(script) << Problems();
        EXPECT_FALSE(script->Check(scene, errors));
        EXPECT_EQ(Problems(), c.expected);
    }
}

TEST_F(InputScriptTest, AMisfitIsToldAsTheSceneThatCameClosestSeesIt) {
    // The start scene has no /Panel at all; a later scene has it, with a Gadget.
    Scene later;
    // This Knob has a Gadget but no Marker, unlike the one from SetUp, so Blink is registered yet
    // absent here.
    ASSERT_TRUE(Load(later, "objects:\n  - name: Panel\n    children: [{name: Knob, components: [{type: Gadget}]}]\n"))
        << Problems();
    Scene empty;
    const BadScript cases[] = {
        {"the later scene lacks the operation", "- {at: 1, call: {path: /Panel/Knob, op: Blink}}",
         "script.yaml:1:3: \"/Panel/Knob\" has no component with an operation \"Blink\"\n"},
        {"the later scene's operation takes another argument",
         "- {at: 1, call: {path: /Panel/Knob, op: AddCount, arg: lots}}",
         "script.yaml:1:3: Gadget.AddCount takes an int argument\n"},
        {"no scene has the object", "- {at: 1, tap: /Nowhere}", "script.yaml:1:3: no object at \"/Nowhere\"\n"},
    };
    for (const BadScript& c : cases) {
        SCOPED_TRACE(c.label);
        auto script = Read(c.text);
        ASSERT_TRUE(script) << Problems();
        // The empty scene comes first and fails earlier, at the path. Expecting the complaint
        // about the operation or argument shows that the message is taken from the scene that got
        // furthest, not from the first in the list.
        EXPECT_FALSE(script->Check(std::vector<Scene*>{&empty, &later}, errors));
        EXPECT_EQ(Problems(), c.expected);
    }
    // One fitting scene is enough: the empty scene lacks the object, but the later one accepts the
    // call with its int argument.
    auto fits = Read("- {at: 1, call: {path: /Panel/Knob, op: AddCount, arg: 3}}");
    ASSERT_TRUE(fits);
    EXPECT_TRUE(fits->Check(std::vector<Scene*>{&empty, &later}, errors)) << Problems();
}

}  // namespace
}  // namespace islet::testing
