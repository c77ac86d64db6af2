/*
 * Hands the delayed removal to the scene on waking, so no countdown is kept here.
 */
#include "game/progress/timed_removal.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"

namespace game {

ISLET_REGISTER(TimedRemoval) { type.Field("seconds", &TimedRemoval::seconds); }

void TimedRemoval::OnWake() { scene().Remove(object(), seconds); }

}  // namespace game
