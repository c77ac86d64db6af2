#pragma once
// WorldBarFill: shows an image's fill on a bar that stands in the world (an
// enemy's health over its head), where no canvas draws the image: the
// object's x scale follows the fill and the end on the left of the screen
// stays in place (the bar is turned toward the camera).

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace islet {
class Image;
}

namespace game {

class WorldBarFill : public islet::Component {
    ISLET_COMPONENT(WorldBarFill)
public:
    islet::Ref<islet::Image> image;  // whose fill the bar shows
    float width = 1;                 // the bar's length when full, in the parent's units

private:
    void OnLateFrame() override;
};

}  // namespace game
