// The engine's behaviour held still: a scene of falling and stacked bodies, a
// spring pendulum, a trigger that counts what passes, a routine that pushes,
// spawns and removes, and agents walking a built mesh, run for a fixed number
// of frames. Its snapshot's hash is written below. When the engine's
// behaviour changes the hash changes; the test prints the new hash and the
// first object and field that differ from the snapshot kept in
// tests/data/determinism/engine_scene.json. A change that is meant: run the
// test with ISLET_WRITE_GOLDEN=1 to rewrite that file, and put the printed
// hash here.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/data/registry.h"
#include "engine/data/snapshot.h"
#include "engine/data/snapshot_diff.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/spring_joint.h"
#include "engine/routine/routine.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {
namespace {

constexpr std::uint64_t kExpectedHash = 0x2472e501a3a30385ull;
constexpr int kFrames = 600;

// Counts what enters and leaves its trigger.
class PassCounter : public Component {
    ISLET_COMPONENT(PassCounter)
public:
    int enters = 0;
    int leaves = 0;
    void OnTriggerEnter(const Collider&) override { ++enters; }
    void OnTriggerLeave(const Collider&) override { ++leaves; }
};
ISLET_REGISTER(PassCounter) {
    type.Field("enters", &PassCounter::enters).Field("leaves", &PassCounter::leaves);
}

// Every 0.4 s pushes the ball one way or the other, drops a pebble at a random spot and sends the
// walkers to random waypoints; pebbles go again 1.5 s after they came.
class Stirrer : public Component {
    ISLET_COMPONENT(Stirrer)
public:
    Ref<PhysicsBody> ball;
    std::vector<Ref<NavAgent>> walkers;
    int rounds = 0;
    int pebbles = 0;

    void OnFirstFrame() override { StartRoutine(Stir()); }

private:
    Routine Stir() {
        co_await Seconds(0.4);
        ++rounds;
        if (PhysicsBody* b = ball.get()) b->AddImpulse(Vec3(rounds % 2 ? 2.0f : -2.0f, 1.0f, 0.5f));
        SceneObject* pebble = scene().CreateObject("Pebble");
        pebble->transform().SetPosition(Vec3(scene().random.Range(-4.0f, 4.0f), 4, scene().random.Range(-4.0f, 4.0f)));
        pebble->AddComponent<SphereCollider>()->radius = 0.2f;
        pebble->AddComponent<PhysicsBody>()->mass = 0.2f;
        scene().Remove(*pebble, 1.5f);
        ++pebbles;
        for (const Ref<NavAgent>& walker : walkers)
            if (NavAgent* agent = walker.get())
                agent->SetDestination(Vec3(scene().random.Range(-8.0f, 8.0f), 0, scene().random.Range(-8.0f, 8.0f)));
        StartRoutine(Stir());
    }
};
ISLET_REGISTER(Stirrer) {
    type.Field("ball", &Stirrer::ball)
        .Field("walkers", &Stirrer::walkers)
        .Field("rounds", &Stirrer::rounds)
        .Field("pebbles", &Stirrer::pebbles);
}

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

std::filesystem::path Golden() {
    return std::filesystem::path(ISLET_SOURCE_DIR) / "tests/data/determinism/engine_scene.json";
}

class EngineSceneTest : public SceneFixture {
protected:
    SceneObject* Place(const std::string& name, const Vec3& at) {
        SceneObject* o = scene.CreateObject(name);
        o->transform().SetPosition(at);
        return o;
    }
    PhysicsBody* Box(const std::string& name, const Vec3& at, const Vec3& size, bool dynamic) {
        SceneObject* o = Place(name, at);
        o->AddComponent<BoxCollider>()->size = size;
        return dynamic ? o->AddComponent<PhysicsBody>() : nullptr;
    }

