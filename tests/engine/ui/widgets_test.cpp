/*
 * Exercises buttons, sliders and images on a real canvas, then taps that miss the interface and
 * travel into the world. The fixture binds a centred button to a counting receiver, so a tap's
 * effect is read from the receiver's counters. Pointer presses go through hit testing and frames,
 * while TapObject() taps an object directly, and both have to obey the same conditions. Slider and
 * image checks read values straight after the setters, with no frame between.
 */
#include <gtest/gtest.h>

#include "engine/present/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "tests/engine/ui/ui_fixture.h"

namespace islet::testing {
namespace {

class WidgetsTest : public UiFixture {
protected:
    TapReceiver* receiver = nullptr;
    Button* button = nullptr;

    // A 200 x 100 button at the centre of the screen bound to receiver.Hit.
    void SetUp() override {
        // The base creates the canvas that Element() attaches to, so it has to run first. The last
        // Frame() lays the button out before any press.
        UiFixture::SetUp();
        receiver = scene.CreateObject("Manager")->AddComponent<TapReceiver>();
        UiRect* rect = Element("BuyButton", {0.5f, 0.5f}, {0, 0}, {200, 100});
        rect->object().AddComponent<Image>();
        button = rect->object().AddComponent<Button>();
        button->target = receiver;
        button->op = "Hit";
        Frame();
    }
};

// Each of the last three cases turns off one condition and leaves the other two on, so a tap that
// gets through points to the condition that was not respected.
TEST_F(WidgetsTest, ATapCallsTheBoundOperationOnlyWhileInteractableAndActive) {
    struct Case {
        const char* name;
        bool interactable, enabled, active;
        int hits;
    } cases[] = {
        {"ready", true, true, true, 1},
        {"not interactable", false, true, true, 0},
        {"button disabled", true, false, true, 0},
        {"object switched off", true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->interactable = c.interactable;
        button->SetEnabled(c.enabled);
        button->object().SetActive(c.active);
        receiver->hits = 0;
        PressAt({540, 960});
        EXPECT_EQ(receiver->hits, c.hits) << "pointer press";
        // Cleared between the two kinds of tap so that each is counted alone.
        receiver->hits = 0;
        TapObject(button->object());
        EXPECT_EQ(receiver->hits, c.hits) << "scripted tap";
    }
}

TEST_F(WidgetsTest, TapsLandOnlyInsideAndReachTheButtonThroughItsLabel) {
    // The button covers 440 to 640 across and 910 to 1010 up, so 690 misses it.
    PressAt({540 + 150, 960});
    EXPECT_EQ(receiver->hits, 0) << "outside the button";
    UiRect* label = Element("Label", {0.5f, 0.5f}, {0, 0}, {180, 80}, &button->transform());
    label->object().AddComponent<Image>();  // takes taps, and passes them to its button
    label->object().AddComponent<TextLabel>()->text = "Buy";
    // (620, 990) lies inside the label, which spans 450 to 630 and 920 to 1000. The label's image
    // is hit, and the tap is passed up to the parent button.
    PressAt({540 + 80, 960 + 30});
    EXPECT_EQ(receiver->hits, 1);
    Input::Of(scene).SetPointer({540, 960}, true);
    Frame();
    // A second frame with the pointer still down must add nothing: one hit from the press before
    // plus one from this hold makes 2.
    Frame();
    EXPECT_EQ(receiver->hits, 2) << "holding the pointer is one tap";
}

TEST_F(WidgetsTest, ArgumentsReachOperationsAndBadBindingsAreLogged) {
    button->op = "Add";
    // The argument is text and is converted to the operation's int parameter when the tap is made.
    button->argument = "25";
    TapObject(button->object());
    EXPECT_EQ(receiver->added, 25);
    int listened = 0;
    button->AddListener([&] { ++listened; });
    button->op = "Nope";
    TapObject(button->object());
    EXPECT_EQ(listened, 1) << "listeners run even when the binding is broken";
    button->op = "Add";
    // Text that is not a number fails to convert, so Add is not run and the sum stays at 25.
    button->argument = "many";
    TapObject(button->object());
    button->target = nullptr;
    TapObject(button->object());
    EXPECT_EQ(receiver->added, 25);
    // One error for each broken tap, in order: the unknown operation, the bad argument, the null
    // target.
    ASSERT_EQ(Errors().size(), 3u);
    EXPECT_NE(Errors()[0].find("no operation \"Nope\""), std::string::npos) << Errors()[0];
}

TEST_F(WidgetsTest, TheTintFollowsInteractable) {
    EXPECT_EQ(button->tint(), button->normalColor);
    EXPECT_EQ(button->targetImage(), button->GetComponent<Image>());
    // The tint is read with no frame in between, so it has to follow the flag directly.
    button->interactable = false;
    EXPECT_EQ(button->tint(), button->disabledColor);
}

// Results such as 130 stored as 100, or -7 as 0, have to reach the linked fill image as well, as
// the normalized value.
TEST_F(WidgetsTest, SlidersClampAndNormalize) {
    Slider* slider = scene.CreateObject("Health")->AddComponent<Slider>();
    Image* fill = scene.CreateObject("Fill")->AddComponent<Image>();
    slider->fill = fill;
    slider->SetMaxValue(100);
    struct Case {
        float value, stored, normalized;
    } cases[] = {{50, 50, 0.5f}, {-7, 0, 0}, {130, 100, 1}, {100, 100, 1}, {25, 25, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        slider->SetValue(c.value);
        EXPECT_FLOAT_EQ(slider->value(), c.stored);
        EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalized);
        EXPECT_FLOAT_EQ(fill->fill(), c.normalized);
    }
    // The last case left 25 in the slider, which is above the new maximum.
    slider->SetMaxValue(20);
    EXPECT_FLOAT_EQ(slider->value(), 20) << "a lower maximum pulls the value in";
    slider->SetMinValue(10);
    slider->SetNormalizedValue(0.5f);
    // Half of the range from 10 to 20 is 10 + 0.5 * 10 = 15.
    EXPECT_FLOAT_EQ(slider->value(), 15);
    // A maximum below the minimum is raised to it, which leaves the range 10 to 10. The normalized
    // value is then defined as 0 and does not divide by the zero width.
    slider->SetMaxValue(5);
    EXPECT_FLOAT_EQ(slider->maxValue(), 10);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0) << "an empty range";
}

TEST_F(WidgetsTest, ImageFillIsClamped) {
    Image* image = button->GetComponent<Image>();
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->fillAmount, 1);
    // Writing the field goes past the setter's clamp, so fill() has to clamp when it is read.
    image->fillAmount = -2;
    EXPECT_EQ(image->fill(), 0);
}

}  // namespace
}  // namespace islet::testing

