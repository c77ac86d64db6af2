/*
 * Takes slimes for a map piece while a paying collider is inside. OnTriggerStay records payers and
 * starts one repeating Spend; OnTriggerLeave cancels it when the last payer is gone. With price 30
 * and enough slimes, payments fall at 0 s, 3 s and so on to 87 s, and the call at 90 s reveals the
 * next terrain.
 */
#include "game/prototypes/grid/buy_map.h"

#include <algorithm>
#include <string>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "game/common/score_system.h"

namespace game {

ISLET_REGISTER(BuyMap) {
    type.Field("ant", &BuyMap::ant)
        .Field("text", &BuyMap::text)
        .Field("score", &BuyMap::score)
        .Field("price", &BuyMap::price)
        .Field("nextTerrain", &BuyMap::nextTerrain)
        .Field("mySelf", &BuyMap::mySelf)
        .Field("theOther", &BuyMap::theOther)
        .Op("Spend", &BuyMap::Spend);
}

void BuyMap::OnWake() {
    if (auto* label = object().GetComponentInChildren<islet::WorldText>(true)) text = label;
    if (ant) score = ant->GetComponent<ScoreSystem>();
}

void BuyMap::Spend() {
    // Tested before the slime count, so revealing the terrain needs no slime.
    if (price == 0) {
        if (nextTerrain) nextTerrain->SetActive(true);
        if (mySelf) mySelf->SetActive(false);
        if (theOther) theOther->SetActive(false);
        return;
    }
    if (price < 0 || ScoreSystem::slimeScore <= 0) return;
    if (score) {
        // Both drop by one, so the gap between slime and nextGold stays the same.
        score->slime -= 1;
        score->nextGold -= 1;
    }
    price -= 1;
    ScoreSystem::slimeScore -= 1;
    if (text) text->text = std::to_string(price);
}

void BuyMap::OnTriggerStay(const islet::Collider& other) {
    bool pays = other.CompareTag("Vacuum") || (other.CompareTag("Trigger") && score && score->slime > 0);
    if (!pays) return;
    islet::Ref<islet::Collider> payer(const_cast<islet::Collider*>(&other));
    if (std::find(payers_.begin(), payers_.end(), payer) == payers_.end()) payers_.push_back(payer);
    // One schedule per piece: it starts with the first payer and runs while any stays.
    if (IsInvoking("Spend")) return;
    Spend();
    InvokeRepeating("Spend", 3, 3, [this] { Spend(); });
}

void BuyMap::OnTriggerLeave(const islet::Collider& other) {
    // References whose collider no longer exists go too; left in, they would keep the list from
    // emptying and Spend running.
    std::erase_if(payers_, [&](const islet::Ref<islet::Collider>& p) { return !p || p.get() == &other; });
    if (payers_.empty()) CancelInvoke("Spend");
}

}  // namespace game
