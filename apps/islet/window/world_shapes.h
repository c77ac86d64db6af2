#pragma once
// The scene's shapes that are not plain meshes, turned into draw-list items:
// the water surface, line renderers as camera-facing ribbons, particle
// effects as simple bursts of small cubes.

#include <vector>

#include "apps/islet/window/camera_view.h"
#include "apps/islet/window/draw_list.h"

namespace islet {
class LineRenderer;
class ParticleEffect;
class WaterSurface;
}  // namespace islet

namespace islet::window {

// The most particles one effect shows at once.
inline constexpr int kMaxParticlesPerEffect = 400;

// A plane of the water's size at its object's height, rising and falling by its wave height.
void PaintWater(const WaterSurface& water, double time, const CameraView& camera, DrawList& list);
// A ribbon through the line's points, facing the camera; points is scratch space.
void PaintLine(const LineRenderer& line, const CameraView& camera, std::vector<Vec3>& points, DrawList& list);
// The live particles of a playing effect: a burst at the start, then a stream at the emission rate.
void PaintParticles(const ParticleEffect& effect, const CameraView& camera, DrawList& list);

}  // namespace islet::window
