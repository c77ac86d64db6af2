/*
 * Starts two platform services from separate components, so a scene can carry either one without
 * the other.
 */
#include "game/progress/service_startup.h"

#include "engine/data/registry.h"
#include "engine/present/services.h"

namespace game {

ISLET_REGISTER(AnalyticsStartup) {}
ISLET_REGISTER(SocialNetworkStartup) {}

void AnalyticsStartup::OnWake() { islet::AnalyticsService::Initialize(scene()); }

void SocialNetworkStartup::OnWake() { islet::SocialNetworkService::Initialize(scene()); }

}  // namespace game
