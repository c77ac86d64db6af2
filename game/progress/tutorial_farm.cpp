/*
 * Switches the purchase points around the tutorial farm on and off. The first frame hides the
 * trigger groups, and later one of two operations reveals them: one shows both sides, the other
 * checks each side's area first.
 */
#include "game/progress/tutorial_farm.h"

#include "engine/data/registry.h"

namespace game {

ISLET_REGISTER(TutorialFarm) {
    type.Field("triggers", &TutorialFarm::triggers)
        .Field("rightTriggers", &TutorialFarm::rightTriggers)
        .Field("leftTriggers", &TutorialFarm::leftTriggers)
        .Field("rightPrice", &TutorialFarm::rightPrice)
        .Field("leftPrice", &TutorialFarm::leftPrice)
        .Field("tutorialCanvas", &TutorialFarm::tutorialCanvas)
        .Field("side1", &TutorialFarm::side1)
        .Field("side2", &TutorialFarm::side2)
        .Op("UnlockTriggers", &TutorialFarm::UnlockTriggers)
        .Op("CompleteTutorialFarm", &TutorialFarm::CompleteTutorialFarm);
}

namespace {

void Show(const islet::Ref<islet::SceneObject>& object, bool show) {
    if (object) object->SetActive(show);
}

// An unset reference counts as not active, and so does an object under an inactive parent.
bool IsActive(const islet::Ref<islet::SceneObject>& object) { return object && object->activeInHierarchy(); }

}  // namespace

// A reveal has to come after this, or its trigger groups would be hidden again.
void TutorialFarm::OnFirstFrame() {
    Show(triggers, false);
    Show(rightTriggers, false);
    Show(leftTriggers, false);
}

void TutorialFarm::UnlockTriggers() {
    Show(tutorialCanvas, false);
    Show(rightTriggers, true);
    Show(leftTriggers, true);
    Show(rightPrice, true);
    Show(leftPrice, true);
}

void TutorialFarm::CompleteTutorialFarm() {
    Show(tutorialCanvas, false);
    // side2 belongs to the left point and side1 to the right: with side2 active and side1 not,
    // only the right point appears.
    if (!IsActive(side2)) {
        Show(leftTriggers, true);
        Show(leftPrice, true);
    }
    if (!IsActive(side1)) {
        Show(rightTriggers, true);
        Show(rightPrice, true);
    }
}

}  // namespace game
