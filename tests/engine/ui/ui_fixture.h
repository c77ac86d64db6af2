#pragma once
// A screen-space canvas to build elements on, and a component whose operations count taps.

#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {

class TapReceiver : public Component {
    ISLET_COMPONENT(TapReceiver)
public:
    int hits = 0;
    int added = 0;
    void Hit() { ++hits; }
    void Add(int amount) { added += amount; }
};

class UiFixture : public SceneFixture {
protected:
    Canvas* canvas = nullptr;

    void SetUp() override { canvas = scene.CreateObject("Hud")->AddComponent<Canvas>(); }

    // An element under parent (the canvas when null) with its rectangle.
    UiRect* Element(const char* name, Vec2 anchor, Vec2 position, Vec2 size, Transform* parent = nullptr) {
        SceneObject* o = scene.CreateDetached(name);
        UiRect* rect = o->AddComponent<UiRect>();
        rect->anchorMin = rect->anchorMax = anchor;
        rect->anchoredPosition = position;
        rect->size = size;
        scene.Attach(*o, parent ? parent : &canvas->transform());
        return rect;
    }
    // Presses the pointer at a screen point for one frame, then lets go.
    void PressAt(Vec2 pixels) {
        Input::Of(scene).SetPointer(pixels, true);
        Frame();
        Input::Of(scene).SetPointer(pixels, false);
        Frame();
    }
};

}  // namespace islet::testing
