/*
 * Drives the cycle of day and night: the look of water, sun, player light and dial, and the events
 * raised at each change. While dayNightEnabled is set, OnFrame moves t from 0 to 1 and ends the
 * day in ReachNight, which sets isNight; OnFrame then counts the night in timePassed and asks for
 * SetDay. The Switch routine makes the change on request in either direction, and its day branch
 * restarts the clock five seconds after arriving. Beginning one direction raises the other's
 * epoch, so an opposite switch still running stops at its next check.
 */
#include "game/defence/day_night_cycle.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/present/light.h"
#include "engine/present/water_surface.h"
#include "engine/ui/text_label.h"
#include "game/common/game_manager.h"
#include "game/common/pref_keys.h"
#include "game/common/stored_values.h"
#include "game/progress/fade_text.h"

namespace game {

using namespace islet;

GameDelegate DayNightCycle::OnNightHappened;
GameDelegate DayNightCycle::OnDayHappened;

namespace {

// What a switch moves the world's look from and to: the water from the colour of the other half of the
// day toward waterLerpColor, the sun and the player's light between two intensities, and the dial
// through 180 degrees from dialFrom. The night switch dims the sun to 0.2 and starts the player light
// from 0.2, where the running day uses 0.1 for both.
struct SwitchLook {
    // A pointer to member, so the constant tables below fit any instance and the colour is read
    // from the component while the switch runs.
    Color DayNightCycle::*waterFrom;
    float sunFrom, sunTo;
    float playerLightFrom, playerLightTo;
    float dialFrom;
};
// The dial turns from -180 to 0 in a day switch and from 0 to 180 over the running day or a night
// switch. Both ends are the same angle, so it keeps turning one way.
const SwitchLook kToDay{&DayNightCycle::nightWaterColor, 0.1f, 1.0f, 8.0f, 0.1f, -180.0f};
const SwitchLook kToNight{&DayNightCycle::dayWaterColor, 1.0f, 0.2f, 0.2f, 8.0f, 0.0f};

}  // namespace

ISLET_REGISTER(DayNightCycle) {
    type.Field("playerLight", &DayNightCycle::playerLight)
        .Field("water", &DayNightCycle::water)
        .Field("lightObject", &DayNightCycle::lightObject)
        .Field("dayNightLengthInSeconds", &DayNightCycle::dayNightLengthInSeconds)
        .Field("immediateSwitchSpeed", &DayNightCycle::immediateSwitchSpeed)
        .Field("dayWaterColor", &DayNightCycle::dayWaterColor)
        .Field("nightWaterColor", &DayNightCycle::nightWaterColor)
        .Field("ambientDayColor", &DayNightCycle::ambientDayColor)
        .Field("ambientNightColor", &DayNightCycle::ambientNightColor)
        .Field("waterLerpColor", &DayNightCycle::waterLerpColor)
        .Field("dayNightUI", &DayNightCycle::dayNightUI)
        .Field("dayNightEnabled", &DayNightCycle::dayNightEnabled)
        .Field("nightLength", &DayNightCycle::nightLength)
        .Field("t", &DayNightCycle::t)
        .Field("timePassed", &DayNightCycle::timePassed)
        .Field("isNight", &DayNightCycle::isNight)
        .Field("fadeTextObj", &DayNightCycle::fadeTextObj)
        .Field("fadeText", &DayNightCycle::fadeText)
        .Op("SetDay", &DayNightCycle::SetDay)
        .Op("SetNight", &DayNightCycle::SetNight)
        .Op("ResetDayNightCycle", &DayNightCycle::ResetDayNightCycle)
        .Op("SetNightFirstTurret", &DayNightCycle::SetNightFirstTurret);
}

void DayNightCycle::SetDay() {
    StartRoutine(Switch(true));
}

void DayNightCycle::SetNight() {
    StartRoutine(Switch(false));
}

void DayNightCycle::ResetDayNightCycle() {
    SetDay();
}

void DayNightCycle::SetNightFirstTurret() {
    SetNight();
}

// BeginNightSwitch stores the 1 read here, so until a night switch has begun in this save the
// clock is not started by the restore.
void DayNightCycle::OnFirstFrame() {
    // Only whether the clock runs is restored: every start of the game scene begins at morning.
    if (ReadStoredInt(scene(), prefkey::dayNight, 0) == 1) dayNightEnabled = true;
}

void DayNightCycle::OnFrame() {
    const float dt = scene().time.deltaTime;
    if (dayNightEnabled) {
        // t is the fraction of the day gone. At 0.5 the sun is at 0.55, the player light at 4.05
        // and the dial at 90 degrees.
        t += dt / dayNightLengthInSeconds;
        ApplyLook(Color::Lerp(dayWaterColor, waterLerpColor, t), Lerp(1.0f, 0.1f, t), Lerp(0.1f, 8.0f, t),
                  180.0f * std::min(t, 1.0f));
        // The day running out goes straight to ReachNight without a Switch, since the look has
        // already arrived. Turning the clock off keeps the event from being raised again next
        // frame.
        if (t >= 1) {
            ReachNight();
            dayNightEnabled = false;
        }
    }

    // Development aid, tested also while the clock is off.
    const Input& input = Input::Of(scene());
    if (input.GetKeyDown("A")) SetDay();
    if (input.GetKeyDown("B")) SetNight();

    if (isNight) {
        timePassed += dt / nightLength;
        if (timePassed >= 1) {
            // BeginDaySwitch clears these two as well; clearing them here means one night asks for
            // one dawn, whenever the routine takes its first step.
            timePassed = 0;
            SetDay();
            isNight = false;
        }
    }
}

Routine DayNightCycle::Switch(bool toDay) {
    // ownEpoch is a reference and epoch a copy: after each wait the member is read afresh, and a
    // difference means that the opposite switch has begun and this one must stop touching the
    // look.
    unsigned& ownEpoch = toDay ? daySwitchEpoch_ : nightSwitchEpoch_;
    const unsigned epoch = ownEpoch;
    if (toDay)
        BeginDaySwitch();
    else
        BeginNightSwitch();

    const SwitchLook& look = toDay ? kToDay : kToNight;
    float v = immediateSwitchSpeed;
    float s = 0;
    // v counts the remaining seconds and s the elapsed ones. The dial finishes its half turn once
    // s reaches 1, so a longer immediateSwitchSpeed holds the final angle and a shorter one cuts
    // the turn off.
    while (v >= 0) {
        const float dt = scene().time.deltaTime;
        v -= dt;
        s += dt;
        ApplyLook(Color::Lerp(this->*look.waterFrom, waterLerpColor, s), Lerp(look.sunFrom, look.sunTo, s),
                  Lerp(look.playerLightFrom, look.playerLightTo, s), look.dialFrom + 180.0f * std::min(s, 1.0f));
        co_await NextFrame();
        if (epoch != ownEpoch) co_return;
    }

    if (!toDay) {
        ReachNight();
        co_return;
    }
    scene().log.Info("Reached day!");
    OnDayHappened.Raise();
    // Prepares the running day, which blends from dayWaterColor toward this colour as t climbs
    // from 0.
    waterLerpColor = nightWaterColor;
    t = 0;
    co_await Seconds(5);
    // A night switch may begin during the five seconds; without this check the day clock would
    // start again in the middle of it.
    if (epoch != ownEpoch) co_return;
    dayNightEnabled = true;
}

// Clears what the past night left behind before the look starts to move: the hub's enemy counters,
// the night timer and any night switch still running. Without a registered hub the counters are
// skipped and the switch goes on.
void DayNightCycle::BeginDaySwitch() {
    scene().log.Info("Switching to day!");
    if (GameManager* hub = GameManager::Instance.get()) hub->ResetEnemies();
    timePassed = 0;
    isNight = false;
    Announce("DAYTIME");
    ++nightSwitchEpoch_;
    ++daySwitchesBegun_;
    waterLerpColor = dayWaterColor;
    // The ambient colour moves only this one step of the switch.
    BlendAmbient(ambientDayColor);
}

void DayNightCycle::BeginNightSwitch() {
    scene().log.Info("Switching to night!");
    Announce("NIGHTTIME");
    BlendAmbient(ambientNightColor);
    ++daySwitchEpoch_;
    waterLerpColor = nightWaterColor;
    dayNightEnabled = false;
    Prefs::Of(scene()).SetInt(prefkey::dayNight, 1);
}

// Reached both from a day that ran out and from a finished night switch. The event is raised
// before isNight is set, and the night's timer in OnFrame runs only once it is.
void DayNightCycle::ReachNight() {
    OnNightHappened.Raise();
    isNight = true;
    scene().log.Info("Reached night!");
    scene().log.Info("Enemies should spawn!");
}

// Each of the four references may be absent; its part of the look is then skipped and the others
// still change.
void DayNightCycle::ApplyLook(const Color& waterColor, float sunIntensity, float playerLightIntensity,
                              float dialDegrees) {
    if (WaterSurface* sea = water.get()) sea->color = waterColor;
    if (Light* sun = lightObject.get()) sun->intensity = sunIntensity;
    if (Light* carried = playerLight.get()) carried->intensity = playerLightIntensity;
    if (SceneObject* dial = dayNightUI.get()) dial->transform().SetRotation(EulerToQuat({0, 0, dialDegrees}));
}

void DayNightCycle::BlendAmbient(const Color& toward) {
    Scene& owner = scene();
    // The frame's delta time is the blend fraction, so a 0.02 s frame moves the sky colour 2
    // percent of the way.
    AmbientLight::SetSkyColor(owner, Color::Lerp(AmbientLight::SkyColor(owner), toward, owner.time.deltaTime));
}

void DayNightCycle::Announce(const char* text) {
    if (SceneObject* holder = fadeTextObj.get())
        if (auto* fade = holder->GetComponent<game::fadeText>()) fade->FadeTextIn();
    if (TextLabel* label = fadeText.get()) label->text = text;
}

}  // namespace game
