#pragma once
// DayNightCycle: the game scene's single clock. A day runs for
// dayNightLengthInSeconds while the world darkens, night is announced and runs
// for nightLength, then a short switch brightens the world and announces day.
// Other components subscribe to OnNightHappened and OnDayHappened instead of
// polling the clock.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

namespace islet {
class Light;
class TextLabel;
class WaterSurface;
}  // namespace islet

namespace game {

class DayNightCycle : public islet::Component {
    ISLET_COMPONENT(DayNightCycle)

public:
    // Raised when night begins: by the running day reaching dusk, or at the end of a night switch.
    static islet::GameDelegate OnNightHappened;
    // Raised when a switch to day has finished its interpolation.
    static islet::GameDelegate OnDayHappened;

    islet::Ref<islet::Light> playerLight;  // carried with the player; bright at night
    islet::Ref<islet::WaterSurface> water;
    islet::Ref<islet::Light> lightObject;  // the sun; bright by day
    float dayNightLengthInSeconds = 0;     // seconds from morning to dusk; positive
    float immediateSwitchSpeed = 0;        // seconds one switch interpolates for
    islet::Color dayWaterColor;
    islet::Color nightWaterColor;
    islet::Color ambientDayColor;
    islet::Color ambientNightColor;
    islet::Color waterLerpColor;                // the colour the running day moves the water toward
    islet::Ref<islet::SceneObject> dayNightUI;  // the dial; its world rotation about z shows the time
    bool dayNightEnabled = false;               // the day is running
    float nightLength = 180;                    // seconds
    float t = 0;                                // day progress, 0 at morning, 1 at dusk
    float timePassed = 0;                       // night progress, 0 to 1
    bool isNight = false;
    islet::Ref<islet::SceneObject> fadeTextObj;  // carries the fade that brings the announcement in
    islet::Ref<islet::TextLabel> fadeText;       // the announcement: "DAYTIME" or "NIGHTTIME"

    // Starts the day switch (a routine; its first step runs now).
    void SetDay();
    // Starts the night switch (a routine; its first step runs now) and records "DayNight" = 1.
    void SetNight();
    // Starts SetDay (the player's respawn).
    void ResetDayNightCycle();
    // Starts SetNight (for scene data: a button or an animation event).
    void SetNightFirstTurret();
    // How many day switches have begun: it names a night for the enemy spawn loops.
    unsigned daySwitchesBegun() const { return daySwitchesBegun_; }

private:
    void OnFirstFrame() override;
    void OnFrame() override;

    // A switch to day or to night: its first steps, the blend of the look over immediateSwitchSpeed
    // seconds, then its end (a day switch waits 5 s more before the day runs).
    islet::Routine Switch(bool toDay);
    void BeginDaySwitch();
    void BeginNightSwitch();
    // Night begins: OnNightHappened, isNight, the log lines.
    void ReachNight();
    // Writes the look of the world: water colour, sun and player light intensities, dial angle.
    void ApplyLook(const islet::Color& waterColor, float sunIntensity, float playerLightIntensity, float dialDegrees);
    void BlendAmbient(const islet::Color& toward);
    void Announce(const char* text);

    // A switch that sees its epoch moved on after a wait has been stopped by the opposite switch.
    unsigned daySwitchEpoch_ = 0;
    unsigned nightSwitchEpoch_ = 0;
    unsigned daySwitchesBegun_ = 0;
};

}  // namespace game
