#pragma once
// Points: a price guard for a button of the building prototype: the button
// can be pressed only while the shared gold is more than the price.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace islet {
class Button;
}

namespace game {

class Points : public islet::Component {
    ISLET_COMPONENT(Points)
public:
    islet::Ref<islet::Button> btn;
    int price = 0;

private:
    void OnWake() override;
    void OnFrame() override;
};

}  // namespace game
