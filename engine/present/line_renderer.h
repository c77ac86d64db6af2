#pragma once
// LineRenderer: a strip through its points, its width going from startWidth
// at the first point to endWidth at the last. Points are world positions, or
// positions in the object's space when useWorldSpace is false.

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"

namespace islet {

class LineRenderer : public Component {
    ISLET_COMPONENT(LineRenderer)
public:
    std::vector<Vec3> positions;
    float startWidth = 0.1f;  // world units
    float endWidth = 0.1f;
    Color color = Color::White();
    bool useWorldSpace = true;
    bool loop = false;  // joins the last point back to the first

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows or shrinks the list; new points sit at the origin.
    void SetPositionCount(int count);
    // Sets one point; an index outside the list is ignored.
    void SetPosition(int index, const Vec3& position);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    // The width at a fraction 0..1 along the line.
    float WidthAt(float t) const { return Lerp(startWidth, endWidth, t); }
    // The points in world space, whatever useWorldSpace says.
    std::vector<Vec3> WorldPositions() const;
};

}  // namespace islet
