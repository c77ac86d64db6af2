#include "apps/islet/autoplay/autoplay_status.h"

#include <fmt/format.h>

#include "apps/islet/status_line.h"
#include "engine/data/object_path.h"
#include "engine/data/registry.h"
#include "engine/prefs/prefs.h"

namespace islet::app::autoplay {
namespace {

int CountAll(Scene& scene, const char* typeName) {
    const ComponentType* type = Registry::Get().FindComponent(typeName);
    if (!type) return 0;
    int count = 0;
    scene.ForEachObject([&](SceneObject& object) {
        for (const auto& c : object.components())
            if (type->isInstance(*c)) ++count;
    });
    return count;
}

// The scene is counted this often, in simulated seconds: counting it every frame cost a long
// autoplayed run more than the game itself, and a minute's line needs nothing finer.
constexpr double countInterval = 0.25;

std::string Clock(double seconds) {
    int s = static_cast<int>(seconds + 0.5);
    return fmt::format("{}:{:02}", s / 60, s % 60);
}

std::string Moment(double seconds) {
    return seconds < 0 ? "not yet" : Clock(seconds);
}

}  // namespace

void AutoplayStatus::Count(double now) {
    // Only the game scene has a ledger; the menu counts nothing.
    inGame_ = CountActive(scene_, "ScoreHandler") > 0;
    if (!inGame_) return;
    gold_ = Prefs::Of(scene_).GetInt("Score");
    if (lastGold_ >= 0 && gold_ > lastGold_ && milestones_.firstFarmGold < 0) milestones_.firstFarmGold = now;
    lastGold_ = gold_;
    tiles_ = CountActive(scene_, "SaveMapTile");
    if (allTiles_ == 0) allTiles_ = CountAll(scene_, "MapTile");
    farms_ = CountActive(scene_, "SlimeFarmHandler");
    turrets_ = CountActive(scene_, "Turret");
    if (turrets_ > 0 && milestones_.firstTurret < 0) milestones_.firstTurret = now;
    if (allTiles_ > 0 && tiles_ == allTiles_ && milestones_.wholeIsland < 0) milestones_.wholeIsland = now;
    const bool* night = FindFlag(scene_, "DayNightCycle", "isNight");
    const bool isNight = night && *night;
    // A night is survived when the day comes without a fall in it.
    if (wasNight_ && !isNight) {
        if (!fellThisNight_) ++nights_;
        if (!fellThisNight_ && milestones_.firstNightWon < 0) milestones_.firstNightWon = now;
    }
    if (!isNight) fellThisNight_ = false;
    wasNight_ = isNight;
}

void AutoplayStatus::AfterFrame(const std::string& goal) {
    const double now = scene_.time.unscaledTime;
    if (now + 1e-9 >= nextCount_) {
        nextCount_ = now + countInterval;
        Count(now);
    }
    // A fall is looked for every frame: the respawn button may be tapped within a few frames.
    if (inGame_) {
        SceneObject* panel = FindFromRoots(scene_.roots(), "/Hud/RespawnPanel");
        bool down = panel && panel->activeInHierarchy();
        if (down && !wasDown_) {
            ++deaths_;
            fellThisNight_ = wasNight_ || fellThisNight_;
        }
        wasDown_ = down;
    }
    if (now + 1e-9 < nextLine_) return;
    nextLine_ += 60;
    if (quiet_) return;
    std::fprintf(out_, "%s  (%s)\n", Line().c_str(), goal.empty() ? "-" : goal.c_str());
    std::fflush(out_);
}

std::string AutoplayStatus::Line() const {
    return fmt::format("autoplay {:>6}  gold {:5}  tiles {:2}/{}  farms {}  turrets {}  nights survived {}  deaths {}",
                       Clock(scene_.time.unscaledTime), gold_, tiles_, allTiles_, farms_, turrets_, nights_, deaths_);
}

void AutoplayStatus::Summary() {
    if (quiet_) return;
    std::fprintf(out_, "%s\n", Line().c_str());
    std::fprintf(
        out_, "autoplay: first farm gold at %s, first turret at %s, first night survived at %s, whole island at %s\n",
        Moment(milestones_.firstFarmGold).c_str(), Moment(milestones_.firstTurret).c_str(),
        Moment(milestones_.firstNightWon).c_str(), Moment(milestones_.wholeIsland).c_str());
    std::fflush(out_);
}

}  // namespace islet::app::autoplay
