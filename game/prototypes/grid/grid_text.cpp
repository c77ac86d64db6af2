/*
 * Registers Int2 so that registered fields can hold cell coordinates.
 */
#include "game/prototypes/grid/grid_text.h"

namespace game {

ISLET_REGISTER_RECORD(Int2) {
    type.Field("x", &Int2::x).Field("y", &Int2::y);
}

}  // namespace game
