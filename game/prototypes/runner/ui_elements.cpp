/*
 * Polls the shared Crossroad state every frame and copies it into the panel's labels; nothing is
 * pushed to it. The counters and goal labels are updated first, and the layout for the win screen
 * follows only while that screen is active in the hierarchy. Reset clears the shared score before
 * changing level.
 */
#include "game/prototypes/runner/ui_elements.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/prototypes/runner/crossroad.h"
#include "game/prototypes/runner/goal_manager.h"

namespace game {

using namespace islet;

ISLET_REGISTER(UiElements) {
    type.Field("WinScreen", &UiElements::WinScreen)
        .Field("LoseScreen", &UiElements::LoseScreen)
        .Field("RedGoal", &UiElements::RedGoal)
        .Field("GreenGoal", &UiElements::GreenGoal)
        .Field("BlueGoal", &UiElements::BlueGoal)
        .Field("Nextpoints", &UiElements::Nextpoints)
        .Field("Points", &UiElements::Points)
        .Field("GoalParent", &UiElements::GoalParent)
        .Field("GoalText", &UiElements::GoalText)
        .Op("Reset", &UiElements::Reset);
}

void UiElements::OnFrame() {
    // Moves one point a frame and never down. A score of 2.5 with 2 shown gives 3, and there it
    // stops, since 2.5 is not above 3.
    if (Crossroad::score > static_cast<float>(Nextpoints)) Nextpoints += 1;
    if (TextLabel* points = Points.get()) points->text = std::to_string(Nextpoints);

    GoalManager* goals = Crossroad::goal.get();
    // The order must match the indices of the goal list: 0 red, 1 green, 2 blue.
    const Ref<TextLabel>* labels[] = {&RedGoal, &GreenGoal, &BlueGoal};
    for (std::size_t c = 0; c < 3; ++c) {
        TextLabel* label = labels[c]->get();
        // A goal list shorter than three leaves the remaining labels as they are.
        if (!label || !goals || goals->goal.size() <= c) continue;
        label->text = std::to_string(goals->goal[c]);
        if (!goals->IsZero(goals->goal[c])) continue;
        label->SetEnabled(false);
        if (auto* mark = label->object().GetComponentInChildren<Image>(true)) mark->SetEnabled(true);
    }

    Transform* win = WinScreen.get();
    if (!win || !win->object().activeInHierarchy()) return;
    if (Transform* t = GoalText.get()) t->object().SetActive(false);
    if (Transform* t = GoalParent.get()) t->object().SetActive(false);
    if (TextLabel* points = Points.get()) {
        const Input& input = Input::Of(scene());
        points->transform().SetPosition(Vec3(input.screenWidth() / 2, input.screenHeight() / 2 + 200, 0));
    }
}

void UiElements::Reset() {
    Crossroad::score = 0;
    const int current = scene().buildIndex();
    const int count = scene().sceneCount();
    // Past the end the index comes to 0: with 3 scenes and current 2, 3 - 1 - 2 = 0.
    scene().LoadScene(current + 1 < count ? current + 1 : count - 1 - current);
}

}  // namespace game
