/*
 * Registers WaterSurface's colour, size and wave height under their field names.
 */
#include "engine/present/water_surface.h"

namespace islet {

ISLET_REGISTER(WaterSurface) {
    type.Field("color", &WaterSurface::color).Field("size", &WaterSurface::size).Field("waveHeight", &WaterSurface::waveHeight);
}

}  // namespace islet
