/*
 * Checks that a service starts once per scene: the first Initialize answers true and logs one
 * line, a repeat answers false and logs nothing, even after the scene is cleared.
 */
#include <gtest/gtest.h>

#include "engine/present/services.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {
namespace {

class ServicesTest : public SceneFixture {};

TEST_F(ServicesTest, EachServiceStartsOnceAndSaysSo) {
    EXPECT_FALSE(AnalyticsService::isInitialized(scene));
    EXPECT_TRUE(AnalyticsService::Initialize(scene));
    EXPECT_FALSE(AnalyticsService::Initialize(scene));
    EXPECT_TRUE(SocialNetworkService::Initialize(scene));
    scene.Clear();  // a scene load keeps them started
    EXPECT_FALSE(SocialNetworkService::Initialize(scene));
    EXPECT_EQ(Infos(), (std::vector<std::string>{"Analytics service initialised (offline)", "Social network service initialised (offline)"}));
}

}  // namespace
}  // namespace islet::testing
