#pragma once
// How an autoplayed game stands: a line on standard error every simulated
// minute (time, gold, tiles owned, farms, turrets, nights survived, deaths)
// and a summary at the end with the moments that set the game's pace. This
// is a report, not the player: it reads the store and the scene directly.

#include <cstdio>
#include <string>

#include "engine/core/scene.h"

namespace islet::app::autoplay {

struct Milestones {
    double firstFarmGold = -1;  // the first gold paid out
    double firstTurret = -1;
    double firstNightWon = -1;
    double wholeIsland = -1;
};

class AutoplayStatus {
public:
    AutoplayStatus(Scene& scene, bool quiet, std::FILE* out = stderr) : scene_(scene), quiet_(quiet), out_(out) {}

    // Call after each frame; prints the minute's line when one is due. goal: what the player is about.
    void AfterFrame(const std::string& goal);
    // The summary line, printed once at the end.
    void Summary();
    const Milestones& milestones() const { return milestones_; }

private:
    std::string Line() const;
    // Counts what the scene holds and follows the nights.
    void Count(double now);

    Scene& scene_;
    bool quiet_;
    std::FILE* out_;
    double nextLine_ = 60;
    double nextCount_ = 0;
    int lastGold_ = -1;
    bool inGame_ = false;
    bool wasNight_ = false;
    bool wasDown_ = false;
    bool fellThisNight_ = false;
    int nights_ = 0;
    int deaths_ = 0;
    int tiles_ = 0, allTiles_ = 0, farms_ = 0, turrets_ = 0, gold_ = 0;
    Milestones milestones_;
};

}  // namespace islet::app::autoplay
