/*
 * Loads the wild, farm and held slime templates from the main game's content and checks the
 * hierarchy, components and references that game code reaches by position or by link. No frame is
 * run, so the checks see each template just as loading leaves it. When one fails after a content
 * edit, either the template or the code relying on its layout has to change with it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/data/content.h"
#include "engine/data/content_error.h"
#include "engine/data/game_file.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_body.h"
#include "engine/present/renderer.h"
#include "game/player/holding_slime.h"
#include "game/slimes/farm_slime_handler.h"
#include "game/slimes/slime_movement.h"
#include "game/slimes/slime_suction_handler.h"
#include "tests/support/scene_fixture.h"

namespace islet::scenarios {
namespace {

// The slime templates of the main game, as the spawner, the farm, the vacuum and the companion rely on them.
class SlimeTemplatesTest : public islet::testing::SceneFixture {
protected:
    std::shared_ptr<const GameInfo> game;

    void SetUp() override {
        ContentErrors errors;
        auto info = ReadGame(std::filesystem::path(ISLET_SOURCE_DIR) / "content/main", errors);
        ASSERT_TRUE(info) << errors.Format();
        game = std::make_shared<const GameInfo>(*info);
        // The game is not installed as a whole; the scene only gets its layers, before a test
        // loads a template into it.
        scene.SetLayers(game->layers);
    }
    // The check is not fatal and null is still returned, so each test asserts the result before
    // using it.
    SceneObject* Template(const std::string& name) {
        ContentErrors errors;
        SceneObject* root = LoadTemplate(scene, game->Source(), name, errors);
        EXPECT_NE(root, nullptr) << errors.Format();
        return root;
    }
};

TEST_F(SlimeTemplatesTest, WildSlimeHasTheLayoutTheCatchAndTheCompanionExpect) {
    SceneObject* slime = Template("wild_slime");
    ASSERT_NE(slime, nullptr);
    EXPECT_FALSE(slime->activeSelf()) << "switched on by the spawner once placed";
    auto* movement = slime->GetComponent<game::SlimeMovement>();
    ASSERT_NE(movement, nullptr);
    // The link must lead to the agent on this very slime; an agent elsewhere in the template would
    // fail.
    EXPECT_EQ(movement->agent.get(), slime->GetComponent<NavAgent>());
    ASSERT_TRUE(movement->obj && movement->slimeSuctionHandler && movement->icosphere);

    game::SlimeSuctionHandler* suction = movement->slimeSuctionHandler.get();
    Transform& trigger = suction->transform();
    // Makes sure of two ancestors first, so that the third parent() call below is not made on
    // null. The chain is trigger, parent, grandparent, slime: adding or removing one level in
    // between breaks it.
    ASSERT_TRUE(trigger.parent() && trigger.parent()->parent());
    EXPECT_EQ(trigger.parent()->parent()->parent(), &slime->transform())
        << "the companion takes the object three levels above the slime's trigger as the slime";
    auto* volume = trigger.object().GetComponent<Collider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger);
    // Movement and suction handler must point at each other; the opposite direction was followed
    // above to get suction.
    EXPECT_EQ(suction->slimeMovement.get(), movement);

    ASSERT_TRUE(suction->icosphere);
    EXPECT_EQ(suction->icosphere->parent(), slime) << "the catch removes the icosphere's parent: the whole slime";
    EXPECT_EQ(suction->rend.get(), movement->icosphere.get())
        << "the spawner's colour is the colour the companion reads";

    // Counts the parts named "Root", the only ones that also need a solid collider; the others
    // need just a physics body.
    int resting = 0;
    // Sizes are compared by the length of the scale vector. As parts and body shrink at the same
    // rate, a part of scale 0.5 beside a body of scale 1 would vanish first and end the catch with
    // half the body still showing, so no part may start smaller than the body.
    for (const Ref<Transform>& part : suction->slimeParts) {
        ASSERT_TRUE(part);
        SCOPED_TRACE(part->object().name);
        EXPECT_NE(part->object().GetComponent<PhysicsBody>(), nullptr);
        // The catch shrinks parts and body at the same rate and ends with the first part gone.
        EXPECT_GE(glm::length(part->localScale), glm::length(suction->icosphere->transform().localScale))
            << "the body is gone before the catch ends";
        if (part->object().name == "Root") {
            ++resting;
            auto* collider = part->object().GetComponent<Collider>();
            ASSERT_NE(collider, nullptr);
            EXPECT_FALSE(collider->isTrigger) << "the floor counts collisions, not trigger contacts";
        }
    }
    // Also catches an empty slimeParts list, for which the loop above checks nothing.
    EXPECT_EQ(resting, 1);
}

TEST_F(SlimeTemplatesTest, FarmSlimeCarriesItsHopAndItsBodyRendererOnTheSecondChild) {
    SceneObject* slime = Template("farm_slime");
    ASSERT_NE(slime, nullptr);
    EXPECT_FALSE(slime->activeSelf()) << "switched on by the farm once placed";
    EXPECT_NE(slime->GetComponent<game::FarmSlimeHandler>(), nullptr);
    // Children count from zero, so this is the second one. The farm goes by position, not name:
    // putting another child before the body in the template breaks the colouring.
    Transform* body = slime->transform().GetChild(1);
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->object().GetComponent<Renderer>(), nullptr) << "the farm colours the second child's renderer";
}

TEST_F(SlimeTemplatesTest, HeldSlimeNamesTheRendererTheCompanionColours) {
    SceneObject* slime = Template("held_slime");
    ASSERT_NE(slime, nullptr);
    auto* holding = slime->GetComponent<game::HoldingSlime>();
    ASSERT_NE(holding, nullptr);
    ASSERT_TRUE(holding->icosphere);
    // The renderer must sit below this slime's own root, so that colouring it changes the held
    // slime and not some other object.
    EXPECT_TRUE(holding->icosphere->object().transform().IsChildOf(slime->transform()));
}

}  // namespace
}  // namespace islet::scenarios
