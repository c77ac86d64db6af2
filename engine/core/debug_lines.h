#pragma once
// Debug lines: straight lines in the world that code asks for, each with a
// colour and a lifetime. The window's debug overlay draws the live ones and
// snapshots list them. A line lives from the frame that asks for it until
// the scaled time has moved on by its duration; a duration of 0 or less
// lasts the frame it was asked for.

#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/system.h"

namespace islet {

struct DebugLine {
    Vec3 start{0, 0, 0};
    Vec3 end{0, 0, 0};
    Color color = Color::White();
    double until = 0;  // scaled time at which the line goes
};

class DebugLines : public System {
public:
    explicit DebugLines(Scene& scene) : scene_(scene) {}
    static DebugLines& Of(Scene& scene);
    int order() const override { return -96; }

    // A line from start to end in world units, shown for duration seconds of scaled time.
    void DrawLine(const Vec3& start, const Vec3& end, const Color& color, float duration);
    // The lines alive now, oldest first.
    const std::vector<DebugLine>& lines() const { return lines_; }

    void LatchInput(Scene& scene) override;
    void SceneClearing(Scene&) override { lines_.clear(); }

private:
    Scene& scene_;
    std::vector<DebugLine> lines_;
};

// Shorthand for DebugLines::Of(scene).DrawLine(...).
void DrawDebugLine(Scene& scene, const Vec3& start, const Vec3& end, const Color& color, float duration);

}  // namespace islet
