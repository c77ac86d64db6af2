// Physics step costs: resting and active bodies, trigger bookkeeping, and
// overlap queries. Each step benchmark also counts heap allocations per step
// in the steady state, ours (operator new) and Bullet's (its aligned
// allocator, routed through a counter below). The side-by-side benchmarks
// step the same world through the engine and through Bullet alone, in turns.

#include <benchmark/benchmark.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "apps/islet/window/alloc_count.h"
#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/queries.h"

namespace {

// Bullet's own allocations; ours are counted by the program's operator new.
std::atomic<std::size_t> bulletAllocations{0};

std::uint64_t Allocations() { return bulletAllocations.load() + islet::window::AllocationCount(); }

void* CountedAlloc(std::size_t size) {
    ++bulletAllocations;
    return std::malloc(size ? size : 1);
}
void CountedFree(void* p) { std::free(p); }

[[maybe_unused]] const bool bulletCounted = [] {
    btAlignedAllocSetCustom(CountedAlloc, CountedFree);
    return true;
}();

}  // namespace

namespace islet {
namespace {

// Listens to every trigger event, so dispatch is part of what is measured.
class StayCounter : public Component {
    ISLET_COMPONENT(StayCounter)
public:
    long stays = 0;
    void OnTriggerEnter(const Collider&) override {}
    void OnTriggerStay(const Collider&) override { ++stays; }
};
ISLET_REGISTER(StayCounter) {}

SceneObject* Floor(Scene& scene, float half) {
    SceneObject* floor = scene.CreateObject("Floor");
    floor->transform().SetPosition(Vec3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->size = Vec3(half * 2, 1, half * 2);
    return floor;
}

// count boxes on a floor in a square grid, 1.5 m apart, just above it.
std::vector<PhysicsBody*> Boxes(Scene& scene, int count) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    Floor(scene, side * 0.75f + 2);
    std::vector<PhysicsBody*> bodies;
    for (int i = 0; i < count; ++i) {
        SceneObject* o = scene.CreateObject("Box");
        o->transform().SetPosition(Vec3((i % side - side / 2) * 1.5f, 0.51f, (i / side - side / 2) * 1.5f));
        o->AddComponent<BoxCollider>();
        bodies.push_back(o->AddComponent<PhysicsBody>());
    }
    return bodies;
}

template <class F>
void MeasureSteps(benchmark::State& state, Scene& scene, F&& beforeStep) {
    std::size_t steps = 0;
    std::uint64_t before = Allocations();
    for (auto _ : state) {
        beforeStep(steps);
        scene.RunPhysicsStep();
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(Allocations() - before) / static_cast<double>(steps);
    state.counters["touching"] = PhysicsWorld::Of(scene).touchingPairCount();
    state.counters["awake"] = PhysicsWorld::Of(scene).awakeBodyCount();
}

void BM_StepResting(benchmark::State& state) {
    Scene scene;
    Boxes(scene, static_cast<int>(state.range(0)));
    for (int i = 0; i < 200; ++i) scene.RunPhysicsStep();  // settle and fall asleep
    MeasureSteps(state, scene, [](std::size_t) {});
}
BENCHMARK(BM_StepResting)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Every box is shaken to and fro on the floor, so all stay awake, sliding, in contact and in place.
void BM_StepActive(benchmark::State& state) {
    Scene scene;
    std::vector<PhysicsBody*> bodies = Boxes(scene, static_cast<int>(state.range(0)));
    auto push = [&](std::size_t step) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            float phase = static_cast<float>(step) * 0.3f + static_cast<float>(i);
            bodies[i]->AddForce(Vec3(std::cos(phase), 0, std::sin(phase)) * 20.0f);
        }
    };
    for (std::size_t i = 0; i < 50; ++i) {
        push(i);
        scene.RunPhysicsStep();
    }
    MeasureSteps(state, scene, push);
}
BENCHMARK(BM_StepActive)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// range(0) static trigger volumes, each holding one kinematic box: that many touching pairs, each
// reporting a stay to a listener on both sides every step.
void BM_TriggerBookkeeping(benchmark::State& state) {
    Scene scene;
    const int pairs = static_cast<int>(state.range(0));
    for (int i = 0; i < pairs; ++i) {
        Vec3 at((i % 100) * 3.0f, 0, (i / 100) * 3.0f);
        SceneObject* zone = scene.CreateObject("Zone");
        zone->transform().SetPosition(at);
        zone->AddComponent<BoxCollider>()->isTrigger = true;
        zone->AddComponent<StayCounter>();
        SceneObject* item = scene.CreateObject("Item");
        item->transform().SetPosition(at);
        item->AddComponent<SphereCollider>()->radius = 0.3f;
        item->AddComponent<PhysicsBody>()->isKinematic = true;
        item->AddComponent<StayCounter>();
    }
    for (int i = 0; i < 5; ++i) scene.RunPhysicsStep();
    MeasureSteps(state, scene, [](std::size_t) {});
    state.counters["per_pair_ns"] = benchmark::Counter(static_cast<double>(pairs) * 1e-9,
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TriggerBookkeeping)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Free-point searches: spheres of 0.5 m at points over a floor with 1,000 colliders and a floor-wide trigger.
void BM_OverlapSphereCount(benchmark::State& state) {
    Scene scene;
    Floor(scene, 60);
    SceneObject* area = scene.CreateObject("FloorArea");
    area->AddComponent<BoxCollider>()->size = Vec3(120, 2, 120);
    area->GetComponent<BoxCollider>()->isTrigger = true;
    for (int i = 0; i < 1000; ++i) {
        SceneObject* o = scene.CreateObject("Rock");
        o->transform().SetPosition(Vec3((i % 40) * 3.0f - 60, 0.5f, (i / 40) * 4.8f - 60));
        o->AddComponent<SphereCollider>();
    }
    scene.RunPhysicsStep();
    int found = 0;
    std::size_t queries = 0;
    std::uint64_t before = Allocations();
    for (auto _ : state) {
        float x = static_cast<float>((queries * 7919) % 12000) * 0.01f - 60;
        float z = static_cast<float>((queries * 104729) % 12000) * 0.01f - 60;
        found += OverlapSphereCount(scene, Vec3(x, 0.5f, z), 0.5f);
        ++queries;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(static_cast<int64_t>(queries));
    state.counters["allocs_per_query"] = static_cast<double>(Allocations() - before) / static_cast<double>(queries);
}
BENCHMARK(BM_OverlapSphereCount);

// --- The engine against Bullet alone, side by side --------------------------------------------------
//
// Slimes as the island has them: a root that walks (moved by its transform every step), a kinematic box
// under it sunk into the floor, a jelly sphere free only to move up and down (it follows the root across,
// hops and falls back) and a trigger riding the jelly. The bare side builds the same Bullet objects and
// does what any user of Bullet must to get the same answers: it moves the kinematic boxes, the jellies
// across and the triggers onto their jellies, steps, and lists the touching pairs (contact manifolds with
// points, the triggers' included) in a sorted list it diffs with the last step's, for the enters and
// leaves. The engine side also reads the poses back into the objects and dispatches events to listeners.
// Bullet alone collides spheres with boxes by GJK, its default, or (the closed-form rows) in closed form as
// the engine does, which shows what the engine itself adds.

constexpr float kStep = 0.02f;
constexpr float kSlimeSpacing = 3.0f;
constexpr float kBoxHalf = 0.45f;
constexpr float kJellyRadius = 0.8f;
constexpr float kJellyDrag = 15;
constexpr int kHopEvery = 125;  // steps: 2.5 s

int GridSide(int count) {
    return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
}

// Where slime i's root stands at a step: its place on the grid, walking a circle of 0.5 m at 0.5 m/s.
Vec3 SlimeRoot(int i, int count, std::size_t step) {
    const int side = GridSide(count);
    const float angle = static_cast<float>(step) * kStep + static_cast<float>(i);
    return Vec3((i % side - side / 2) * kSlimeSpacing + 0.5f * std::cos(angle), 0.5f,
                (i / side - side / 2) * kSlimeSpacing + 0.5f * std::sin(angle));
}
bool Hops(int i, std::size_t step) {
    return (step + static_cast<std::size_t>(i) * 7) % kHopEvery == 0;
}
constexpr float kHopImpulse = 4;

// Boxes for reference: a square grid 1.5 m apart, shaken to and fro as BM_StepActive does.
Vec3 BoxAt(int i, int count) {
    const int side = GridSide(count);
    return Vec3((i % side - side / 2) * 1.5f, 0.51f, (i / side - side / 2) * 1.5f);
}
Vec3 Shake(int i, std::size_t step) {
    const float phase = static_cast<float>(step) * 0.3f + static_cast<float>(i);
    return Vec3(std::cos(phase), 0, std::sin(phase)) * 20.0f;
}
float FloorHalf(int count, float spacing) {
    return static_cast<float>(GridSide(count)) * spacing * 0.5f + 2;
}

// The engine's side: a scene holding the world.
class EngineSlimes {
public:
    explicit EngineSlimes(int count) : count_(count) {
        Floor(scene_, FloorHalf(count, kSlimeSpacing));
        for (int i = 0; i < count; ++i) {
            SceneObject* slime = scene_.CreateObject("Slime");
            slime->transform().SetPosition(SlimeRoot(i, count, 0));
            SceneObject* root = scene_.CreateObject("Root", &slime->transform());
            root->transform().localPosition = Vec3(0, -0.5f, 0);
            root->AddComponent<PhysicsBody>()->isKinematic = true;
            root->AddComponent<BoxCollider>()->size = Vec3(kBoxHalf * 2);
            SceneObject* body = scene_.CreateObject("Body", &slime->transform());
            body->transform().localPosition = Vec3(0, 0.85f, 0);
            auto* jelly = body->AddComponent<PhysicsBody>();
            jelly->drag = kJellyDrag;
            jelly->constraints = Freeze::PositionX | Freeze::PositionZ | Freeze::Rotation;
            body->AddComponent<SphereCollider>()->radius = kJellyRadius;
            SceneObject* suction = scene_.CreateObject("Suction", &body->transform());
            auto* trigger = suction->AddComponent<SphereCollider>();
            trigger->isTrigger = true;
            trigger->radius = kJellyRadius;
            suction->AddComponent<StayCounter>();
            roots_.push_back(&slime->transform());
            jellies_.push_back(jelly);
        }
    }
    void Step() {
        for (int i = 0; i < count_; ++i) {
            roots_[i]->SetPosition(SlimeRoot(i, count_, step_));
            if (Hops(i, step_)) jellies_[i]->AddImpulse(Vec3(0, kHopImpulse, 0));
        }
        scene_.RunPhysicsStep();
        ++step_;
    }
    double JellyHeight() const { return jellies_.empty() ? 0 : jellies_[0]->object().transform().position().y; }
    std::size_t touching() { return PhysicsWorld::Of(scene_).touchingPairCount(); }

private:
    Scene scene_;
    int count_;
    std::size_t step_ = 0;
    std::vector<Transform*> roots_;
    std::vector<PhysicsBody*> jellies_;
};

class EngineBoxes {
public:
    explicit EngineBoxes(int count) : bodies_(Boxes(scene_, count)) {}
    void Step() {
        for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->AddForce(Shake(static_cast<int>(i), step_));
        scene_.RunPhysicsStep();
        ++step_;
    }
    std::size_t touching() { return PhysicsWorld::Of(scene_).touchingPairCount(); }

private:
    Scene scene_;
    std::vector<PhysicsBody*> bodies_;
    std::size_t step_ = 0;
};

// Bullet alone.
class BareWorld {
public:
    BareWorld() { world_.setGravity(btVector3(0, -9.81f, 0)); }
    ~BareWorld() {
        for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i) {
            btCollisionObject* o = world_.getCollisionObjectArray()[i];
            if (auto* rigid = btRigidBody::upcast(o))
                world_.removeRigidBody(rigid);
            else
                world_.removeCollisionObject(o);
            delete o;
        }
    }
    void AddFloor(float half) {
        shapes_.push_back(std::make_unique<btBoxShape>(btVector3(half, 0.5f, half)));
        auto* floor = new btCollisionObject;
        floor->setCollisionShape(shapes_.back().get());
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world_.addCollisionObject(floor);
    }
    btRigidBody* AddBody(btCollisionShape* shape, const btVector3& at, float mass) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        auto* rigid = new btRigidBody(info);
        world_.addRigidBody(rigid);
        return rigid;
    }
    // The touching pairs after a step, as sorted keys, and how many began or ended since the last.
    void ListPairs() {
        now_.clear();
        btDispatcher& dispatcher = *world_.getDispatcher();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            if (manifold->getNumContacts() == 0) continue;
            auto a = static_cast<std::uint64_t>(manifold->getBody0()->getBroadphaseHandle()->getUid());
            auto b = static_cast<std::uint64_t>(manifold->getBody1()->getBroadphaseHandle()->getUid());
            now_.push_back(std::min(a, b) << 32 | std::max(a, b));
        }
        std::sort(now_.begin(), now_.end());
        changes_.clear();
        std::set_symmetric_difference(now_.begin(), now_.end(), last_.begin(), last_.end(),
                                      std::back_inserter(changes_));
        events_ += changes_.size();
        now_.swap(last_);
    }
    std::size_t touching() const { return last_.size(); }
    // Spheres against boxes in closed form, as the engine collides them, instead of Bullet's default GJK.
    void CloseFormSphereBox() {
        boxSphere_.m_swapped = true;
        dispatcher_.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox_);
        dispatcher_.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere_);
    }

    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox_, boxSphere_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::uint64_t> now_, last_, changes_;
    std::size_t events_ = 0;
};

