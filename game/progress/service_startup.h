#pragma once
// AnalyticsStartup and SocialNetworkStartup: each initialises its platform
// service once, when its object wakes. The game uses nothing else of either.

#include "engine/core/component.h"

namespace game {

class AnalyticsStartup : public islet::Component {
    ISLET_COMPONENT(AnalyticsStartup)
private:
    void OnWake() override;
};

class SocialNetworkStartup : public islet::Component {
    ISLET_COMPONENT(SocialNetworkStartup)
private:
    void OnWake() override;
};

}  // namespace game
