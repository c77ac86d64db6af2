#pragma once
// MarketHandler: the market's three rows, bought with gold and restored at
// the start. A bigger jar in two steps, a faster vacuum in three, and the
// companion once. After each purchase a row's title names the level reached,
// its button takes the tint of that level and its price label the next
// price; a complete row empties its price label and stops responding. A
// purchase needs more gold than its price (equal is not enough).

#include <optional>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace islet {
class Button;
class TextLabel;
}  // namespace islet

namespace game {

class Player;
class SlimePickUpHandler;

class MarketHandler : public islet::Component {
    ISLET_COMPONENT(MarketHandler)
public:
    islet::Ref<Player> player;                 // carries the jar and the vacuum's wait time
    islet::Ref<islet::SceneObject> companion;  // the companion template, cloned when bought
    islet::Ref<islet::Transform> companionSpawnPos;
    int curJarLevel = 1;     // 1 to 3 (largest)
    int curVacuumLevel = 1;  // 1 to 4 (fastest)
    islet::Ref<islet::Button> jarButton;
    islet::Ref<islet::TextLabel> jarText;
    islet::Ref<islet::TextLabel> jarPriceText;
    islet::Ref<islet::Button> vacuumButton;
    islet::Ref<islet::TextLabel> vacuumText;
    islet::Ref<islet::TextLabel> vacuumPriceText;
    islet::Ref<islet::Button> companionButton;
    islet::Ref<islet::TextLabel> companionPriceText;  // emptied once the companion is bought
    islet::Color firstBuyColour;                      // a row's tint after its first purchase
    islet::Color secondBuyColour;                     // the vacuum row's tint after its second
    islet::Color maxColour;                           // a complete row's tint
    int jarPrice = 40;                                // the next jar step
    int vacuumPrice = 30;                             // the next vacuum step

    // The next jar step: the jar grows (and empties), "JarUnlocked" stored.
    void UpgradeJar();
    // The next vacuum step: a shorter hold (0.9, 0.5, then 0.1 s), "VacuumSpeed" and "VacuumUnlocked" stored.
    void UpgradeVacuum();
    // The companion, once, for 60 gold: cloned at companionSpawnPos, "CompanionUnlocked" stored.
    void GetCompanion();
    // Restore the rows to the given number of purchases, without payment.
    void LoadJar(int level);
    void LoadVacuum(int level);
    // Restores the bought companion at posToSpawn, without payment.
    void LoadCompanion(islet::Transform& posToSpawn);

    // The price of the next step of the row that button shows; none once the row is complete or for a button
    // that is not one of the rows.
    std::optional<int> NextPrice(const islet::Button& row) const;
    // Whether the ledger holds more gold than price, as every row asks.
    bool CanPay(int price) const;

private:
    SlimePickUpHandler* Jar() const;
    void Pay(int price);
    void SetWaitTime(float seconds);
    void PlaceCompanion(const islet::Transform& at);
    // The row shows the next price with " coins", or is complete: price label emptied, button off.
    static void ShowPrice(islet::TextLabel* label, int price);
    static void CloseRow(islet::Button* button, islet::TextLabel* priceLabel);
    static void SetTitle(islet::TextLabel* label, const char* title);
    static void Tint(islet::Button* button, const islet::Color& colour);

    bool companionPlaced_ = false;  // bought or restored in this scene: never a second one
};

}  // namespace game
