#include <gtest/gtest.h>

#include "engine/data/registry.h"
#include "engine/routine/routine.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {

// Counts the stages it is called for.
class CountingSystem : public System {
public:
    explicit CountingSystem(int order) : order_(order) {}
    int order() const override { return order_; }
    void RunRoutines(Scene&) override { ++routines; }
    void Advance(Scene&, float) override { ++advances; }
    int routines = 0;
    int advances = 0;

private:
    int order_;
};

// A routine that, on its first resume, adds systems, as a first use of the tweens or the store does.
class SystemAdder : public Component {
    ISLET_COMPONENT(SystemAdder)
public:
    std::vector<CountingSystem*> added;
    Routine AddLater() {
        co_await NextFrame();
        for (int i = 0; i < 40; ++i)
            added.push_back(static_cast<CountingSystem*>(&scene().AddSystem(std::make_unique<CountingSystem>(i % 3 - 1))));
    }
};

ISLET_REGISTER(SystemAdder) {}

namespace {

TEST(SystemAddedInRoutine, JoinsFromTheNextStageWithoutDisturbingTheCurrentOne) {
    Scene scene;
    SystemAdder* adder = scene.CreateObject("A")->AddComponent<SystemAdder>();
    adder->StartRoutine(adder->AddLater());
    scene.RunFrame(1.0f / 60);
    ASSERT_EQ(adder->added.size(), 40u);
    for (CountingSystem* s : adder->added) {
        EXPECT_EQ(s->routines, 0) << "added during the routine stage: it joins from the next stage";
        EXPECT_EQ(s->advances, 1);
    }
    scene.RunFrame(1.0f / 60);
    for (CountingSystem* s : adder->added) EXPECT_EQ(s->routines, 1);
}

}  // namespace
}  // namespace islet::testing
