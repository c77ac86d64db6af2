/*
 * Steps a WaveSpawner through simulated frames and checks when enemies appear, in what order waves
 * repeat and what lets the next wave begin. The fixture puts one spawner and one spawn point in a
 * scene; a test then adds its waves and timings before the first frame runs. From there the
 * spawner counts down, spawns, waits and counts down again, and the tests follow it through its
 * state and countdown, the names of the scene's root objects and the info log. Loops that wait for
 * a state are bounded by scene time or by a frame count, so a stalled spawner ends in a failed
 * check and not in a hang.
 */
#include "game/prototypes/runner/wave_spawner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using namespace islet;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class WaveSpawnerTest : public islet::testing::SceneFixture {
protected:
    WaveSpawner* spawner = nullptr;

    // Tests with several cases call this by hand after scene.Clear(), so it has to rebuild
    // everything, including the spawner pointer. The point is off the origin and turned, so an
    // enemy that ignored its position or rotation would be noticed.
    void SetUp() override {
        spawner = scene.CreateObject("Spawner")->AddComponent<WaveSpawner>();
        SceneObject* point = scene.CreateObject("Point");
        point->transform().SetPosition({3, 0, 4});
        point->transform().SetEulerAngles({0, 90, 0});
        spawner->spawnPoints.push_back(&point->transform());
    }

    // An enemy template; wave enemies are untagged unless asked, so only the scene's own enemies count.
    Ref<SceneObject> Template(const std::string& name, const std::string& tag = "Untagged") {
        // The template is detached so that Clones, which walks the scene's roots, does not count
        // it. Tests that wait for the count to leave 0 depend on this.
        SceneObject* enemy = scene.CreateDetached(name);
        enemy->tag = tag;
        return enemy;
    }
    // These get the "Enemy" tag but names no template uses, so they count toward the three enemies
    // and not as clones.
    void AddEnemies(int count) {
        for (int i = 0; i < count; ++i) scene.CreateObject("Standing" + std::to_string(i))->tag = "Enemy";
    }
    // Relies on clones being roots that bear exactly the template's name. The comparison adds 1
    // for a match and 0 otherwise.
    int Clones(const std::string& name) const {
        int count = 0;
        for (SceneObject* root : scene.roots()) count += root->name == name;
        return count;
    }
    // The spawn and loop lines of the log, in order.
    std::vector<std::string> WaveLog() const {
        std::vector<std::string> lines;
        // rfind with position 0 can match only at the start of the line, so it serves as a prefix
        // test. Other info lines are dropped.
        for (const std::string& line : Infos())
            if (line.rfind("Spawning Wave :", 0) == 0 || line == "Looping") lines.push_back(line);
        return lines;
    }
};

TEST_F(WaveSpawnerTest, TheFirstWaveComesTimeBetweenWavesAfterTheFirstFrame) {
    spawner->waves.push_back({"First", Template("Grunt"), 1, 1});
    Frame();
    // The test leaves timeBetweenWaves alone, so the 5 is its default. One frame of 1/60 s has
    // already been taken off.
    EXPECT_FLOAT_EQ(spawner->waveCountdown, 5 - 1.0f / 60) << "set on the first frame, counted down on it too";
    double firstFrame = scene.time.time;
    while (Clones("Grunt") == 0 && scene.time.time < 10) Frame();
    // Spawning can happen only on a frame, so the time may be off by about one frame; 1.5 frames
    // allows for that and for rounding.
    EXPECT_NEAR(scene.time.time - firstFrame, 5.0, 1.5 / 60);
    // A wave of one enemy at rate 1 still has a second to wait after that enemy, so it is not
    // WAITING yet.
    EXPECT_EQ(spawner->state, SpawnState::SPAWNING);
    SceneObject* grunt = scene.Find("Grunt");
    ASSERT_NE(grunt, nullptr);
    EXPECT_EQ(grunt->transform().parent(), nullptr);
    EXPECT_EQ(grunt->transform().position(), Vec3(3, 0, 4));
    EXPECT_NEAR(grunt->transform().eulerAngles().y, 90, 1e-3f);
    // The wave is called "First", yet the line carries the name of its enemy template.
    EXPECT_THAT(WaveLog(), ElementsAre("Spawning Wave :Grunt"));
}

TEST_F(WaveSpawnerTest, FourEnemiesAtRateTwoComeHalfASecondApartAndTheWaveWaitsTwoSecondsAfterTheFirst) {
    // The last two values are the count and the rate: 4 enemies at 2 a second, so 1 / 2 = 0.5 s
    // between them.
    spawner->waves.push_back({"Four", Template("Grunt"), 4, 2});
    spawner->timeBetweenWaves = 0.5f;
    std::vector<double> spawnTimes;
    double waiting = -1;
    // 360 frames of 1/60 s are 6 s, ample for the 0.5 s countdown and the 2 s wave.
    for (int frame = 0; frame < 360 && waiting < 0; ++frame) {
        int before = Clones("Grunt");
        Frame();
        // At most one time is noted per frame, so two enemies arriving on the same frame would
        // leave fewer than four entries.
        if (Clones("Grunt") > before) spawnTimes.push_back(scene.time.time);
        if (spawner->state == SpawnState::WAITING) waiting = scene.time.time;
    }
    ASSERT_EQ(spawnTimes.size(), 4u);
    for (std::size_t i = 1; i < spawnTimes.size(); ++i) EXPECT_NEAR(spawnTimes[i] - spawnTimes[i - 1], 0.5, 1.5 / 60);
    // Spawns come at 0, 0.5, 1.0 and 1.5 s after the first; the pause after the fourth brings the
    // total to 4 * 0.5 = 2.0 s.
    EXPECT_NEAR(waiting - spawnTimes[0], 2.0, 1.5 / 60) << "the last enemy's wait passes too";
}

