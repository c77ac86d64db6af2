#include "game/prototypes/runner/points.h"

#include "engine/data/registry.h"
#include "engine/ui/button.h"
#include "game/common/score_system.h"

namespace game {

ISLET_REGISTER(Points) {
    type.Field("btn", &Points::btn).Field("price", &Points::price);
}

void Points::OnWake() {
    if (islet::Button* button = btn.get()) button->interactable = false;
}

void Points::OnFrame() {
    // A price equal to the gold is not enough.
    if (islet::Button* button = btn.get()) button->interactable = price < ScoreSystem::goldScore;
}

}  // namespace game
