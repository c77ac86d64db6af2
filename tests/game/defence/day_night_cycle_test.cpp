/*
 * Steps a day and night clock in quarter-second frames and checks the dial, lights, water, ambient
 * colour, announcement label, log lines and events it drives. Night and day arrive in two ways:
 * the running day reaches dusk by itself, or a switch, started by key, by the night timer or by a
 * direct call, moves the values over several frames and announces the result at its end. After a
 * day switch the clock pauses before a new day runs. The events are static and shared by the
 * tests, so the fixture clears them around each one.
 */
#include "game/defence/day_night_cycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/present/light.h"
#include "engine/present/water_surface.h"
#include "engine/ui/text_label.h"
#include "game/common/game_manager.h"
#include "tests/support/game_builders.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using namespace islet;

// A quarter of a second is exact in binary, so switch lengths count whole frames.
constexpr float dt = 0.25f;

class DayNightCycleTest : public islet::testing::SceneFixture, protected testing::Clock {
protected:
    int nights = 0;
    int days = 0;

    void SetUp() override { Build(); }
    // A fresh clock with a dial in an emptied scene and store.
    void Build() {
        // Can be called again within a test to give a table row a fresh start. Clearing the scene
        // leaves the old clock, dial and light pointers stale, so they must be replaced before
        // anything uses them.
        scene.Clear();
        scene.log.Clear();
        Prefs::Of(scene).DeleteAll();
        nights = days = 0;
        // The events are static and outlive the scene, so handlers from an earlier Build would
        // count the same night twice.
        DayNightCycle::OnNightHappened.Clear();
        DayNightCycle::OnDayHappened.Clear();
        DayNightCycle::OnNightHappened.Subscribe(nullptr, [this] { ++nights; });
        DayNightCycle::OnDayHappened.Subscribe(nullptr, [this] { ++days; });
        scene.time.fixedDeltaTime = 1.0f;  // no physics steps in these frames
        // Overwrites the Clock part of the fixture, through which the tests reach clock, dial,
        // sun, carried, label and sea.
        static_cast<testing::Clock&>(*this) = testing::AddClock(scene);
    }
    void TearDown() override {
        // The handlers capture this fixture, so they must not stay subscribed after it is
        // destroyed.
        DayNightCycle::OnNightHappened.Clear();
        DayNightCycle::OnDayHappened.Clear();
    }

    float DialDegrees() const { return dial->transform().eulerAngles().z; }
    // Runs one frame with the key down and releases it afterwards, so the switch has already taken
    // its first step when this returns.
    void Press(const char* key) {
        Input::Of(scene).PressKey(key);
        Frame(dt);
        Input::Of(scene).ReleaseKey(key);
    }
    int CountLog(const std::string& text) const {
        auto lines = Infos();
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }
    // Frames of dt until the log holds text; -1 when it does not come within limit frames.
    int FramesUntilLogged(const std::string& text, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            // Looks before running a frame, so 0 means the line was already there and the result
            // counts the extra frames needed.
            if (CountLog(text) > 0) return i;
            Frame(dt);
        }
        return -1;
    }
};

// Euler angles read back in [0, 360).
float Wrapped(float degrees) {
    // fmod keeps the sign of its argument, so -45 stays -45 and needs a full turn added to become
    // 315, the form in which the dial's angle is read.
    float w = std::fmod(degrees, 360.0f);
    return w < 0 ? w + 360.0f : w;
}

