// The routine and timed-call operations of Component live here, beside the
// scheduler, so that core knows nothing of coroutines.

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/routine/scheduler.h"

namespace islet {

RoutineId Component::StartRoutine(Routine routine) {
    return RoutineScheduler::Of(scene()).Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    // The scheduler sets hasTimedWork_ in Start and Invoke. While it is unset there is nothing to
    // stop, and calling Of would add a scheduler to the scene just to search it.
    if (hasTimedWork_) RoutineScheduler::Of(scene()).Stop(id);
}

void Component::StopAllRoutines() {
    if (hasTimedWork_) RoutineScheduler::Of(scene()).StopAll(*this);
}

void Component::Invoke(const std::string& name, float delaySeconds, std::function<void()> call) {
    // A period of 0 tells the scheduler to run the call once and then drop it.
    RoutineScheduler::Of(scene()).Invoke(*this, name, delaySeconds, 0, std::move(call));
}

void Component::InvokeRepeating(const std::string& name, float delaySeconds, float periodSeconds,
                                std::function<void()> call) {
    RoutineScheduler::Of(scene()).Invoke(*this, name, delaySeconds, periodSeconds > 0 ? periodSeconds : 1e-9,
                                         std::move(call));
}

void Component::CancelInvoke(const std::string& name) {
    if (hasTimedWork_) RoutineScheduler::Of(scene()).Cancel(*this, name);
}

bool Component::IsInvoking(const std::string& name) const {
    if (!hasTimedWork_) return false;
    // Of adds a scheduler where there is none; a query should leave the scene as it is, so this
    // looks one up and answers false on null.
    auto* scheduler = scene().GetSystem<RoutineScheduler>();
    return scheduler && scheduler->IsInvoking(*this, name);
}

}  // namespace islet
