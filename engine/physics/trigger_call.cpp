/*
 * Answers a matching collider's entry by switching objects on, first by reference and then by
 * path, and last by invoking a named operation on the target.
 */
#include "engine/physics/trigger_call.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"

namespace islet {

ISLET_REGISTER(TriggerCall) {
    type.Field("tag", &TriggerCall::tag)
        .Field("activate", &TriggerCall::activate)
        .Field("activatePaths", &TriggerCall::activatePaths)
        .Field("target", &TriggerCall::target)
        .Field("op", &TriggerCall::op)
        .Field("once", &TriggerCall::once)
        .Field("answered", &TriggerCall::answered);
}

void TriggerCall::OnTriggerEnter(const Collider& other) {
    // An empty tag admits every collider; a mismatch returns before answered is set, so it doesn't
    // use up a once trigger.
    if (!tag.empty() && !other.CompareTag(tag)) return;
    if (once && answered) return;
    // Set before the actions, so with once on, an enter arriving while they run is ignored.
    answered = true;
    for (const Ref<SceneObject>& o : activate)
        if (SceneObject* on = o.get()) on->SetActive(true);
    for (const std::string& path : activatePaths) {
        if (SceneObject* o = scene().FindByPath(path))
            o->SetActive(true);
        else
            scene().ReportMisuse(object(), "TriggerCall", "no object at " + path + " to switch on");
    }
    if (Component* c = target.get(); c && !op.empty()) {
        std::string error;
        if (!InvokeOperation(*c, op, OpArg{}, &error)) scene().ReportMisuse(object(), "TriggerCall", error);
    }
}

}  // namespace islet
