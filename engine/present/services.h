#pragma once
// The two start-up services: analytics and the social network. Each is
// initialised once per run (later calls do nothing) and logs one line. Both
// work offline: nothing is sent anywhere, no callback is ever made.

namespace islet {

class Scene;

class AnalyticsService {
public:
    // Initialises the service for this run; true the first time.
    static bool Initialize(Scene& scene);
    static bool isInitialized(Scene& scene);
};

class SocialNetworkService {
public:
    // Initialises the service for this run; true the first time.
    static bool Initialize(Scene& scene);
    static bool isInitialized(Scene& scene);
};

}  // namespace islet
