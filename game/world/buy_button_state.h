#pragma once
// BuyButtonState: a buy button says what a tap will do. On the buy panel it
// reads "FREE" at a price of 0 and "BUY <price>" otherwise; on a market row
// the market keeps the row's own labels. Either is drawn disabled while the
// gold does not pay for the offer, and a tap on it then shows "Not enough
// gold" for a moment instead of doing nothing silently. A complete market row
// is the market's to show: it stays as the market left it and says nothing.

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace islet {
class Button;
class TextLabel;
}  // namespace islet

namespace game {

class BuildingByingHandler;
class MarketHandler;

class BuyButtonState : public islet::Component {
    ISLET_COMPONENT(BuyButtonState)
public:
    islet::Ref<BuildingByingHandler> panel;  // whose current price the button pays
    islet::Ref<MarketHandler> market;        // set on a market row: the row's price and rule are the market's
    islet::Ref<islet::Button> button;        // the Button on this object when unset
    islet::Ref<islet::TextLabel> label;      // the button's own text, left alone when unset
    islet::Ref<islet::TextLabel> notice;     // where "Not enough gold" shows
    float noticeSeconds = 1.5f;
    islet::Color shortColor{0.78f, 0.78f, 0.78f, 0.5f};  // the button's tint while the gold is short

    // The button's text for a price: "FREE" or "BUY 120".
    static std::string ButtonText(int price);

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnTap() override;

private:
    // What the button offers now.
    struct Offer {
        bool open = false;  // something to buy: a price on the panel, a row not yet complete
        bool affordable = false;
    };
    Offer Current() const;
    islet::Button* Target() const;
    void Refresh();

    float noticeLeft_ = 0;
    bool drawnShort_ = false;  // the button was last drawn disabled for want of gold
    bool haveClosedColor_ = false;
    islet::Color closedColor_;  // the button's own disabled tint, for a complete row
};

}  // namespace game
