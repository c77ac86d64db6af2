#pragma once
// GridCharacter: walks the prototype's character with the arrow keys (or an
// input script's joystick) at speed units per second, turning it toward
// where it goes, and shows the player's health on a label. It starts hurt
// (startingHealth, set after the health's own first frame fills it up), so
// that a medbay has something to heal.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text_label.h"

namespace game {

class GridCharacter : public islet::Component {
    ISLET_COMPONENT(GridCharacter)
public:
    float speed = 8;
    int startingHealth = 0;  // 0 leaves the health as it starts
    islet::Ref<islet::TextLabel> healthText;

    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace game
