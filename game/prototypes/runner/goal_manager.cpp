/*
 * Keeps two tallies of matched blocks: goal counts down to the finish, matchTotal counts up to the
 * next scoring. ReportMatch updates both, and ResolveScore pays matchTotal into the shared score
 * and fuel and then clears it, so a match is paid for once.
 */
#include "game/prototypes/runner/goal_manager.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "game/prototypes/runner/crossroad.h"
#include "game/prototypes/runner/ground_gen.h"

namespace game {

using namespace islet;

ISLET_REGISTER(GoalManager) {
    type.Field("goal", &GoalManager::goal)
        .Field("difficulty", &GoalManager::difficulty)
        .Field("matchTotal", &GoalManager::matchTotal)
        .Op("ReportMatch", &GoalManager::ReportMatch)
        .Op("ResolveScore", &GoalManager::ResolveScore);
}

void GoalManager::OnFirstFrame() {
    // The panel and the matches read three colours; a shorter goal wants none of the missing ones.
    if (goal.size() < 3) goal.resize(3, 0);
    // Range leaves out its upper end, so the draw is 0, 1 or 2, and one colour can be drawn
    // repeatedly.
    for (int i = 0; i < difficulty; ++i) goal[static_cast<std::size_t>(scene().random.Range(0, 3))] += 3;
}

void GoalManager::ReportMatch(int color) {
    if (color < 0 || color > 2 || static_cast<int>(goal.size()) <= color) return;
    int& wanted = goal[static_cast<std::size_t>(color)];
    wanted -= 1;
    matchTotal[static_cast<std::size_t>(color)] += 1;
    if (wanted < 0) wanted = 0;
    if (std::all_of(goal.begin(), goal.end(), [this](int g) { return IsZero(g); }))
        if (GroundGen* ground = Crossroad::groundGen.get()) ground->ReportFinish();
}

void GoalManager::ResolveScore() {
    Crossroad::score += static_cast<float>(matchTotal[0] + matchTotal[1] + matchTotal[2]);
    int n = 0;
    int s = 0;
    for (int& matched : matchTotal) {
        if (matched > 2) {
            // Matches of 3, 0 and 5 earn 1, nothing and 1 + 5 - 2 = 4: 5 fuel, beside 8 score.
            s += n + matched - 2;
            n += 1;
        }
        matched = 0;
    }
    Crossroad::fuel += static_cast<float>(s);
    if (Crossroad::fuel > Crossroad::mxFl) Crossroad::fuel = 32;
}

}  // namespace game
