#include "game/progress/gold_lerp.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"

namespace game {

ISLET_REGISTER(GoldLerp) {
    type.Field("target", &GoldLerp::target)
        .Field("goldTemplate", &GoldLerp::goldTemplate)
        .Field("goldAmmount", &GoldLerp::goldAmmount);
}

void GoldLerp::StartCoinAnim(islet::Transform& trans) { StartRoutine(GetGold(&trans)); }

islet::Routine GoldLerp::GetGold(islet::Ref<islet::Transform> trans) {
    for (int i = 0; i < goldAmmount; ++i) {
        co_await islet::Seconds(0.1);
    }
}

}  // namespace game
