/*
 * Keeps one initialised flag per service in a system on the scene, which the static calls share.
 */
#include "engine/present/services.h"

#include "engine/core/scene.h"

namespace islet {
namespace {

// Lives as long as the scene object, across scene loads: once per run.
class ServiceState : public System {
public:
    bool analytics = false;
    bool social = false;
};

}  // namespace

// The flag is checked before anything is logged, so a repeated call returns false without a second
// line.
bool AnalyticsService::Initialize(Scene& scene) {
    ServiceState& state = scene.GetOrAddSystem<ServiceState>();
    if (state.analytics) return false;
    state.analytics = true;
    scene.log.Info("Analytics service initialised (offline)");
    return true;
}

// Asking also creates the state when absent, with both flags false.
bool AnalyticsService::isInitialized(Scene& scene) { return scene.GetOrAddSystem<ServiceState>().analytics; }

bool SocialNetworkService::Initialize(Scene& scene) {
    ServiceState& state = scene.GetOrAddSystem<ServiceState>();
    if (state.social) return false;
    state.social = true;
    scene.log.Info("Social network service initialised (offline)");
    return true;
}

bool SocialNetworkService::isInitialized(Scene& scene) { return scene.GetOrAddSystem<ServiceState>().social; }

}  // namespace islet
