/*
 * Keeps the gold and jar totals in step with their on-screen counters. Each method that changes a
 * total rewrites the counter it affects; gold is also stored at once, while the jar's values are
 * not stored here. The first frame writes both counters from whatever the fields hold by then.
 */
#include "game/common/score_handler.h"

#include <fmt/format.h>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text_label.h"
#include "game/common/pref_keys.h"
#include "game/common/saturating.h"
#include "game/common/single_instance.h"

namespace game {

using islet::Prefs;

islet::Ref<ScoreHandler> ScoreHandler::Instance;

ISLET_REGISTER(ScoreHandler) {
    type.Field("slimeScore", &ScoreHandler::slimeScore)
        .Field("goldScore", &ScoreHandler::goldScore)
        .Field("ownedGold", &ScoreHandler::ownedGold)
        .Field("slimesInJar", &ScoreHandler::slimesInJar)
        .Field("slimeCapacity", &ScoreHandler::slimeCapacity)
        .Op("AddGold", &ScoreHandler::AddGold)
        .Op("RemoveGold", &ScoreHandler::RemoveGold)
        .Op("AddSlimes", &ScoreHandler::AddSlimes)
        .Op("RemoveSlimes", &ScoreHandler::RemoveSlimes)
        .Op("UpdateSlimeCapacity", &ScoreHandler::UpdateSlimeCapacity);
}

void ScoreHandler::OnWake() {
    RegisterSingleInstance(Instance, *this);
}

void ScoreHandler::OnFirstFrame() {
    WriteJarCounter();
    WriteGoldCounter();
}

void ScoreHandler::AddGold(int gold) {
    ownedGold = SaturatingAdd(ownedGold, gold);
    WriteGoldCounter();
    StoreGold();
}

void ScoreHandler::RemoveGold(int gold) {
    // Widened before the negation: -INT_MIN does not fit an int, but in 64 bits it is 2147483648,
    // and SaturatingAdd then holds the sum to the int range.
    ownedGold = SaturatingAdd(ownedGold, -static_cast<std::int64_t>(gold));
    WriteGoldCounter();
    StoreGold();
}

void ScoreHandler::AddSlimes(int slime) {
    slimesInJar = SaturatingAdd(slimesInJar, slime);
    WriteJarCounter();
}

void ScoreHandler::RemoveSlimes(int slime) {
    slimesInJar = SaturatingAdd(slimesInJar, -static_cast<std::int64_t>(slime));
    WriteJarCounter();
}

// The count in the jar is left alone and not held to the new capacity: 8 slimes with capacity 6
// show as "8/6".
void ScoreHandler::UpdateSlimeCapacity(int capacity) {
    slimeCapacity = capacity;
    WriteJarCounter();
}

void ScoreHandler::WriteGoldCounter() {
    if (goldScore) goldScore->text = std::to_string(ownedGold);
}

void ScoreHandler::WriteJarCounter() {
    if (slimeScore) slimeScore->text = fmt::format("{}/{}", slimesInJar, slimeCapacity);
}

void ScoreHandler::StoreGold() {
    Prefs::Of(scene()).SetInt(prefkey::score, ownedGold);
}

}  // namespace game
