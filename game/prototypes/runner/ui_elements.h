#pragma once
// UiElements: the runner level's panel. The shown score counts up by one a
// frame toward the score, the labels show the blocks still wanted of each
// colour (a met colour shows its mark instead), and the win screen shows the
// final score in the middle. Reset, the panel's button, loads the next level,
// wrapping from the last to the first.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace islet {
class TextLabel;
}

namespace game {

class UiElements : public islet::Component {
    ISLET_COMPONENT(UiElements)
public:
    islet::Ref<islet::Transform> WinScreen;  // while active, the final score shows
    islet::Ref<islet::Transform> LoseScreen;
    islet::Ref<islet::TextLabel> RedGoal, GreenGoal, BlueGoal;  // each has its goal-reached mark below it
    int Nextpoints = 0;                                         // the score shown
    islet::Ref<islet::TextLabel> Points;                        // shows Nextpoints
    islet::Ref<islet::Transform> GoalParent, GoalText;          // hidden on the win screen

    // Sets the score back to 0 and loads the next level (the first after the last).
    void Reset();

private:
    void OnFrame() override;
};

}  // namespace game
