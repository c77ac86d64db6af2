/*
 * The component side of navigation: settings are plain registered fields, while commands go to the
 * scene's NavigationSystem and results are read from members kept here. Commands reach the system
 * only while registered_ is true, and enabling and disabling add and remove the agent.
 */
#include "engine/nav/nav_agent.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/nav/navigation.h"

namespace islet {

ISLET_REGISTER(NavAgent) {
    type.Field("speed", &NavAgent::speed)
        .Field("acceleration", &NavAgent::acceleration)
        .Field("angularSpeed", &NavAgent::angularSpeed)
        .Field("stoppingDistance", &NavAgent::stoppingDistance)
        .Field("radius", &NavAgent::radius)
        .Field("height", &NavAgent::height)
        .Field("isStopped", &NavAgent::isStopped)
        .Op("ResetPath", &NavAgent::ResetPath);
}

bool NavAgent::SetDestination(const Vec3& point) {
    if (!registered_) {
        // Warns once per agent. Later refused calls just return false, so a caller asking each
        // frame does not flood the log.
        if (!warned_) {
            warned_ = true;
            scene().log.Warning(object().Path() + ": a disabled navigation agent cannot take a destination");
        }
        return false;
    }
    return NavigationSystem::Of(scene()).SetDestination(*this, point);
}

void NavAgent::ResetPath() {
    if (registered_) NavigationSystem::Of(scene()).ResetPath(*this);
    // Cleared here as well, so the path also goes when the agent is not registered.
    hasPath_ = false;
    remaining_ = 0;
}

// The getters call this before they read, so they return whatever the system updates in it.
void NavAgent::BuildRequested() const {
    if (system_) system_->BuildRequested();
}

bool NavAgent::hasPath() const {
    BuildRequested();
    return hasPath_;
}

Vec3 NavAgent::destination() const {
    BuildRequested();
    return destination_;
}

float NavAgent::remainingDistance() const {
    BuildRequested();
    // 0 also means no path, so check hasPath() before taking it as arrival.
    return hasPath_ ? remaining_ : 0.0f;
}

Vec3 NavAgent::velocity() const {
    BuildRequested();
    return velocity_;
}

bool NavAgent::isOnNavMesh() const {
    BuildRequested();
    return crowdIndex_ >= 0;
}

void NavAgent::OnEnable() {
    if (object().isLive()) NavigationSystem::Of(scene()).AddAgent(*this);
}

void NavAgent::OnDisable() {
    // OnEnable skips objects that are not live, so there may be nothing to remove.
    if (registered_) NavigationSystem::Of(scene()).RemoveAgent(*this);
    velocity_ = Vec3(0);
}

}  // namespace islet
