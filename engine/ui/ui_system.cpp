#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/present/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"

namespace islet {
namespace {

// Lays out again after animation and tweens have moved things.
class UiLayoutPass : public System {
public:
    int order() const override { return 100; }
    void Advance(Scene& scene, float) override { LayoutCanvases(scene); }
};

bool TakesTaps(const SceneObject& o) {
    const UiRect* rect = o.GetComponent<UiRect>();
    if (!rect || !rect->enabled()) return false;
    if (const Button* b = o.GetComponent<Button>(); b && b->enabled()) return true;
    if (const Joystick* j = o.GetComponent<Joystick>(); j && j->enabled()) return true;
    const Image* image = o.GetComponent<Image>();
    return image && image->enabled() && image->raycastTarget;
}

// Visits the active objects under a canvas in drawing order (parents under their children).
void CollectTargets(Transform& parent, std::vector<SceneObject*>& out) {
    for (Transform* child : parent.children()) {
        SceneObject& o = child->object();
        if (!o.activeInHierarchy()) continue;
        if (TakesTaps(o)) out.push_back(&o);
        CollectTargets(*child, out);
    }
}

}  // namespace

UiSystems& UiSystems::Ensure(Scene& scene) {
    if (UiSystems* existing = scene.GetSystem<UiSystems>()) return *existing;
    // The input state is added now: adding it from LatchInput would change the scene's systems while
    // the frame walks them.
    Input::Of(scene);
    scene.GetOrAddSystem<UiLayoutPass>();
    return scene.GetOrAddSystem<UiSystems>(scene);
}

void UiSystems::AddJoystick(Joystick& joystick) {
    std::erase_if(joysticks_, [&](const Ref<Joystick>& j) { return !j.get() || j.get() == &joystick; });
    joysticks_.push_back(&joystick);
}

void UiSystems::AddCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c.get() || c.get() == &canvas; });
    canvases_.push_back(&canvas);
}

const std::vector<Canvas*>& UiSystems::canvases() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c.get(); });
    liveCanvases_.clear();
    for (const Ref<Canvas>& c : canvases_)
        if (c->isActiveAndEnabled()) liveCanvases_.push_back(c.get());
    return liveCanvases_;
}

SceneObject* UiSystems::ElementAt(const Vec2& screenPixels) const {
    std::vector<SceneObject*> targets;
    for (Canvas* canvas : Canvas::All(*scene_)) CollectTargets(canvas->transform(), targets);
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if ((*it)->GetComponent<UiRect>()->Contains(screenPixels)) return *it;
    return nullptr;
}

bool UiSystems::IsPointerOverUi() const { return ElementAt(Input::Of(*scene_).pointerPosition()) != nullptr; }

SceneObject* UiSystems::TapAt(const Vec2& screenPixels) {
    if (SceneObject* element = ElementAt(screenPixels)) {
        for (SceneObject* o = element; o; o = o->parent()) {
            if (Button* button = o->GetComponent<Button>(); button && button->enabled()) {
                TapObject(*o);
                return o;
            }
            if (o->GetComponent<Canvas>()) break;
        }
        // An element that is not a button still takes the tap, so the world under it gets none.
        if (!element->GetComponent<Joystick>()) TapObject(*element);
        return element;
    }
    Camera* camera = Camera::Main(*scene_);
    if (!camera || !picker_) return nullptr;
    SceneObject* hit = picker_(camera->ScreenPointToRay(screenPixels));
    if (hit) TapObject(*hit);
    return hit;
}

void UiSystems::LatchInput(Scene& scene) {
    LayoutCanvases(scene);
    const Input& input = Input::Of(scene);
    std::erase_if(joysticks_, [](const Ref<Joystick>& j) { return !j.get(); });
    // A joystick's reading adds no joysticks: the list stays as it is while they read.
    for (const Ref<Joystick>& ref : joysticks_) {
        Joystick* j = ref.get();
        if (!j || !j->isActiveAndEnabled()) continue;
        scene.Guard(*j, "ReadInput", [&] { j->ReadInput(input); });
    }
    if (input.pointerPressedThisFrame()) TapAt(input.pointerPosition());
    for (const Touch& t : input.touches())
        if (t.phase == Touch::Phase::Began) TapAt(t.position);
}

void TapObject(SceneObject& object) {
    if (!object.activeInHierarchy()) return;
    std::vector<Component*> receivers;
    for (const auto& c : object.components())
        if (c->isActiveAndEnabled()) receivers.push_back(c.get());
    // Removals wait for the end of the frame, so the list stays valid; an earlier receiver may switch a later one off.
    for (Component* c : receivers)
        if (c->isActiveAndEnabled()) object.scene().Guard(*c, "OnTap", [c] { c->OnTap(); });
}

}  // namespace islet
