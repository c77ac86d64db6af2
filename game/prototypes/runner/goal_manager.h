#pragma once
// GoalManager: the level's goal, blocks of each colour to match. It adds
// difficulty draws of 3 blocks to the scene's goal on the first frame, counts
// each matched block against it (never below 0) and ends the track once every
// colour's goal is met. ResolveScore turns the matches since the last call
// into score and fuel: a colour with more than two matches earns fuel, and
// each further such colour earns one more.

#include <array>
#include <vector>

#include "engine/core/component.h"

namespace game {

class GoalManager : public islet::Component {
    ISLET_COMPONENT(GoalManager)
public:
    std::vector<int> goal;            // blocks still wanted, by colour: Red 0, Green 1, Blue 2
    int difficulty = 0;               // draws of 3 blocks added to the goal
    std::array<int, 3> matchTotal{};  // matched blocks per colour since the last scoring

    // One matched block of a colour (0 to 2).
    void ReportMatch(int color);
    void ResolveScore();
    bool IsZero(int i) const { return i == 0; }

private:
    void OnFirstFrame() override;
};

}  // namespace game
