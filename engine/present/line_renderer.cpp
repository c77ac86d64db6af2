/*
 * Registers the line's fields and edits its list of points with checked indices, so a bad index
 * neither writes nor reads outside it.
 */
#include "engine/present/line_renderer.h"

#include <algorithm>

namespace islet {

ISLET_REGISTER(LineRenderer) {
    type.Field("positions", &LineRenderer::positions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("color", &LineRenderer::color)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop);
}

// A negative count empties the list; without the clamp it would turn into a huge size_t.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(count, 0)), Vec3(0)); }

void LineRenderer::SetPosition(int index, const Vec3& position) {
    if (index < 0 || index >= positionCount()) return;
    positions[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vec3(0);
    return positions[static_cast<std::size_t>(index)];
}

// Returns a copy in both cases; loop does not add a closing point.
std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vec3> world;
    world.reserve(positions.size());
    for (const Vec3& p : positions) world.push_back(transform().TransformPoint(p));
    return world;
}

}  // namespace islet
