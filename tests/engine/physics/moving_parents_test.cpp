// Colliders follow every change of their transform chain: the world copies
// only poses whose change mark moved, so each way a pose can change must show
// in the next step, whatever kind of collider sits at the end of the chain.

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace islet::testing {
namespace {

enum class Kind { Static, Trigger, OnParentBody, OwnKinematicBody, OwnDynamicBody };

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Static:
            return "Static";
        case Kind::Trigger:
            return "Trigger";
        case Kind::OnParentBody:
            return "OnParentBody";
        case Kind::OwnKinematicBody:
            return "OwnKinematicBody";
        case Kind::OwnDynamicBody:
            return "OwnDynamicBody";
    }
    return "?";
}

// A chain Grand (origin) > Parent (2, 0, 0) > Child (1, 0, 0 locally) with a sphere of radius 0.25 on the child,
// and an Other object at (-4, 0, 0) to re-parent to.
struct Chain {
    SceneObject* grand;
    SceneObject* parent;
    SceneObject* child;
    SceneObject* other;
    SphereCollider* sphere;
};

struct ChainChange {
    const char* name;
    std::function<void(Chain&)> apply;
    float radius;  // the sphere's world radius afterwards
};

class MovingParentsTest : public PhysicsFixture, public ::testing::WithParamInterface<std::tuple<ChainChange, Kind>> {
protected:
    Chain Build(Kind kind) {
        Chain c;
        c.grand = Object("Grand", Vec3(0));
        c.parent = Object("Parent", Vec3(2, 0, 0), &c.grand->transform());
        c.child = Object("Child", Vec3(3, 0, 0), &c.parent->transform());
        c.other = Object("Other", Vec3(-4, 0, 0));
        c.sphere = Sphere(*c.child, 0.25f, kind == Kind::Trigger);
        if (kind == Kind::OnParentBody) Body(*c.parent, true);
        if (kind == Kind::OwnKinematicBody) Body(*c.child, true);
        if (kind == Kind::OwnDynamicBody) Body(*c.child)->useGravity = false;
        return c;
    }

    // The top of the collider under a ray cast down through point, from Bullet's own shape and pose.
    bool TopAt(const Vec3& point, const Collider* collider, float& top) {
        RaycastHit hit;
        if (!world().Raycast(point + Vec3(0, 20, 0), Vec3(0, -1, 0), 40, LayerMask::All(), hit, true)) return false;
        top = hit.point.y;
        return hit.collider == collider;
    }
};

TEST_P(MovingParentsTest, TheNextStepPutsTheColliderWhereItsObjectIs) {
    const auto& [change, kind] = GetParam();
    Chain c = Build(kind);
    Steps(3);
    const Vec3 before = c.child->transform().position();
    float top = 0;
    ASSERT_TRUE(TopAt(before, c.sphere, top));

    change.apply(c);
    Steps(1);
    const Vec3 after = c.child->transform().position();
    ASSERT_GT(glm::length(after - before), 0.9f) << "the change moves the child";
    ASSERT_TRUE(TopAt(after, c.sphere, top)) << "at (" << after.x << ", " << after.y << ", " << after.z << ")";
    EXPECT_NEAR(top, after.y + change.radius, 1e-3f) << "scaled with its chain";
    EXPECT_FALSE(TopAt(before, c.sphere, top)) << "still where it was";
}

const ChainChange kChanges[] = {
    // Fields written directly, as animations, tweens and game code do.
    {"ParentMoved", [](Chain& c) { c.parent->transform().localPosition += Vec3(0, 0, 3); }, 0.25f},
    {"ParentTurned",
     [](Chain& c) { c.parent->transform().localRotation = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)); }, 0.25f},
    {"ParentScaled", [](Chain& c) { c.parent->transform().localScale = Vec3(2); }, 0.5f},
    {"GrandparentMoved", [](Chain& c) { c.grand->transform().localPosition = Vec3(0, 5, 4); }, 0.25f},
    {"GrandparentScaledAndParentTurned",
     [](Chain& c) {
         c.grand->transform().localScale = Vec3(3);
         c.parent->transform().localRotation = glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1));
     },
     0.75f},
    {"ChildReparented", [](Chain& c) { c.child->transform().SetParent(&c.other->transform(), false); }, 0.25f},
    {"ChildReparentedUnderAScaledParent",
     [](Chain& c) {
         c.other->transform().localScale = Vec3(2);
         c.child->transform().SetParent(&c.other->transform(), false);
     },
     0.5f},
};

INSTANTIATE_TEST_SUITE_P(Changes, MovingParentsTest,
                         ::testing::Combine(::testing::ValuesIn(kChanges),
                                            ::testing::Values(Kind::Static, Kind::Trigger, Kind::OnParentBody,
                                                              Kind::OwnKinematicBody, Kind::OwnDynamicBody)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + KindName(std::get<1>(info.param));
                         });

using RidingTriggerTest = PhysicsFixture;

// A trigger on a child of a kinematic cart: the cart's move alone carries it into a zone and out again.
TEST_F(RidingTriggerTest, TriggerOnAChildRidesItsMovingParentInAndOut) {
    SceneObject* zone = Object("Zone", Vec3(0));
    Box(*zone, Vec3(2), true);
    Listen(*zone, "Z");
    SceneObject* cart = Object("Cart", Vec3(-6, 0, 0));
    Body(*cart, true);
    SceneObject* sensor = Object("Sensor", Vec3(-6, 2, 0), &cart->transform());
    Sphere(*sensor, 0.25f, true);
    Steps(2);
    EXPECT_TRUE(rec.Take().empty());
    cart->transform().localPosition = Vec3(0, -2, 0);
    Steps(2);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"Z.Enter(Sensor)", "Z.Stay(Sensor)"}));
    cart->transform().localPosition = Vec3(6, -2, 0);
    Steps(2);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"Z.Leave(Sensor)"}));
}

}  // namespace
}  // namespace islet::testing
