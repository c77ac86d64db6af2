#include "game/world/buy_button_state.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "game/common/score_handler.h"
#include "game/world/building_handler.h"
#include "game/world/market_handler.h"

namespace game {

ISLET_REGISTER(BuyButtonState) {
    type.Field("panel", &BuyButtonState::panel)
        .Field("market", &BuyButtonState::market)
        .Field("button", &BuyButtonState::button)
        .Field("label", &BuyButtonState::label)
        .Field("notice", &BuyButtonState::notice)
        .Field("noticeSeconds", &BuyButtonState::noticeSeconds)
        .Field("shortColor", &BuyButtonState::shortColor);
}

std::string BuyButtonState::ButtonText(int price) {
    return price == 0 ? "FREE" : "BUY " + std::to_string(price);
}

islet::Button* BuyButtonState::Target() const {
    return button ? button.get() : GetComponent<islet::Button>();
}

BuyButtonState::Offer BuyButtonState::Current() const {
    const ScoreHandler* ledger = ScoreHandler::Instance.get();
    if (const MarketHandler* seller = market.get()) {
        const islet::Button* row = Target();
        std::optional<int> price = row ? seller->NextPrice(*row) : std::nullopt;
        if (!price) return {};
        return {true, seller->CanPay(*price)};
    }
    const BuildingByingHandler* shown = panel ? panel.get() : BuildingByingHandler::Instance.get();
    if (!shown) return {};
    return {true, ledger && ledger->ownedGold >= shown->currentBuildingPrice};
}

// The panel switches the button on before it sets the price, and gold comes and goes while the player stands
// there, so the state is settled again each frame.
void BuyButtonState::Refresh() {
    islet::Button* b = Target();
    if (b && !haveClosedColor_) {
        closedColor_ = b->disabledColor;
        haveClosedColor_ = true;
    }
    if (!market) {
        const BuildingByingHandler* shown = panel ? panel.get() : BuildingByingHandler::Instance.get();
        if (shown && label) label->text = ButtonText(shown->currentBuildingPrice);
    }
    const Offer offer = Current();
    drawnShort_ = offer.open && !offer.affordable;
    if (!b) return;
    if (offer.open) {
        b->interactable = offer.affordable;
        b->disabledColor = shortColor;
    } else if (market) {
        b->disabledColor = closedColor_;
    }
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

// Whether the tap bought is settled by how the button was drawn when the player tapped it: a purchase that
// went through may leave too little gold for the next step, and that is no reason to complain.
void BuyButtonState::OnTap() {
    if (!drawnShort_ || Current().affordable) return;
    if (notice) notice->text = "Not enough gold";
    noticeLeft_ = noticeSeconds;
}

}  // namespace game