namespace islet::testing {
namespace {

// Taps a component in the world through the main camera's ray; counts them.
class Tappable : public Component {
    ISLET_COMPONENT(Tappable)
public:
    int taps = 0;
    void OnTap() override { ++taps; }
};

ISLET_REGISTER(Tappable) {}

TEST_F(WidgetsTest, TapsOffTheInterfaceGoToTheObjectAlongTheCameraRay) {
    scene.CreateObject("Camera")->AddComponent<Camera>();
    Tappable* rock = scene.CreateObject("Rock")->AddComponent<Tappable>();
    std::vector<Ray> rays;
    // Stands in for a world hit test: rays leaning right find the rock, others find nothing. It
    // also records each ray, so the test can tell whether the picker was asked at all.
    UiSystems::Ensure(scene).SetObjectPicker([&](const Ray& ray) -> SceneObject* {
        rays.push_back(ray);
        return ray.direction.x > 0.1f ? &rock->object() : nullptr;
    });
    // x = 1000 is right of the button and of the screen centre, so the ray leans right. x = 100
    // below also misses the button but leans left.
    PressAt({1000, 960});
    EXPECT_EQ(rock->taps, 1);
    ASSERT_EQ(rays.size(), 1u);
    EXPECT_GT(rays[0].direction.z, 0) << "along the camera's view";
    PressAt({100, 960});
    EXPECT_EQ(rock->taps, 1) << "the picker found nothing there";
    PressAt({540, 960});
    EXPECT_EQ(rays.size(), 2u) << "a tap on the button does not reach the world";
    EXPECT_EQ(receiver->hits, 1);
    // Hovering is tested with the pointer up: the query depends on where the pointer is, not on a
    // press.
    Input::Of(scene).SetPointer({540, 960}, false);
    Frame();
    EXPECT_TRUE(UiSystems::Ensure(scene).IsPointerOverUi());
    Input::Of(scene).SetPointer({10, 10}, false);
    Frame();
    EXPECT_FALSE(UiSystems::Ensure(scene).IsPointerOverUi());
}

}  // namespace
}  // namespace islet::testing
