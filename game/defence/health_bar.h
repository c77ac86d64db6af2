#pragma once
// HealthBar: a slider that eases toward the health it is given, its fill
// coloured from a gradient by how full it is. Once the first change has
// come it keeps easing every frame.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/asset.h"

namespace islet {
class Gradient;
class Image;
class Slider;
}  // namespace islet

namespace game {

class HealthBar : public islet::Component {
    ISLET_COMPONENT(HealthBar)
public:
    islet::Ref<islet::Slider> slider;           // its maximum is the maximum health
    islet::AssetRef<islet::Gradient> gradient;  // fill colour by normalized health, 0 empty .. 1 full
    islet::Ref<islet::Image> fill;
    float currentValue = 0;  // the value the slider eases toward
    bool setHealth = false;  // easing is on

    // The slider's maximum and value become health; the fill takes the gradient's full colour.
    void SetMaxHealth(int health);
    // Starts easing toward health.
    void SetHealth(int health);

private:
    void OnFrame() override;
};

}  // namespace game