// s is 0.25 in the key's frame and grows by 0.25 per frame. At speed 0.5 a step is still taken
// from s = 0.5, so it reaches 0.75 and the switch ends in the third frame after the key. At speed
// 2 it passes 1, where the values are held, and ends in the ninth.
TEST_F(DayNightCycleTest, SwitchLengthFollowsImmediateSwitchSpeed) {
    struct Case {
        const char* what;
        float speed;
        int framesAfterKey;  // frames after the key's frame until the switch ends
        float nightDial;     // 180 * min(s, 1) at the end of the night switch
        float dayDial;       // -180 + 180 * min(s, 1) at the end of the day switch
        float nightSun, nightCarried, daySun, dayCarried;
    } cases[] = {
        {"below 0: setup only, ends on its first step; the lights keep their intensities", -1, 0, 30, 30, 0.7f, 0.3f,
         0.7f, 0.3f},
        {"below 1: stops short of the end values (s reaches 0.75)", 0.5f, 3, 135, -45, 0.4f, 6.05f, 0.775f, 2.075f},
        {"1 or more: reaches the end values and holds them", 2, 9, 180, 0, 0.2f, 8, 1, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        Frame(dt);  // first frame: new game, the clock stays off
        clock->immediateSwitchSpeed = c.speed;
        dial->transform().SetEulerAngles({0, 0, 30});
        // Neither 0.7 nor 0.3 is an end value of a switch, so the row below 0 can show them
        // untouched. The other rows start from fixed values instead: at s = 0.75 the night's sun
        // is 1 - 0.8 * 0.75 = 0.4, whatever it was before.
        sun->intensity = 0.7f;
        carried->intensity = 0.3f;

        Press("B");
        EXPECT_EQ(label->text, "NIGHTTIME");
        EXPECT_EQ(FramesUntilLogged("Reached night!"), c.framesAfterKey);
        EXPECT_EQ(nights, 1);
        EXPECT_TRUE(clock->isNight);
        // The switch leaves the running clock off, so the night lasts until the timer or a day
        // switch ends it.
        EXPECT_FALSE(clock->dayNightEnabled);
        EXPECT_NEAR(DialDegrees(), Wrapped(c.nightDial), 1e-3);
        EXPECT_NEAR(sun->intensity, c.nightSun, 1e-5);
        EXPECT_NEAR(carried->intensity, c.nightCarried, 1e-5);
        EXPECT_EQ(Prefs::Of(scene).GetInt("DayNight"), 1);

        // The dial and lights are put back to the same odd values, so the day switch is judged
        // apart from where the night left them.
        dial->transform().SetEulerAngles({0, 0, 30});
        sun->intensity = 0.7f;
        carried->intensity = 0.3f;
        Press("A");
        EXPECT_EQ(label->text, "DAYTIME");
        EXPECT_FALSE(clock->isNight) << "the day switch clears the night at once";
        EXPECT_EQ(FramesUntilLogged("Reached day!"), c.framesAfterKey);
        EXPECT_EQ(days, 1);
        EXPECT_NEAR(DialDegrees(), Wrapped(c.dayDial), 1e-3);
        EXPECT_NEAR(sun->intensity, c.daySun, 1e-5);
        EXPECT_NEAR(carried->intensity, c.dayCarried, 1e-5);
        EXPECT_FALSE(clock->dayNightEnabled) << "the day waits 5 s after the switch";
        // The pause of 5 s is 20 frames. This runs 19 of them, and the single frame after it must
        // be the one that turns the clock on.
        RunFor(5 - dt, dt);
        EXPECT_FALSE(clock->dayNightEnabled);
        Frame(dt);
        EXPECT_TRUE(clock->dayNightEnabled);
        EXPECT_EQ(clock->t, 0) << "the day starts over at morning";
        // The frame that turns the clock on leaves t at 0; the next one adds the first share of
        // the day.
        Frame(dt);
        EXPECT_EQ(clock->t, dt / clock->dayNightLengthInSeconds);
    }
}

TEST_F(DayNightCycleTest, SwitchesWriteTheirLogLinesInOrder) {
    Frame(dt);
    clock->immediateSwitchSpeed = 0.5f;
    Press("B");
    // At speed 0.5 a switch ends three frames after the key's frame, so four frames finish it
    // before the next key is pressed.
    Frames(4, dt);
    Press("A");
    Frames(4, dt);
    EXPECT_EQ(Infos(), (std::vector<std::string>{"Switching to night!", "Reached night!", "Enemies should spawn!",
                                                 "Switching to day!", "Reached day!"}));
}

TEST_F(DayNightCycleTest, SwitchesMoveTheWaterAndTheAmbientColour) {
    // Black and white make the steps easy to read: one frame of 0.25 takes white to 0.75.
    clock->ambientNightColor = Color(0, 0, 0);
    clock->ambientDayColor = Color(1, 1, 1);
    clock->immediateSwitchSpeed = 2;
    AmbientLight::SetSkyColor(scene, Color(1, 1, 1));
    Frame(dt);
    Press("B");
    // The ambient colour moves once, by this frame's duration, at the start of the switch.
    EXPECT_EQ(AmbientLight::SkyColor(scene), Color(0.75f, 0.75f, 0.75f));
    EXPECT_EQ(clock->waterLerpColor, clock->nightWaterColor);
    Frame(dt);  // s = 0.5
    EXPECT_EQ(sea->color, Color::Lerp(clock->dayWaterColor, clock->nightWaterColor, 0.5f));
    FramesUntilLogged("Reached night!");
    EXPECT_EQ(sea->color, clock->nightWaterColor);
    // Unchanged since the key's frame, although the water went on changing through the whole
    // switch.
    EXPECT_EQ(AmbientLight::SkyColor(scene), Color(0.75f, 0.75f, 0.75f));

    Press("A");
    // A quarter of the way from 0.75 to white: 0.75 + 0.25 * 0.25 = 0.8125.
    EXPECT_EQ(AmbientLight::SkyColor(scene), Color(0.8125f, 0.8125f, 0.8125f));
    EXPECT_EQ(clock->waterLerpColor, clock->dayWaterColor);
    FramesUntilLogged("Reached day!");
    EXPECT_EQ(sea->color, clock->dayWaterColor);
    EXPECT_EQ(clock->waterLerpColor, clock->nightWaterColor) << "the colour the coming day moves toward";
}

TEST_F(DayNightCycleTest, AnnouncementFadesIn) {
    // Starts opaque, so the zero below must come from SetNight itself.
    label->color.a = 1;
    clock->SetNight();
    EXPECT_EQ(label->text, "NIGHTTIME");
    EXPECT_EQ(label->color.a, 0) << "the fade starts from transparent";
    Frame(dt);
    EXPECT_GT(label->color.a, 0);
}

// An announcement lasts 4 s, so the three delays fall in its fade in, its hold and its fade out.
// If the earlier fade kept running, it would pull the new text's alpha down during the frames in
// which it must stay full.
TEST_F(DayNightCycleTest, AnAnnouncementDuringThePreviousOnesFadeStillShowsAndHolds) {
    struct Case {
        const char* what;
        double after;  // seconds from the night's announcement to the day's
    } cases[] = {
        {"while the last one fades in", 0.5},
        {"while it holds", 2.0},
        {"while it fades out", 3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        Frame(dt);
        clock->SetNight();
        RunFor(c.after, dt);
        clock->SetDay();
        EXPECT_EQ(label->text, "DAYTIME");
        // In over 1 s, held 2 s, out over 1 s: frames of 0.25 s.
        Frames(3, dt);
        EXPECT_GE(label->color.a, 1) << "fully shown after its fade in";
        for (int frame = 0; frame < 8; ++frame) {
            Frame(dt);
            EXPECT_GE(label->color.a, 1) << "held, frame " << frame;
        }
        Frames(5, dt);
        EXPECT_LE(label->color.a, 0) << "gone after its fade out";
    }
}

TEST_F(DayNightCycleTest, RunningDayReachesNightAtDusk) {
    clock->dayNightLengthInSeconds = 1;
    clock->dayNightEnabled = true;
    Frame(dt);  // first frame: no key stored, the flag set here stays
    clock->waterLerpColor = clock->nightWaterColor;
    EXPECT_NEAR(sun->intensity, 1 - 0.9f * 0.25f, 1e-5);
    EXPECT_NEAR(carried->intensity, 0.1f + 7.9f * 0.25f, 1e-5);
    std::vector<float> dials{DialDegrees()};
    for (int i = 0; i < 3; ++i) {
        Frame(dt);
        dials.push_back(DialDegrees());
    }
    EXPECT_NEAR(sun->intensity, 0.1f, 1e-5);
    EXPECT_NEAR(carried->intensity, 8, 1e-5);
    EXPECT_EQ(sea->color, clock->nightWaterColor);
    const float expected[] = {45, 90, 135, 180};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(dials[i], expected[i], 1e-3) << "frame " << i + 1;
    EXPECT_EQ(nights, 1);
    EXPECT_TRUE(clock->isNight);
    EXPECT_FALSE(clock->dayNightEnabled);
    EXPECT_EQ(Infos(), (std::vector<std::string>{"Reached night!", "Enemies should spawn!"}));
    // Two more seconds at t = 1 must neither raise the event again nor turn the dial further.
    Frames(8, dt);
    EXPECT_EQ(nights, 1) << "night is announced once";
    EXPECT_NEAR(DialDegrees(), 180, 1e-3) << "the dial holds through the night";
}

TEST_F(DayNightCycleTest, NightTimerStartsTheDaySwitch) {
    clock->nightLength = 1;
    // Sets the flag directly, without a night switch, so the timer is the sole thing at work. It
    // gains 0.25 per frame and reaches the length of 1 in the fourth.
    clock->isNight = true;
    Frames(3, dt);
    EXPECT_NEAR(clock->timePassed, 0.75f, 1e-6);
    EXPECT_EQ(CountLog("Switching to day!"), 0);
    Frame(dt);
    EXPECT_EQ(clock->timePassed, 0);
    EXPECT_FALSE(clock->isNight);
    EXPECT_EQ(CountLog("Switching to day!"), 1);
    EXPECT_EQ(FramesUntilLogged("Reached day!"), 5);
    EXPECT_EQ(days, 1);
}

// The running day and the switch write the dial in the same frames. At t = 1 the day alone would
// show 180, but the expected angle is the switch's -45, read back as 315.
TEST_F(DayNightCycleTest, DaySwitchWhileTheDayRunsLetsTheDayReachDusk) {
    clock->dayNightLengthInSeconds = 1;
    clock->immediateSwitchSpeed = 2;
    Frame(dt);
    clock->dayNightEnabled = true;
    clock->t = 0.5f;
    clock->SetDay();
    EXPECT_TRUE(clock->dayNightEnabled) << "a day switch does not stop the running day";
    Frame(dt);  // t 0.75
    Frame(dt);  // t 1.0: night is announced as usual
    EXPECT_EQ(nights, 1);
    EXPECT_TRUE(clock->isNight);
    EXPECT_NEAR(DialDegrees(), Wrapped(-180 + 180 * 0.75f), 1e-3) << "the switch's values are the ones shown";
    // With the two frames above this makes nine, the length of a switch at speed 2, so the dusk in
    // between did not cut it short. Its end puts t back to 0.
    EXPECT_EQ(FramesUntilLogged("Reached day!"), 7);
    EXPECT_EQ(clock->t, 0);
    EXPECT_EQ(days, 1);
}

TEST_F(DayNightCycleTest, OppositeSwitchStopsTheRunningOne) {
    Frame(dt);
    clock->immediateSwitchSpeed = 1;
    clock->SetNight();
    Frame(dt);
    // The night event is raised at the end of its switch, so stopping the switch after one frame
    // means no night is counted.
    clock->SetDay();
    Frames(20, dt);
    EXPECT_EQ(CountLog("Reached night!"), 0) << "the night switch was stopped";
    EXPECT_EQ(nights, 0);
    EXPECT_EQ(days, 1);

    // A night switch during the day switch's 5 s pause keeps the day from starting.
    clock->SetNight();
    RunFor(6, dt);
    EXPECT_FALSE(clock->dayNightEnabled);
    EXPECT_TRUE(clock->isNight);
}

// Unlike a night switch, an earlier day switch is not stopped by a later one; both log their end
// and raise the event.
TEST_F(DayNightCycleTest, TwoDaySwitchesBothRunToTheEnd) {
    Frame(dt);
    clock->SetDay();
    Frame(dt);
    clock->SetDay();
    Frames(10, dt);
    EXPECT_EQ(CountLog("Reached day!"), 2);
    EXPECT_EQ(days, 2);
}

TEST_F(DayNightCycleTest, StoredDayNightDecidesWhetherTheClockRuns) {
    struct Case {
        const char* what;
        bool store;
        int value;
        bool runs;
    } cases[] = {
        {"new game: no key", false, 0, false},
        {"first night has begun", true, 1, true},
        {"any other value", true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene fresh;
        fresh.time.fixedDeltaTime = 1.0f;
        // The entry must be in place before the first frame, when the clock reads it. A separate
        // scene per row gives a clock that has not had that frame yet.
        if (c.store) Prefs::Of(fresh).SetInt("DayNight", c.value);
        auto* cycle = fresh.CreateObject("Clock")->AddComponent<DayNightCycle>();
        cycle->dayNightLengthInSeconds = 10;
        fresh.RunFrame(dt);
        EXPECT_EQ(cycle->dayNightEnabled, c.runs);
        EXPECT_EQ(cycle->t, c.runs ? dt / 10 : 0) << "a restored clock begins a fresh day at t = 0";
        EXPECT_FALSE(cycle->isNight);
    }
}

TEST_F(DayNightCycleTest, DaySwitchResetsTheNightsEnemyCounters) {
    GameManager* hub = testing::AddHub(scene);
    Frame(dt);
    hub->enemiesSpawned = 3;
    hub->enemiesDestroyed = 2;
    // Takes the same path as a day switch, as the log line shows, and clears the hub's counters
    // within the call, before another frame runs.
    clock->ResetDayNightCycle();
    EXPECT_EQ(hub->enemiesSpawned, 0);
    EXPECT_EQ(hub->enemiesDestroyed, 0);
    EXPECT_EQ(CountLog("Switching to day!"), 1);
}

}  // namespace
}  // namespace game
