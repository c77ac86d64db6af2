#include "game/world/buy_button_state.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "game/common/score_handler.h"
#include "game/world/building_handler.h"

namespace game {

ISLET_REGISTER(BuyButtonState) {
    type.Field("panel", &BuyButtonState::panel)
        .Field("button", &BuyButtonState::button)
        .Field("label", &BuyButtonState::label)
        .Field("notice", &BuyButtonState::notice)
        .Field("noticeSeconds", &BuyButtonState::noticeSeconds);
}

std::string BuyButtonState::ButtonText(int price) {
    return price == 0 ? "FREE" : "BUY " + std::to_string(price);
}

bool BuyButtonState::Affordable() const {
    const BuildingByingHandler* shown = panel ? panel.get() : BuildingByingHandler::Instance.get();
    const ScoreHandler* ledger = ScoreHandler::Instance.get();
    return shown && ledger && ledger->ownedGold >= shown->currentBuildingPrice;
}

// The panel switches the button on before it sets the price, so the text is settled again each frame.
void BuyButtonState::Refresh() {
    const BuildingByingHandler* shown = panel ? panel.get() : BuildingByingHandler::Instance.get();
    if (!shown) return;
    if (label) label->text = ButtonText(shown->currentBuildingPrice);
    islet::Button* b = button ? button.get() : GetComponent<islet::Button>();
    if (b) b->interactable = Affordable();
}

void BuyButtonState::OnEnable() {
    Refresh();
}

void BuyButtonState::OnDisable() {
    // The notice belongs to this offer; walking off the slot takes it away.
    if (noticeLeft_ > 0 && notice) notice->text.clear();
    noticeLeft_ = 0;
}

void BuyButtonState::OnFrame() {
    Refresh();
    if (noticeLeft_ <= 0) return;
    noticeLeft_ -= scene().time.deltaTime;
    if (noticeLeft_ <= 0 && notice) notice->text.clear();
}

// A tap with enough gold is the button's own: it buys and hides the button before this runs.
void BuyButtonState::OnTap() {
    if (Affordable()) return;
    if (notice) notice->text = "Not enough gold";
    noticeLeft_ = noticeSeconds;
}

}  // namespace game