TEST_F(WaveSpawnerTest, WavesLoopInOrderAndSayLoopingAfterTheLast) {
    struct Case {
        const char* name;
        std::vector<std::string> templates;
        std::vector<std::string> log;
    } cases[] = {
        {"one wave",
         {"Alpha"},
         {"Spawning Wave :Alpha", "Looping", "Spawning Wave :Alpha", "Looping", "Spawning Wave :Alpha", "Looping"}},
        {"two waves",
         {"Alpha", "Beta"},
         {"Spawning Wave :Alpha", "Spawning Wave :Beta", "Looping", "Spawning Wave :Alpha", "Spawning Wave :Beta",
          "Looping"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.Clear();
        // WaveLog reads the whole log, so lines left from the previous case would be counted
        // toward this one.
        scene.log.Clear();
        SetUp();
        // Three standing enemies meet the condition that ends a wait. The wave's own are untagged
        // and leave that number alone, so wave follows wave.
        AddEnemies(3);
        for (const std::string& name : c.templates) spawner->waves.push_back({name, Template(name), 1, 10});
        spawner->timeBetweenWaves = 1;
        // The limit is taken from the current scene time, so a case gets its full 60 s wherever
        // the clock stands.
        double until = scene.time.time + 60;
        while (WaveLog().size() < c.log.size() && scene.time.time < until) Frame();
        EXPECT_THAT(WaveLog(), ElementsAreArray(c.log));
    }
}

TEST_F(WaveSpawnerTest, OnlyExactlyThreeEnemiesLeftEndTheWait) {
    struct Case {
        int enemies;
        bool ends;
    } cases[] = {{3, true}, {0, false}, {2, false}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enemies) + " enemies");
        scene.Clear();
        SetUp();
        AddEnemies(c.enemies);
        spawner->waves.push_back({"Wave", Template("Grunt"), 1, 10});
        spawner->timeBetweenWaves = 0.5f;
        double until = scene.time.time + 60;
        while (spawner->state != SpawnState::WAITING && scene.time.time < until) Frame();
        ASSERT_EQ(spawner->state, SpawnState::WAITING);
        // The wait is followed for up to 3 s. With one look a second that gives a wrong count more
        // than one chance to end it.
        double waitFrom = scene.time.time;
        while (spawner->state == SpawnState::WAITING && scene.time.time < waitFrom + 3) Frame();
        EXPECT_EQ(spawner->state != SpawnState::WAITING, c.ends);
        if (c.ends) {
            EXPECT_LE(scene.time.time - waitFrom, 1.0 + 1.5 / 60) << "the scene is looked at once a second";
            EXPECT_EQ(spawner->state, SpawnState::COUNTING);
            // The countdown is set back to 0.5 and loses one frame's 1/60 s on the same frame the
            // wait ends.
            EXPECT_FLOAT_EQ(spawner->waveCountdown, 0.5f - 1.0f / 60);
        }
    }
}

TEST_F(WaveSpawnerTest, TheWavesOwnEnemiesCountTowardTheThree) {
    AddEnemies(1);
    // The template is tagged "Enemy" here, so its clones are counted: 1 standing + 2 sent = 3.
    spawner->waves.push_back({"Pair", Template("Grunt", "Enemy"), 2, 10});
    spawner->timeBetweenWaves = 0.5f;
    while (spawner->state != SpawnState::WAITING && scene.time.time < 10) Frame();
    // A little over a second is enough to include one look at the scene.
    RunFor(1.1);
    EXPECT_EQ(spawner->state, SpawnState::COUNTING) << "one standing and two sent make three";
    EXPECT_EQ(Clones("Grunt"), 2);
}

TEST_F(WaveSpawnerTest, WithoutSpawnPointsTheFirstFrameSaysSoAndNoEnemyComes) {
    spawner->spawnPoints.clear();
    spawner->waves.push_back({"Wave", Template("Grunt"), 2, 10});
    spawner->timeBetweenWaves = 0.5f;
    // The 0.5 s countdown and 2 enemies at 10 a second take about 0.7 s, so 2 s reach the wait.
    // With no tagged enemies the count is 0 and not 3, so the wait holds.
    RunFor(2);
    // A single entry after 2 s of frames shows the message is not repeated per frame.
    EXPECT_THAT(Errors(), ElementsAre("No spawn points found"));
    EXPECT_EQ(Clones("Grunt"), 0);
    EXPECT_EQ(spawner->state, SpawnState::WAITING) << "the wave still runs its course";
}

TEST_F(WaveSpawnerTest, NoWavesSendNothing) {
    spawner->timeBetweenWaves = 0.5f;
    // The countdown runs out well within 2 s, so this covers the moment a wave would be picked
    // from an empty list.
    RunFor(2);
    EXPECT_EQ(spawner->state, SpawnState::COUNTING);
    EXPECT_THAT(WaveLog(), IsEmpty());
    EXPECT_THAT(Errors(), IsEmpty());
}

}  // namespace
}  // namespace game
