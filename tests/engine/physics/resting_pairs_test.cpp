// Pairs at rest: a pair whose two sides kept their poses and shapes keeps its
// last answer without a new test (a trigger pair its overlap, a pair with
// nothing simulated in it its contacts). It must still report a stay every
// step, and leave or enter as soon as anything about either side changes: a
// move of its own or of a parent, a shape field, a layer, a switch.

#include <gtest/gtest.h>

#include <random>

#include "tests/engine/physics/physics_fixture.h"

namespace islet::testing {
namespace {

using Events = std::vector<std::string>;

// A static trigger "Zone" (4 x 1 x 4 at the origin, heard as "T"); a static box "Col" (0.5) on a child of
// "Holder", one unit right of the holder.
class RestingTriggersTest : public PhysicsFixture {
public:
    SceneObject* zone = nullptr;
    SceneObject* holder = nullptr;
    SceneObject* col = nullptr;

    void Build(const Vec3& holderAt) {
        scene.SetLayers({"Default", "Ghost"});
        world().SetLayerCollision(0, 1, false);
        zone = Object("Zone", Vec3(0));
        Box(*zone, Vec3(4, 1, 4), true);
        Listen(*zone, "T");
        holder = Object("Holder", holderAt);
        col = Object("Col", holderAt + Vec3(1, 0, 0), &holder->transform());
        Box(*col, Vec3(0.5f));
    }
    BoxCollider& zoneBox() { return *zone->GetComponent<BoxCollider>(); }
    BoxCollider& colBox() { return *col->GetComponent<BoxCollider>(); }
    SceneObject* Make(const std::string& name, const Vec3& at) { return Object(name, at); }
    Scene& theScene() { return scene; }
};

TEST_F(RestingTriggersTest, EveryKindOfRestingPairStaysEveryStep) {
    Build(Vec3(0));
    SceneObject* floor = Object("Floor", Vec3(0, -0.5f, 0));
    Box(*floor, Vec3(20, 1, 20));
    SceneObject* crate = Object("Crate", Vec3(-1, 0.26f, -1));  // falls asleep on the floor, inside the zone
    Box(*crate, Vec3(0.5f));
    Body(*crate);
    SceneObject* cart = Object("Cart", Vec3(1, 0, 1));  // kinematic, two colliders on children
    Body(*cart, true);
    Sphere(*Object("Wheel", Vec3(1.5f, 0, 1), &cart->transform()), 0.2f);
    Sphere(*Object("Wheel", Vec3(0.5f, 0, 1), &cart->transform()), 0.2f);
    Steps(200);
    ASSERT_EQ(world().awakeBodyCount(), 0) << "the crate sleeps";
    rec.Clear();
    Events expected{"T.Stay(Col)", "T.Stay(Floor)", "T.Stay(Crate)", "T.Stay(Wheel)", "T.Stay(Wheel)"};
    for (int step = 0; step < 50; ++step) {
        Steps(1);
        ASSERT_EQ(rec.Take(), expected) << "step " << step;
    }
}

struct RestingChange {
    const char* name;
    std::function<void(RestingTriggersTest&)> apply;
};

class RestingPairLeavesTest : public RestingTriggersTest, public ::testing::WithParamInterface<RestingChange> {};

TEST_P(RestingPairLeavesTest, LeavesAtTheFirstStepAfterTheChange) {
    Build(Vec3(0));
    Steps(30);
    rec.Clear();
    GetParam().apply(*this);
    Steps(1);
    EXPECT_EQ(rec.Take(), (Events{"T.Leave(Col)"}));
    Steps(3);
    EXPECT_EQ(rec.Take(), Events{});
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RestingPairLeavesTest,
    ::testing::Values(
        RestingChange{"MovedAway", [](RestingTriggersTest& t) { t.col->transform().localPosition = Vec3(9, 0, 0); }},
        RestingChange{"ParentMovedAway",
                      [](RestingTriggersTest& t) { t.holder->transform().localPosition = Vec3(0, 5, 0); }},
        RestingChange{"ParentTurnedAway",
                      [](RestingTriggersTest& t) {
                          t.holder->transform().localScale = Vec3(4);
                          t.holder->transform().localRotation = glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1));
                      }},
        RestingChange{"ReparentedAway",
                      [](RestingTriggersTest& t) {
                          t.col->transform().SetParent(&t.Make("Far", Vec3(0, 0, 9))->transform(), false);
                      }},
        RestingChange{"ZoneMovedAway",
                      [](RestingTriggersTest& t) { t.zone->transform().localPosition = Vec3(0, 3, 0); }},
        RestingChange{"ZoneShrunk", [](RestingTriggersTest& t) { t.zoneBox().size = Vec3(1); }},
        RestingChange{"ZoneCentreMoved", [](RestingTriggersTest& t) { t.zoneBox().center = Vec3(-3, 0, 0); }},
        RestingChange{"ZoneMadeSolid", [](RestingTriggersTest& t) { t.zoneBox().isTrigger = false; }},
        RestingChange{"ColliderMovedOffItsObject", [](RestingTriggersTest& t) { t.colBox().center = Vec3(0, 4, 0); }},
        RestingChange{"OnAnotherLayer", [](RestingTriggersTest& t) { t.col->layer = 1; }},
        RestingChange{"Disabled", [](RestingTriggersTest& t) { t.colBox().SetEnabled(false); }},
        RestingChange{"ParentSwitchedOff", [](RestingTriggersTest& t) { t.holder->SetActive(false); }},
        RestingChange{"RemovedNow", [](RestingTriggersTest& t) { t.theScene().RemoveNow(*t.col); }}),
    [](const ::testing::TestParamInfo<RestingChange>& info) { return std::string(info.param.name); });

