/*
 * Drives a scene from a time-ordered list of steps by writing to its input state around each
 * frame. BeforeFrame lets go of the keys tapped last frame, hands the due steps to Act, then has
 * Steer turn a walk or chase into joystick axes; AfterFrame passes the queued file names to the
 * snapshot writer. A walk outlives its step: Act stores only the goal and radius, and Steer works
 * from them frame after frame until arrival, a joystick step or a missing player or target ends
 * it.
 */
#include "engine/script/script_player.h"

#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/input/input_actions.h"

namespace islet {

InputScriptPlayer::InputScriptPlayer(Scene& scene, InputScript script, SnapshotWriter writeSnapshot)
    : scene_(scene), script_(std::move(script)), writeSnapshot_(std::move(writeSnapshot)) {}

void InputScriptPlayer::BeforeFrame(float deltaTime) {
    Input& input = Input::Of(scene_);
    // Released before new steps act, so a key step for the same key in this frame still ends with
    // it pressed.
    for (const std::string& key : keysToRelease_) input.ReleaseKey(key);
    keysToRelease_.clear();
    // The small margin absorbs rounding: a sum of 0.4999995 still triggers a step at 0.5 instead
    // of leaving it a frame late.
    const double frameTime = scene_.time.unscaledTime + deltaTime + 1e-6;
    while (next_ < script_.steps.size() && script_.steps[next_].at <= frameTime) Act(script_.steps[next_++]);
    if (walking_) Steer();
}

void InputScriptPlayer::AfterFrame() {
    for (const std::string& file : pendingSnapshots_)
        if (writeSnapshot_) writeSnapshot_(file);
    // Cleared even without a writer, since finished() waits for this list to empty.
    pendingSnapshots_.clear();
}

void InputScriptPlayer::Act(const ScriptStep& step) {
    Input& input = Input::Of(scene_);
    switch (step.action) {
        case ScriptStep::Action::Joystick:
            // Steer runs after the steps, so a walk left on would overwrite these axes in the same
            // frame.
            walking_ = false;
            input.SetScriptedJoystick(step.axes, step.axes != Vec2(0, 0));
            break;
        case ScriptStep::Action::Key:
            input.PressKey(step.text);
            keysToRelease_.push_back(step.text);
            break;
        case ScriptStep::Action::Hold:
            input.PressKey(step.text);
            break;
        case ScriptStep::Action::Release:
            input.ReleaseKey(step.text);
            break;
        case ScriptStep::Action::Pointer:
            input.SetPointer(step.axes, step.pointerState != ScriptStep::PointerState::Up);
            break;
        case ScriptStep::Action::WalkTo:
        case ScriptStep::Action::Chase:
            walking_ = true;
            walkTarget_ = step.axes;
            walkRadius_ = step.radius;
            // An empty type makes Steer keep walkTarget_ as given; otherwise ChaseTarget replaces
            // it each frame, following a moving target.
            chasedType_ = step.action == ScriptStep::Action::Chase ? step.text : std::string();
            break;
        case ScriptStep::Action::Snapshot:
            pendingSnapshots_.push_back(step.text);
            break;
        case ScriptStep::Action::Tap:
            TapObject(scene_, step.text, "input script");
            break;
        case ScriptStep::Action::Call:
            CallOperation(scene_, step.text, step.component, step.op, step.arg, "input script");
            break;
    }
}

void InputScriptPlayer::Steer() {
    Input& input = Input::Of(scene_);
    SceneObject* player = scene_.FindWithTag("Player");
    if (!player) {
        if (!warnedNoPlayer_) DriverWarning(scene_, "input script: walk_to finds no object tagged Player");
        warnedNoPlayer_ = true;
        input.SetScriptedJoystick(Vec2(0, 0), false);
        walking_ = false;
        return;
    }
    Vec3 at = player->transform().position();
    if (!chasedType_.empty() && !ChaseTarget(at, walkTarget_)) {
        DriverWarning(scene_, "input script: chase " + chasedType_ + " finds nothing left to chase");
        input.SetScriptedJoystick(Vec2(0, 0), false);
        walking_ = false;
        return;
    }
    Vec2 offset = walkTarget_ - Vec2(at.x, at.z);
    float distance = glm::length(offset);
    if (distance <= walkRadius_) {
        input.SetScriptedJoystick(Vec2(0, 0), false);
        walking_ = false;
        return;
    }
    // Dividing by the distance gives a full-length push: an offset of (3, 4) becomes (0.6, 0.8).
    input.SetScriptedJoystick(offset / distance, true);
}

bool InputScriptPlayer::ChaseTarget(const Vec3& from, Vec2& target) const {
    const ComponentType* type = Registry::Get().FindComponent(chasedType_);
    if (!type) return false;
    bool found = false;
    float best = 0;
    scene_.ForEachObject(
        [&](SceneObject& object) {
            if (!object.activeInHierarchy()) return;
            for (const auto& c : object.components()) {
                if (!c->enabled() || !type->isInstance(*c)) continue;
                Vec3 p = object.transform().position();
                float d = glm::length(Vec2(p.x - from.x, p.z - from.z));
                // The strict comparison keeps the first object visited when two are equally near.
                if (!found || d < best) {
                    found = true;
                    best = d;
                    target = Vec2(p.x, p.z);
                }
                // One matching component is enough; this leaves only the callback, and the search
                // goes on to the next object.
                return;
            }
        },
        false);
    return found;
}

}  // namespace islet