// A trigger never pairs with the jelly it rides, as in the engine (one body, one owner).
class NotOwnJelly : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return a->getUserIndex() != b->getUserIndex() || a->getUserIndex2() + b->getUserIndex2() != kJelly + kTrigger;
    }
    enum : int { kFloor = 0, kBox = 1, kJelly = 2, kTrigger = 4 };
};

class BareSlimes {
public:
    explicit BareSlimes(int count, bool closedForm = false) : count_(count) {
        if (closedForm) bare_.CloseFormSphereBox();
        bare_.AddFloor(FloorHalf(count, kSlimeSpacing));
        bare_.world_.getPairCache()->setOverlapFilterCallback(&filter_);
        box_ = std::make_unique<btBoxShape>(btVector3(kBoxHalf, kBoxHalf, kBoxHalf));
        sphere_ = std::make_unique<btSphereShape>(kJellyRadius);
        trigger_ = std::make_unique<btSphereShape>(kJellyRadius);
        for (int i = 0; i < count; ++i) {
            const btVector3 root = ToBt(SlimeRoot(i, count, 0));
            // Kinematic boxes meet the static floor too: the floor counts the slimes lying on it.
            btVector3 inertia(0, 0, 0);
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, box_.get(), inertia);
            info.m_startWorldTransform.setOrigin(root + btVector3(0, -0.5f, 0));
            auto* box = new btRigidBody(info);
            box->setCollisionFlags(box->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            box->setActivationState(DISABLE_DEACTIVATION);
            box->setUserIndex(i);
            box->setUserIndex2(NotOwnJelly::kBox);
            bare_.world_.addRigidBody(box, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            btRigidBody* jelly = bare_.AddBody(sphere_.get(), root + btVector3(0, 0.85f, 0), 1);
            jelly->setLinearFactor(btVector3(0, 1, 0));
            jelly->setAngularFactor(btVector3(0, 0, 0));
            jelly->setDamping(1 - std::exp(-kJellyDrag), 1 - std::exp(-0.05f));
            jelly->setUserIndex(i);
            jelly->setUserIndex2(NotOwnJelly::kJelly);
            auto* trigger = new btCollisionObject;
            trigger->setCollisionShape(trigger_.get());
            trigger->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            trigger->setWorldTransform(jelly->getWorldTransform());
            trigger->setUserIndex(i);
            trigger->setUserIndex2(NotOwnJelly::kTrigger);
            bare_.world_.addCollisionObject(trigger, btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
            boxes_.push_back(box);
            jellies_.push_back(jelly);
            triggers_.push_back(trigger);
        }
    }
    void Step() {
        for (int i = 0; i < count_; ++i) {
            const btVector3 root = ToBt(SlimeRoot(i, count_, step_));
            btTransform pose(btQuaternion::getIdentity(), root + btVector3(0, -0.5f, 0));
            boxes_[i]->setWorldTransform(pose);
            boxes_[i]->setInterpolationWorldTransform(pose);
            btRigidBody& jelly = *jellies_[i];
            btTransform across = jelly.getWorldTransform();
            across.setOrigin(btVector3(root.x(), across.getOrigin().y(), root.z()));
            jelly.setWorldTransform(across);
            jelly.setInterpolationWorldTransform(across);
            if (Hops(i, step_)) {
                jelly.activate();
                jelly.applyCentralImpulse(btVector3(0, kHopImpulse, 0));
            }
            triggers_[i]->setWorldTransform(across);
        }
        bare_.world_.stepSimulation(kStep, 0);
        bare_.ListPairs();
        ++step_;
    }
    double JellyHeight() const { return jellies_.empty() ? 0 : jellies_[0]->getWorldTransform().getOrigin().y(); }
    std::size_t touching() const { return bare_.touching(); }

private:
    static btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
    BareWorld bare_;
    NotOwnJelly filter_;
    int count_;
    std::size_t step_ = 0;
    std::unique_ptr<btCollisionShape> box_, sphere_, trigger_;
    std::vector<btRigidBody*> boxes_, jellies_;
    std::vector<btCollisionObject*> triggers_;
};

class BareSlimesClosedForm : public BareSlimes {
public:
    explicit BareSlimesClosedForm(int count) : BareSlimes(count, true) {}
};

class BareBoxes {
public:
    explicit BareBoxes(int count) {
        bare_.AddFloor(FloorHalf(count, 1.5f));
        box_ = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
        for (int i = 0; i < count; ++i) {
            const Vec3 at = BoxAt(i, count);
            bodies_.push_back(bare_.AddBody(box_.get(), btVector3(at.x, at.y, at.z), 1));
        }
    }
    void Step() {
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            const Vec3 f = Shake(static_cast<int>(i), step_);
            bodies_[i]->activate();
            bodies_[i]->applyCentralForce(btVector3(f.x, f.y, f.z));
        }
        bare_.world_.stepSimulation(kStep, 0);
        bare_.ListPairs();
        ++step_;
    }
    std::size_t touching() const { return bare_.touching(); }

private:
    BareWorld bare_;
    std::unique_ptr<btCollisionShape> box_;
    std::vector<btRigidBody*> bodies_;
    std::size_t step_ = 0;
};

double Median(std::vector<double>& v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Steps both worlds in turns of a block of steps each, so both see the same load on the machine; the
// iteration is one block of each. Reports the median step of each side and their ratio.
template <class Engine, class Bare>
void SideBySide(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kBlock = 25;
    const int count = static_cast<int>(state.range(0));
    Engine engine(count);
    Bare bare(count);
    for (int i = 0; i < 3 * kBlock; ++i) {  // settle: the jellies land, the pairs are found
        engine.Step();
        bare.Step();
    }
    std::vector<double> engineSteps, bareSteps;
    auto run = [](auto& world, std::vector<double>& into) {
        for (int i = 0; i < kBlock; ++i) {
            const Clock::time_point start = Clock::now();
            world.Step();
            into.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    };
    for (auto _ : state) {
        run(engine, engineSteps);
        run(bare, bareSteps);
    }
    const double e = Median(engineSteps), b = Median(bareSteps);
    state.counters["engine_us"] = e;
    state.counters["bullet_us"] = b;
    state.counters["ratio"] = b > 0 ? e / b : 0;
    state.counters["touching_engine"] = static_cast<double>(engine.touching());
    state.counters["touching_bullet"] = static_cast<double>(bare.touching());
}

void BM_SlimesEngineAgainstBullet(benchmark::State& state) {
    SideBySide<EngineSlimes, BareSlimes>(state);
}
BENCHMARK(BM_SlimesEngineAgainstBullet)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2);

// The same, with Bullet alone colliding spheres and boxes in closed form too: what the engine adds.
void BM_SlimesEngineAgainstBulletClosedForm(benchmark::State& state) {
    SideBySide<EngineSlimes, BareSlimesClosedForm>(state);
}
BENCHMARK(BM_SlimesEngineAgainstBulletClosedForm)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_BoxesEngineAgainstBullet(benchmark::State& state) {
    SideBySide<EngineBoxes, BareBoxes>(state);
}
BENCHMARK(BM_BoxesEngineAgainstBullet)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
}  // namespace islet

BENCHMARK_MAIN();
