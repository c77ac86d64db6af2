/*
 * Feeds one scene written as YAML through the loader and checks it from both ends: the live
 * components first, then the JSON snapshot of the same scene. Load() serves the text from memory
 * and collects problems in errors. The single test presses the button, holds an arrow key and sets
 * an animation parameter before the snapshot is taken, so the snapshot shows state produced by
 * running as well as values written in the content.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/data/content.h"
#include "engine/data/snapshot.h"
#include "engine/present/animation_controller.h"
#include "engine/present/camera.h"
#include "engine/present/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/gradient.h"
#include "engine/ui/joystick.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_fixture.h"

namespace islet::testing {
namespace {

// Presentation and interface written as content, loaded, run and read back from a snapshot.
const char* kScene = R"(
assets:
  - {kind: material, name: Slime, color: [0.2, 0.9, 0.3, 1]}
  - kind: gradient
    name: Health
    keys: [{time: 0, color: [1, 0, 0, 1]}, {time: 1, color: [0, 1, 0, 1]}]
  - kind: animation_graph
    name: Menu
    parameters: [{name: show, kind: Bool}]
    states:
      - {name: Open, conditions: [{parameter: show, test: If}], loop: false, length: 0.5}
      - {name: Closed}
objects:
  - name: Main Camera
    tag: MainCamera
    position: [0, 5, -10]
    components:
      - {type: Camera, fieldOfView: 50}
  - name: Slime
    position: [0, 0, 5]
    components:
      - {type: MeshRenderer, mesh: Sphere, material: Slime}
  - name: Manager
    components:
      - {type: TapReceiver}
  - name: Hud
    components:
      - {type: Canvas}
    children:
      - name: Joystick
        components:
          - {type: UiRect, anchorMin: [0, 0], anchorMax: [0, 0], anchoredPosition: [300, 300], size: [300, 300]}
          - {type: Joystick, deadZone: 0.2}
      - name: Panel
        components:
          - {type: AnimationController, graph: Menu}
      - name: BuyButton
        components:
          - {type: UiRect, size: [200, 100]}
          - {type: Image}
          - {type: Button, target: "/Manager#TapReceiver", op: Hit}
      - name: HealthBar
        components:
          - {type: Slider, maxValue: 100, value: 250, fill: /Hud/HealthBar/Fill}
        children:
          - name: Fill
            components:
              - {type: Image, fillMethod: Horizontal}
)";

// The inherited canvas pointer stays null here because SetUp creates nothing, so Element() would
// need an explicit parent; the test finds its objects by path instead.
class ContentTest : public UiFixture {
protected:
    void SetUp() override {}  // the canvas comes from the file

    // Answers for scene.yaml alone. Any other name yields nullopt, so the scene text has to be
    // complete in itself.
    bool Load() {
        ContentSource source;
        source.read = [](const std::string& name) -> std::optional<std::string> {
            if (name == "scene.yaml") return std::string(kScene);
            return std::nullopt;
        };
        return LoadSceneFile(scene, source, "scene.yaml", errors);
    }
    ContentErrors errors;
};

TEST_F(ContentTest, ContentSetsUpEveryPieceAndSnapshotsShowItsState) {
    // Stops the test when loading fails, since the lookups below dereference their results without
    // a null check.
    ASSERT_TRUE(Load()) << errors.Format();
    auto* receiver = scene.FindByPath("/Manager")->GetComponent<TapReceiver>();
    PressAt({540, 960});
    EXPECT_EQ(receiver->hits, 1) << "the button bound in content";
    // The key stays down and the parameter stays set, so the one Frame() below brings both into
    // the state that the snapshot reports.
    Input::Of(scene).PressKey("Left");
    scene.FindByPath("/Hud/Panel")->GetComponent<AnimationController>()->SetBool("show", true);
    Frame();
    EXPECT_EQ(scene.FindByPath("/Hud/Joystick")->GetComponent<Joystick>()->Horizontal(), -1);
    auto* slider = scene.FindByPath("/Hud/HealthBar")->GetComponent<Slider>();
    // The content asks for 250 with a maximum of 100. The clamped value is also why the fill image
    // reads a full 1.0 further down.
    EXPECT_EQ(slider->value(), 100) << "clamped once enabled";
    EXPECT_TRUE(scene.FindByPath("/Slime")->GetComponent<MeshRenderer>()->isVisible());

    Json snapshot = Json::parse(WriteSnapshot(scene));
    std::map<std::string, Json> fields;
    // Flattens the snapshot to path#type keys such as /Hud/Joystick#Joystick. Two components of
    // one type on one object would share a key and the later would replace the earlier; this scene
    // has no such pair. Looking up a wrong key inserts an empty entry, so the comparison fails.
    for (const Json& object : snapshot["objects"])
        for (const Json& component : object["components"])
            fields[object["path"].get<std::string>() + "#" + component["type"].get<std::string>()] = component["fields"];
    EXPECT_EQ(fields["/Hud/Joystick#Joystick"]["axes"], Json::array({-1.0, 0.0}));
    EXPECT_EQ(fields["/Hud/Panel#AnimationController"]["state"], "Open");
    // The snapshot writes a Bool parameter as a number: true reads back as 1.0.
    EXPECT_EQ(fields["/Hud/Panel#AnimationController"]["parameters"][0]["value"], 1.0);
    EXPECT_EQ(fields["/Hud/HealthBar#Slider"]["value"], 100.0);
    EXPECT_EQ(fields["/Hud/HealthBar/Fill#Image"]["fillAmount"], 1.0);
    EXPECT_EQ(fields["/Slime#MeshRenderer"]["material"], "Slime");
    EXPECT_EQ(fields["/Slime#MeshRenderer"]["mesh"], "Sphere");
    EXPECT_EQ(fields["/Hud/BuyButton#Button"]["target"], "/Manager#TapReceiver");
    EXPECT_EQ(fields["/Main Camera#Camera"]["fieldOfView"], 50.0);
    auto* gradient = AssetStore::Of(scene).Find<Gradient>("Health");
    ASSERT_NE(gradient, nullptr);
    // Halfway between red at 0 and green at 1, red and green each contribute 0.5 and alpha stays
    // 1.
    EXPECT_EQ(gradient->Evaluate(0.5f), Color(0.5f, 0.5f, 0, 1));
}

}  // namespace
}  // namespace islet::testing