class RestingPairEntersTest : public RestingTriggersTest, public ::testing::WithParamInterface<RestingChange> {};

TEST_P(RestingPairEntersTest, EntersAtTheFirstStepAfterTheChange) {
    Build(Vec3(0, 0, 6));
    Steps(30);
    ASSERT_EQ(rec.Take(), Events{});
    GetParam().apply(*this);
    Steps(2);
    EXPECT_EQ(rec.Take(), (Events{"T.Enter(Col)", "T.Stay(Col)"}));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RestingPairEntersTest,
    ::testing::Values(
        RestingChange{"ParentMovedIn", [](RestingTriggersTest& t) { t.holder->transform().localPosition = Vec3(0); }},
        RestingChange{"ZoneMovedOver",
                      [](RestingTriggersTest& t) { t.zone->transform().localPosition = Vec3(0, 0, 6); }},
        RestingChange{"ZoneGrown", [](RestingTriggersTest& t) { t.zoneBox().size = Vec3(4, 1, 14); }},
        RestingChange{"ColliderGrown", [](RestingTriggersTest& t) { t.colBox().size = Vec3(0.5f, 0.5f, 9); }}),
    [](const ::testing::TestParamInfo<RestingChange>& info) { return std::string(info.param.name); });

TEST_F(RestingTriggersTest, ShapeChangedInsideKeepsStaying) {
    Build(Vec3(0));
    Steps(30);
    rec.Clear();
    colBox().size = Vec3(0.8f);
    zoneBox().size = Vec3(5, 1, 5);
    Steps(3);
    EXPECT_EQ(rec.Take(), (Events{"T.Stay(Col)", "T.Stay(Col)", "T.Stay(Col)"}));
}

// The same scene stepped twice, once testing every pair at every step: the events must not differ.
// Nothing in it is simulated, so both runs see the same geometry step for step.
class RestingTriggersAgreementTest : public PhysicsFixture {
protected:
    Events Run(bool reuse) {
        scene.Clear();
        rec.Clear();
        world().SetReuseRestingPairTests(reuse);
        std::mt19937 random(7);
        auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
        Floor();
        std::vector<SceneObject*> zones, movers, rests;
        for (int i = 0; i < 10; ++i) {
            SceneObject* z = Object("Zone" + std::to_string(i), Vec3(uniform(-8, 8), 0.5f, uniform(-8, 8)));
            Box(*z, Vec3(uniform(1, 4), 1, uniform(1, 4)), true);
            Listen(*z, z->name);
            zones.push_back(z);
        }
        for (int i = 0; i < 10; ++i) {
            SceneObject* r = Object("Rest" + std::to_string(i), Vec3(uniform(-8, 8), 0.24f, uniform(-8, 8)));
            Box(*r, Vec3(0.5f));
            if (i % 2) Body(*r, true);  // only kinematic and static: nothing here depends on Bullet's history
            Listen(*r, r->name);
            rests.push_back(r);
        }
        for (int i = 0; i < 6; ++i) {
            SceneObject* base = Object("Base" + std::to_string(i), Vec3(uniform(-8, 8), 0.3f, uniform(-8, 8)));
            Body(*base, true);
            SceneObject* m = Object("Mover" + std::to_string(i), base->transform().position() + Vec3(0, 0.1f, 0),
                                    &base->transform());
            Sphere(*m, 0.3f, i % 3 == 0);
            Listen(*m, m->name);
            movers.push_back(base);
        }
        // A character that walks now and then and stands still in between, brushing past the rest.
        SceneObject* walker = Object("Walker", Vec3(-9, 1.01f, 0));
        auto* mover = walker->AddComponent<CharacterMover>();
        mover->radius = 0.4f;
        mover->height = 2;
        Listen(*walker, "Walker");
        Events log;
        for (int step = 0; step < 600; ++step) {
            if ((step / 40) % 2 == 0)
                mover->Move(Vec3(std::cos(step * 0.02f), -0.05f, std::sin(step * 0.013f)) * 0.08f);
            // Movers walk for a while, then stand still for a while.
            for (std::size_t i = 0; i < movers.size(); ++i)
                if ((step / 60 + static_cast<int>(i)) % 2 == 0)
                    movers[i]->transform().localPosition +=
                        Vec3(std::cos(step * 0.05f + i), 0, std::sin(step * 0.03f)) * 0.1f;
            if (step % 47 == 0) {
                Collider* c = rests[static_cast<std::size_t>(step / 47) % rests.size()]->GetComponent<BoxCollider>();
                c->SetEnabled(!c->enabled());
            }
            if (step % 53 == 0)
                zones[static_cast<std::size_t>(step / 53) % zones.size()]->GetComponent<BoxCollider>()->size.x =
                    uniform(0.5f, 5);
            if (step % 71 == 0)
                rests[static_cast<std::size_t>(step / 71) % rests.size()]->transform().localPosition.y += 2;
            scene.RunPhysicsStep();
            for (const std::string& e : rec.Take()) log.push_back(std::to_string(step) + " " + e);
        }
        return log;
    }
};

