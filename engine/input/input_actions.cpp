/*
 * Carries out what a driver does to objects directly, finding them by path and acting at once
 * instead of waiting for the latch. Each entry point first tells the input's listener, even if the
 * action then fails, so that a replay meets the same failure and logs the same warning.
 */
#include "engine/input/input_actions.h"

#include "engine/data/object_path.h"
#include "engine/input/input.h"
#include "engine/input/input_record.h"

namespace islet {

namespace {

void Tell(Scene& scene, const InputCall& call) {
    if (InputListener* listener = Input::Of(scene).listener()) listener->Heard(call);
}

}  // namespace

void TapObject(Scene& scene, const std::string& path, const std::string& source) {
    Tell(scene, InputCall::Tap(path, source));
    SceneObject* object = FindFromRoots(scene.roots(), path);
    if (!object) {
        // This goes straight to the log, not through DriverWarning: the tap was already heard, and
        // replaying it warns again, so a recorded warning would appear twice.
        scene.log.Warning(source + ": tap " + path + " names no object now");
        return;
    }
    if (!object->activeInHierarchy()) return;
    // A tap may add or remove components: hold them by reference.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components()) targets.emplace_back(c.get());
    // Each component is checked just before its own tap, because an earlier tap may have removed
    // or disabled it or deactivated the object.
    for (const Ref<Component>& ref : targets)
        if (Component* c = ref.get(); c && c->enabled() && c->object().activeInHierarchy())
            scene.Guard(*c, "OnTap", [c] { c->OnTap(); });
}

bool CallOperation(Scene& scene, const std::string& path, const std::string& component, const std::string& op,
                   const OpArg& arg, const std::string& source) {
    Tell(scene, InputCall::Call(path, component, op, arg, source));
    SceneObject* object = FindFromRoots(scene.roots(), path);
    const ComponentType* wanted = component.empty() ? nullptr : Registry::Get().FindComponent(component);
    Component* target = nullptr;
    // An unknown component name also leaves wanted null. Without this test it would match like an
    // empty name and call the first component that has op.
    if (object && (component.empty() || wanted))
        for (const auto& c : object->components())
            if ((!wanted || wanted->isInstance(*c)) && c->Type().FindOp(op)) {
                target = c.get();
                break;
            }
    if (!target) {
        scene.log.Warning(source + ": call " + path + " " + op + " names nothing now");
        return false;
    }
    std::string error;
    if (!InvokeOperation(*target, op, arg, &error)) {
        scene.log.Warning(source + ": " + error);
        return false;
    }
    return true;
}

void DriverWarning(Scene& scene, const std::string& text) {
    Tell(scene, InputCall::Warning(text));
    scene.log.Warning(text);
}

// Turns the component into a path and a type name, since a recording can hold those but not a
// reference.
bool CallOperation(Component& target, const std::string& op, const OpArg& arg, const std::string& source) {
    Scene& scene = target.scene();
    return CallOperation(scene, StablePath(target.object()), target.Type().name, op, arg, source);
}

}  // namespace islet
