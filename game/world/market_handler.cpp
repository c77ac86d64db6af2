/*
 * Sells the market's upgrades and restores them from stored counts. A purchase checks that the row
 * has a step left and that the gold suffices, then applies the step, takes the gold, updates the
 * row and stores the progress in the prefs. The Load methods bring the rows to the same state
 * without paying or storing. Jar and vacuum levels start at 1 and stored counts at 0, so a stored
 * count is the level minus one. The price fields hold the next step's price and double while a
 * further step remains, so loading has to start from the initial prices.
 */
#include "game/world/market_handler.h"

#include "engine/core/scene.h"
#include "engine/data/clone.h"
#include "engine/data/registry.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/common/game_manager.h"
#include "game/common/pref_keys.h"
#include "game/common/saturating.h"
#include "game/common/score_handler.h"
#include "game/player/player.h"
#include "game/player/slime_pick_up_handler.h"

namespace game {

using islet::Prefs;

ISLET_REGISTER(MarketHandler) {
    type.Field("player", &MarketHandler::player)
        .Field("companion", &MarketHandler::companion)
        .Field("companionSpawnPos", &MarketHandler::companionSpawnPos)
        .Field("curJarLevel", &MarketHandler::curJarLevel)
        .Field("curVacuumLevel", &MarketHandler::curVacuumLevel)
        .Field("jarButton", &MarketHandler::jarButton)
        .Field("jarText", &MarketHandler::jarText)
        .Field("jarPriceText", &MarketHandler::jarPriceText)
        .Field("vacuumButton", &MarketHandler::vacuumButton)
        .Field("vacuumText", &MarketHandler::vacuumText)
        .Field("vacuumPriceText", &MarketHandler::vacuumPriceText)
        .Field("companionButton", &MarketHandler::companionButton)
        .Field("companionPriceText", &MarketHandler::companionPriceText)
        .Field("firstBuyColour", &MarketHandler::firstBuyColour)
        .Field("secondBuyColour", &MarketHandler::secondBuyColour)
        .Field("maxColour", &MarketHandler::maxColour)
        .Field("jarPrice", &MarketHandler::jarPrice)
        .Field("vacuumPrice", &MarketHandler::vacuumPrice)
        .Op("UpgradeJar", &MarketHandler::UpgradeJar)
        .Op("UpgradeVacuum", &MarketHandler::UpgradeVacuum)
        .Op("GetCompanion", &MarketHandler::GetCompanion)
        .Op("LoadJar", &MarketHandler::LoadJar)
        .Op("LoadVacuum", &MarketHandler::LoadVacuum);
}

namespace {

constexpr int kCompanionPrice = 60;

// What each vacuum purchase count gives: the hold time and the row's title.
struct VacuumStep {
    float waitSeconds;
    const char* title;
};
// Indexed by purchases made, minus one: the first purchase reads entry 0 and gives 0.9 s.
constexpr VacuumStep kVacuumSteps[] = {
    {0.9f, "FASTER VACUUM (LVL 2)"},
    {0.5f, "FASTER VACUUM (LVL 3)"},
    {0.1f, "FASTER VACUUM (MAX)"},
};
// Must equal the number of entries in kVacuumSteps, because it bounds the index in UpgradeVacuum
// and LoadVacuum. It is also the highest level that still has a step to sell.
constexpr int kVacuumPurchases = 3;

constexpr char kJarLevel2[] = "BIGGER JAR (LVL 2)";
constexpr char kJarMax[] = "BIGGER JAR (MAX)";

}  // namespace

void MarketHandler::UpgradeJar() {
    if (curJarLevel != 1 && curJarLevel != 2) return;
    if (!CanPay(jarPrice)) return;
    SlimePickUpHandler* jar = Jar();
    if (curJarLevel == 1) {
        curJarLevel = 2;
        if (jar) jar->SetJar();
        // Paid before the price is doubled below: the first step takes 40, then the row shows 80,
        // which needs at least 81 gold.
        Pay(jarPrice);
        SetTitle(jarText.get(), kJarLevel2);
        Tint(jarButton.get(), firstBuyColour);
        jarPrice = SaturatingAdd(jarPrice, jarPrice);
        ShowPrice(jarPriceText.get(), jarPrice);
    } else {
        curJarLevel = 3;
        if (jar) jar->SetJar();
        SetTitle(jarText.get(), kJarMax);
        Pay(jarPrice);
        Tint(jarButton.get(), maxColour);
        CloseRow(jarButton.get(), jarPriceText.get());
    }
    // Level 2 is stored as 1 and level 3 as 2, the purchase count that LoadJar takes.
    Prefs::Of(scene()).SetInt(prefkey::jarUnlocked, curJarLevel - 1);
}

void MarketHandler::UpgradeVacuum() {
    if (curVacuumLevel < 1 || curVacuumLevel > kVacuumPurchases) return;
    if (!CanPay(vacuumPrice)) return;
    // Picked before the level is raised. After the increment the same index would skip an entry
    // and, on the last step, run past the table.
    const VacuumStep& step = kVacuumSteps[curVacuumLevel - 1];
    curVacuumLevel += 1;
    SetWaitTime(step.waitSeconds);
    Prefs::Of(scene()).SetFloat(prefkey::vacuumSpeed, step.waitSeconds);
    SetTitle(vacuumText.get(), step.title);
    Pay(vacuumPrice);
    if (curVacuumLevel == 2) Tint(vacuumButton.get(), firstBuyColour);
    if (curVacuumLevel == 3) Tint(vacuumButton.get(), secondBuyColour);
    // The level is already the new one here: at 2 or 3 a step remains and the price goes from 30
    // to 60, then to 120; at 4 the row is complete.
    if (curVacuumLevel <= kVacuumPurchases) {
        vacuumPrice = SaturatingAdd(vacuumPrice, vacuumPrice);
        ShowPrice(vacuumPriceText.get(), vacuumPrice);
    } else {
        Tint(vacuumButton.get(), maxColour);
        CloseRow(vacuumButton.get(), vacuumPriceText.get());
    }
    Prefs::Of(scene()).SetInt(prefkey::vacuumUnlocked, curVacuumLevel - 1);
}

void MarketHandler::GetCompanion() {
    // Like the other rows, the companion needs more gold than its price.
    if (companionPlaced_ || !companionSpawnPos || !CanPay(kCompanionPrice)) return;
    Pay(kCompanionPrice);
    PlaceCompanion(*companionSpawnPos);
    Prefs::Of(scene()).SetInt(prefkey::companionUnlocked, 1);
}

void MarketHandler::LoadJar(int level) {
    curJarLevel = level + 1;
    SlimePickUpHandler* jar = Jar();
    if (level == 1) {
        if (jar) jar->SetJar();
        SetTitle(jarText.get(), kJarLevel2);
        Tint(jarButton.get(), firstBuyColour);
        // One doubling stands for one purchase, 40 to 80. Another call would double the price
        // again, so this runs once on the initial price.
        jarPrice = SaturatingAdd(jarPrice, jarPrice);
        ShowPrice(jarPriceText.get(), jarPrice);
    } else if (level == 2) {
        if (jar) {
            // Each purchase makes one SetJar call, so restoring two purchases takes two.
            jar->SetJar();
            jar->SetJar();
        }
        SetTitle(jarText.get(), kJarMax);
        Tint(jarButton.get(), maxColour);
        CloseRow(jarButton.get(), jarPriceText.get());
    }
}

void MarketHandler::LoadVacuum(int level) {
    scene().log.Info(std::to_string(curVacuumLevel));
    curVacuumLevel = level + 1;
    // A count of 0 leaves the row as it was at level 1. Counts outside 1 to 3 must stop here,
    // before they index the table.
    if (level < 1 || level > kVacuumPurchases) return;
    SetWaitTime(kVacuumSteps[level - 1].waitSeconds);
    SetTitle(vacuumText.get(), kVacuumSteps[level - 1].title);
    if (level == 1) Tint(vacuumButton.get(), firstBuyColour);
    if (level == 2) Tint(vacuumButton.get(), secondBuyColour);
    if (level < kVacuumPurchases) {
        // Doubles once per restored purchase: a count of 2 takes 30 to 60 and then 120, the price
        // UpgradeVacuum leaves after two steps.
        for (int i = 0; i < level; ++i) vacuumPrice = SaturatingAdd(vacuumPrice, vacuumPrice);
        ShowPrice(vacuumPriceText.get(), vacuumPrice);
    } else {
        Tint(vacuumButton.get(), maxColour);
        CloseRow(vacuumButton.get(), vacuumPriceText.get());
    }
}

void MarketHandler::LoadCompanion(islet::Transform& posToSpawn) {
    if (companionPlaced_) return;
    PlaceCompanion(posToSpawn);
}

// Rows are recognised by the address of their button. The level and placement tests mirror those
// of the purchase methods, so BuyButtonState shows an offer just while a step is left; a change to
// one side needs the same change in the other.
std::optional<int> MarketHandler::NextPrice(const islet::Button& row) const {
    if (&row == jarButton.get() && (curJarLevel == 1 || curJarLevel == 2)) return jarPrice;
    if (&row == vacuumButton.get() && curVacuumLevel >= 1 && curVacuumLevel <= kVacuumPurchases) return vacuumPrice;
    if (&row == companionButton.get() && !companionPlaced_ && companionSpawnPos) return kCompanionPrice;
    return std::nullopt;
}

// A set player decides the answer, even when it has no such component; the GameManager's handler
// is used only when no player is set. The result can be null, so callers check it.
SlimePickUpHandler* MarketHandler::Jar() const {
    if (const Player* carrier = player.get()) return carrier->GetComponent<SlimePickUpHandler>();
    GameManager* hub = GameManager::Instance.get();
    return hub ? hub->SlimePickupHandler.get() : nullptr;
}

// Without a ledger nothing can be bought. At a price of 40, 40 gold is refused and 41 is enough.
bool MarketHandler::CanPay(int price) const {
    const ScoreHandler* ledger = ScoreHandler::Instance.get();
    return ledger && ledger->ownedGold > price;
}

void MarketHandler::Pay(int price) {
    if (ScoreHandler* ledger = ScoreHandler::Instance.get()) ledger->RemoveGold(price);
}

void MarketHandler::SetWaitTime(float seconds) {
    if (Player* carrier = player.get()) carrier->vacuumWaitSpeed = seconds;
}

// Shared by buying and restoring, so either one sets the flag that GetCompanion and LoadCompanion
// test first, and closes the row.
void MarketHandler::PlaceCompanion(const islet::Transform& at) {
    if (islet::SceneObject* model = companion.get()) islet::Clone(*model, at.position(), at.rotation());
    companionPlaced_ = true;
    Tint(companionButton.get(), maxColour);
    CloseRow(companionButton.get(), companionPriceText.get());
}

void MarketHandler::ShowPrice(islet::TextLabel* label, int price) {
    if (label) label->text = std::to_string(price) + " coins";
}

// The button stays off because BuyButtonState leaves interactable alone on a market row once
// NextPrice gives no price.
void MarketHandler::CloseRow(islet::Button* button, islet::TextLabel* priceLabel) {
    if (priceLabel) priceLabel->text.clear();
    if (button) button->interactable = false;
}

void MarketHandler::SetTitle(islet::TextLabel* label, const char* title) {
    if (label) label->text = title;
}

// Colours the Image on the button's object, which is separate from the disabledColor that
// BuyButtonState sets.
void MarketHandler::Tint(islet::Button* button, const islet::Color& colour) {
    if (!button) return;
    if (auto* image = button->GetComponent<islet::Image>()) image->color = colour;
}

}  // namespace game
