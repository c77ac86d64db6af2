#include "engine/core/debug_lines.h"

#include <algorithm>

#include "engine/core/scene.h"

namespace islet {

DebugLines& DebugLines::Of(Scene& scene) {
    return scene.GetOrAddSystem<DebugLines>(scene);
}

void DebugLines::DrawLine(const Vec3& start, const Vec3& end, const Color& color, float duration) {
    // A line asked for in a frame is seen at least by that frame's drawing and snapshot.
    double now = scene_.time.time;
    lines_.push_back({start, end, color, now + std::max(duration, 0.0f)});
}

void DebugLines::LatchInput(Scene& scene) {
    // The frame's time is already sampled: a line whose time is up goes before anyone sees this frame.
    double now = scene.time.time;
    std::erase_if(lines_, [now](const DebugLine& line) { return line.until <= now; });
}

void DrawDebugLine(Scene& scene, const Vec3& start, const Vec3& end, const Color& color, float duration) {
    DebugLines::Of(scene).DrawLine(start, end, color, duration);
}

}  // namespace islet
