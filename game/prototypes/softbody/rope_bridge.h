#pragma once
// RopeBridge: a rope hung between two points as a chain of point masses,
// moved by position Verlet and held together by distance constraints, drawn
// by the line renderer on its own object. It is built on the first frame
// hanging straight down from the start point, drawn every frame and
// simulated every physics step. The first point is pinned to the start and
// the last to the end at the start of every constraint pass.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/registry.h"

namespace islet {
class LineRenderer;
}

namespace game {

class RopeBridge : public islet::Component {
    ISLET_COMPONENT(RopeBridge)
public:
    struct RopeSegment {
        ISLET_RECORD(RopeSegment)
        islet::Vec3 posNow{0, 0, 0};
        islet::Vec3 posOld{0, 0, 0};  // one physics step earlier

        RopeSegment() = default;
        explicit RopeSegment(const islet::Vec3& pos) : posNow(pos), posOld(pos) {}
    };

    islet::Ref<islet::Transform> StartPoint;
    islet::Ref<islet::Transform> EndPoint;
    islet::Ref<islet::LineRenderer> lineRenderer;  // taken from this object on the first frame
    std::vector<RopeSegment> ropeSegments;         // from start to end
    float ropeSegLen = 0.25f;                      // rest distance between neighbours
    int segmentLength = 35;                        // number of points
    float lineWidth = 0.1f;

    // One Verlet step of every point but the first, then 50 constraint passes.
    void Simulate();
    // Pins both ends, then pulls each neighbouring pair toward the rest distance.
    void ApplyConstraint();
    // Sets the line's width and points from the rope.
    void DrawRope();

private:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
};

}  // namespace game