TEST_F(RestingTriggersAgreementTest, ReusedTestsReportWhatTestingEveryPairReports) {
    Events tested = Run(false);
    Events reused = Run(true);
    auto count = [&](const char* what) {
        return std::count_if(tested.begin(), tested.end(),
                             [&](const std::string& e) { return e.find(what) != e.npos; });
    };
    ASSERT_GT(count(".Enter("), 20);
    ASSERT_GT(count(".Leave("), 20);
    ASSERT_GT(count(".Stay("), 1000);
    ASSERT_GT(count(".Begin("), 10) << "kinematic boxes on the floor and the movers' spheres against them";
    ASSERT_GT(count(".End("), 5);
    ASSERT_GT(std::count_if(tested.begin(), tested.end(),
                            [](const std::string& e) { return e.find("Walker.Begin") != e.npos; }),
              3)
        << "the walker meets things";
    ASSERT_EQ(tested.size(), reused.size());
    for (std::size_t i = 0; i < tested.size(); ++i) ASSERT_EQ(tested[i], reused[i]) << "event " << i;
}

// Kinematic boxes sunk into a floor of four static tiles, walking and turning over the tiles' edges, now and
// then lifted clear and put back: the floor tiles hear every box that lies on them. Deep contacts hold
// without a test when tests are reused; the begins and ends must be those of testing every pair.
class SunkBoxesAgreementTest : public PhysicsFixture {
protected:
    Events Run(bool reuse) {
        scene.Clear();
        rec.Clear();
        world().SetReuseRestingPairTests(reuse);
        for (int i = 0; i < 4; ++i) {
            SceneObject* tile = Object("Tile" + std::to_string(i), Vec3(i % 2 ? 2 : -2, -1, i / 2 ? 2 : -2));
            Box(*tile, Vec3(4, 2, 4));
            Listen(*tile, tile->name);
        }
        std::vector<SceneObject*> parts;
        for (int i = 0; i < 12; ++i) {
            const float angle = static_cast<float>(i) * 0.52f;
            SceneObject* part =
                Object("Part" + std::to_string(i), Vec3(2.5f * std::cos(angle), -0.5f, 2.5f * std::sin(angle)));
            Box(*part, Vec3(0.9f));
            Body(*part, true);
            parts.push_back(part);
        }
        Events log;
        for (int step = 0; step < 900; ++step) {
            for (std::size_t i = 0; i < parts.size(); ++i) {
                Transform& t = parts[i]->transform();
                const float s = static_cast<float>(step) * 0.01f + static_cast<float>(i);
                // About a metre a second at 50 steps a second, turning as it goes; off the floor a while.
                t.localPosition.x += 0.02f * std::cos(s);
                t.localPosition.z += 0.02f * std::sin(s * 0.7f);
                t.localRotation = glm::angleAxis(s, Vec3(0, 1, 0));
                if ((step + 37 * static_cast<int>(i)) % 300 == 0) t.localPosition.y = 3;
                if ((step + 37 * static_cast<int>(i)) % 300 == 60) t.localPosition.y = -0.5f;
            }
            scene.RunPhysicsStep();
            for (const std::string& e : rec.Take()) log.push_back(std::to_string(step) + " " + e);
        }
        return log;
    }
};

TEST_F(SunkBoxesAgreementTest, HeldDeepContactsBeginAndEndAsTestedOnes) {
    Events tested = Run(false);
    Events reused = Run(true);
    auto count = [&](const char* what) {
        return std::count_if(tested.begin(), tested.end(),
                             [&](const std::string& e) { return e.find(what) != e.npos; });
    };
    ASSERT_GT(count(".Begin(Part"), 40) << "parts cross the tiles' edges and come back down";
    ASSERT_GT(count(".End(Part"), 30);
    ASSERT_EQ(tested.size(), reused.size());
    for (std::size_t i = 0; i < tested.size(); ++i) ASSERT_EQ(tested[i], reused[i]) << "event " << i;
}

}  // namespace
}  // namespace islet::testing
