#pragma once
// BuyButtonState: the buy panel's button says what a tap will do. It reads
// "FREE" at a price of 0 and "BUY <price>" otherwise, is drawn disabled while
// the ledger holds less than the price, and a tap on it then shows "Not
// enough gold" for a moment instead of doing nothing silently.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace islet {
class Button;
class TextLabel;
}  // namespace islet

namespace game {

class BuildingByingHandler;

class BuyButtonState : public islet::Component {
    ISLET_COMPONENT(BuyButtonState)
public:
    islet::Ref<BuildingByingHandler> panel;  // whose current price the button pays
    islet::Ref<islet::Button> button;        // the Button on this object when unset
    islet::Ref<islet::TextLabel> label;      // the button's own text
    islet::Ref<islet::TextLabel> notice;     // where "Not enough gold" shows
    float noticeSeconds = 1.5f;

    // The button's text for a price: "FREE" or "BUY 120".
    static std::string ButtonText(int price);

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnTap() override;

private:
    void Refresh();
    bool Affordable() const;

    float noticeLeft_ = 0;
};

}  // namespace game