    void Build() {
        Box("Ground", Vec3(0, -0.5f, 0), Vec3(30, 1, 30), false);
        // A stack that settles and a box that falls on it at an angle.
        for (int i = 0; i < 5; ++i) Box("Stack", Vec3(3 + 0.05f * i, 0.5f + i * 1.01f, 0), Vec3(1), true);
        PhysicsBody* faller = Box("Faller", Vec3(3.4f, 8, 0.3f), Vec3(0.8f), true);
        faller->object().transform().SetRotation(glm::quat(Vec3(0.3f, 0.2f, 0.1f)));
        faller->angularVelocity = Vec3(0, 2, 0);
        // A ball on a spring under a fixed hook.
        SceneObject* hook = Place("Hook", Vec3(-3, 5, 0));
        hook->AddComponent<SphereCollider>()->radius = 0.1f;
        PhysicsBody* hookBody = hook->AddComponent<PhysicsBody>();
        hookBody->isKinematic = true;
        SceneObject* ball = Place("Ball", Vec3(-2, 3, 0));
        ball->AddComponent<SphereCollider>()->radius = 0.3f;
        PhysicsBody* ballBody = ball->AddComponent<PhysicsBody>();
        ballBody->drag = 0.1f;
        SpringJoint* spring = ball->AddComponent<SpringJoint>();
        spring->connectedBody = hookBody;
        spring->spring = 40;
        spring->damper = 0.5f;
        // A gate the ball swings through and the pebbles fall through.
        SceneObject* gate = Place("Gate", Vec3(-2, 2.5f, 0));
        BoxCollider* gateBox = gate->AddComponent<BoxCollider>();
        gateBox->size = Vec3(1.5f, 2, 3);
        gateBox->isTrigger = true;
        gate->AddComponent<PassCounter>();
        SceneObject* floorZone = Place("FloorZone", Vec3(0, 0.5f, 0));
        BoxCollider* zoneBox = floorZone->AddComponent<BoxCollider>();
        zoneBox->size = Vec3(9, 1, 9);
        zoneBox->isTrigger = true;
        floorZone->AddComponent<PassCounter>();

        // Walkers on a mesh built from the ground's shape.
        NavBuildSettings settings;
        settings.areaCenter = Vec3(0, 0, 0);
        settings.areaSize = Vec3(30, 10, 30);
        NavGeometry geometry;
        geometry.AddBox(Mat4(1), Vec3(0, -0.5f, 0), Vec3(30, 1, 30), NavSurface::Walkable);
        NavBuildResult built = NavigationSystem::Of(scene).Build(scene, settings, geometry);
        ASSERT_TRUE(built.ok) << built.error;
        SceneObject* stirrer = Place("Stirrer", Vec3(0));
        Stirrer* stir = stirrer->AddComponent<Stirrer>();
        stir->ball = ballBody;
        for (int i = 0; i < 3; ++i) {
            SceneObject* walker = Place("Walker", Vec3(-6 + 6 * i, 0, -6));
            NavAgent* agent = walker->AddComponent<NavAgent>();
            agent->speed = 2 + i;
            stir->walkers.emplace_back(agent);
        }
    }
};

TEST_F(EngineSceneTest, RunsToTheSameStateAsAlways) {
    scene.random.Seed(7);
    Build();
    for (int i = 0; i < kFrames; ++i) Frame();
    const std::string snapshot = WriteSnapshot(scene);
    const std::uint64_t hash = Fnv1a(snapshot);
    char printed[32];
    std::snprintf(printed, sizeof printed, "0x%016llxull", static_cast<unsigned long long>(hash));
    std::printf("engine scene: %d frames, snapshot hash %s\n", kFrames, printed);

    if (std::getenv("ISLET_WRITE_GOLDEN")) {
        std::ofstream(Golden(), std::ios::binary) << snapshot;
        std::printf("engine scene: wrote %s; put the hash above in this test\n", Golden().c_str());
        return;
    }
    if (hash == kExpectedHash) return;
    std::ifstream in(Golden(), std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    std::optional<SnapshotDifference> difference = FirstDifference(kept.str(), snapshot);
    ADD_FAILURE() << "the engine scene ran to another state: hash " << printed << "\n"
                  << (difference ? "first difference from " + Golden().string() + ": " + Describe(*difference)
                                 : "the kept snapshot is the same: only the hash in the test is out of date");
}

}  // namespace
}  // namespace islet::testing
