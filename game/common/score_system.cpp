/*
 * Shows the shared slime and gold counters each frame and earns gold, without spending slimes, as
 * slimeScore reaches nextGold.
 */
#include "game/common/score_system.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/data/registry.h"
#include "engine/ui/text_label.h"

namespace game {

using namespace islet;

int ScoreSystem::slimeScore = 0;
int ScoreSystem::goldScore = 0;

ISLET_REGISTER(ScoreSystem) {
    type.Field("slimeText", &ScoreSystem::slimeText)
        .SharedField("slimeScore", &ScoreSystem::slimeScore)
        .Field("slime", &ScoreSystem::slime)
        .Field("goldText", &ScoreSystem::goldText)
        .SharedField("goldScore", &ScoreSystem::goldScore)
        .Field("nextGold", &ScoreSystem::nextGold);
}

namespace {
void Show(const Ref<SceneObject>& holder, int value) {
    if (SceneObject* object = holder.get())
        if (auto* label = object->GetComponent<TextLabel>()) label->text = std::to_string(value);
}
}  // namespace

void ScoreSystem::OnFrame() {
    Show(slimeText, slimeScore);
    Show(goldText, goldScore);
    // At most one gold per frame.
    if (slimeScore >= nextGold) {
        // A jump from 0 to 12 slimes pays over two frames, one gold at 5 and one at 10, then waits
        // for 15. The labels are written before this, so new gold shows a frame later.
        goldScore += 1;
        nextGold += 5;
    }
    slime = slimeScore;
}

}  // namespace game
