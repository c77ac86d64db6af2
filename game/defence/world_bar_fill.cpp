#include "game/defence/world_bar_fill.h"

#include "engine/data/registry.h"
#include "engine/ui/image.h"

namespace game {

ISLET_REGISTER(WorldBarFill) {
    type.Field("image", &WorldBarFill::image).Field("width", &WorldBarFill::width);
}

void WorldBarFill::OnLateFrame() {
    const islet::Image* shown = image.get();
    if (!shown) return;
    const float fill = shown->fill();
    islet::Transform& t = transform();
    t.localScale.x = width * fill;
    // The bar faces the camera, so its +x end is the one on the left of the screen.
    t.localPosition.x = width * (1 - fill) * 0.5f;
}

}  // namespace game
