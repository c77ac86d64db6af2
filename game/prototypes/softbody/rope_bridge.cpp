/*
 * Simulates a rope as a row of points with Verlet integration and draws it as a line. The points
 * are created once from StartPoint; each physics step moves them and then restores the link
 * lengths, and each frame copies the current positions to the line renderer. No velocity is
 * stored: it is the difference between posNow and posOld, so any correction to posNow also changes
 * the motion of the next step.
 */
#include "game/prototypes/softbody/rope_bridge.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/present/line_renderer.h"

namespace game {

using namespace islet;

using RopeSegment = RopeBridge::RopeSegment;

ISLET_REGISTER_RECORD(RopeSegment) {
    type.Field("posNow", &RopeSegment::posNow).Field("posOld", &RopeSegment::posOld);
}

ISLET_REGISTER(RopeBridge) {
    type.Field("StartPoint", &RopeBridge::StartPoint)
        .Field("EndPoint", &RopeBridge::EndPoint)
        .Field("lineRenderer", &RopeBridge::lineRenderer)
        .Field("ropeSegments", &RopeBridge::ropeSegments)
        .Field("ropeSegLen", &RopeBridge::ropeSegLen)
        .Field("segmentLength", &RopeBridge::segmentLength)
        .Field("lineWidth", &RopeBridge::lineWidth);
}

namespace {
// Scaled by the step once and added straight to the position: with a step of 0.02 each point gains
// 0.02 downward per step.
constexpr Vec3 kGravity{0, -1, 0};
constexpr int kConstraintPasses = 50;
}  // namespace

void RopeBridge::OnFirstFrame() {
    lineRenderer = GetComponent<LineRenderer>();
    if (!StartPoint) {
        scene().log.Error(object().Path() + ": RopeBridge has no StartPoint, no rope built");
        return;
    }
    Vec3 p = StartPoint->position();
    // The rope starts out hanging straight down: a ropeSegLen of 0.25 puts points at 0, -0.25,
    // -0.5 and so on below StartPoint. A segmentLength of 0 or less adds none.
    for (int i = 0; i < segmentLength; ++i) {
        ropeSegments.emplace_back(p);
        p.y -= ropeSegLen;
    }
}

void RopeBridge::OnFrame() {
    DrawRope();
}

void RopeBridge::OnPhysicsStep() {
    Simulate();
}

// The loops run over the rope as built, so a segmentLength changed later cannot reach past its end.
void RopeBridge::Simulate() {
    const float step = scene().time.fixedDeltaTime;
    // Point 0 is skipped because ApplyConstraint places it at StartPoint.
    for (std::size_t i = 1; i < ropeSegments.size(); ++i) {
        RopeSegment& segment = ropeSegments[i];
        Vec3 velocity = segment.posNow - segment.posOld;
        // The old position has to be saved after the velocity is taken and before the point moves,
        // or the motion is lost.
        segment.posOld = segment.posNow;
        segment.posNow += velocity + kGravity * step;
    }
    // Fixing one link disturbs its neighbour, so a single pass is not enough; repeating brings all
    // links closer to their length.
    for (int pass = 0; pass < kConstraintPasses; ++pass) ApplyConstraint();
}

void RopeBridge::ApplyConstraint() {
    if (ropeSegments.empty()) return;
    // The ends are pinned again at the start of every pass, since the loop below may shift the
    // last point. Without an EndPoint that end swings freely.
    if (Transform* start = StartPoint.get()) ropeSegments.front().posNow = start->position();
    if (Transform* end = EndPoint.get()) ropeSegments.back().posNow = end->position();

    for (std::size_t i = 0; i + 1 < ropeSegments.size(); ++i) {
        RopeSegment& first = ropeSegments[i];
        RopeSegment& second = ropeSegments[i + 1];
        float dist = glm::length(first.posNow - second.posNow);
        float error = std::abs(dist - ropeSegLen);
        // Stays zero for a link of exact length and for two points in the same place, where
        // normalising would divide by zero.
        Vec3 direction{0, 0, 0};
        if (dist > ropeSegLen) {
            direction = glm::normalize(first.posNow - second.posNow);
        } else if (dist < ropeSegLen && dist > 0) {
            direction = glm::normalize(second.posNow - first.posNow);
        }
        // Example: points at x = 0 and 1.5 with a ropeSegLen of 1 give direction -1 and error 0.5,
        // so change is -0.5. Halved, it moves them to 0.25 and 1.25, which is 1 apart.
        Vec3 change = direction * error;
        // The first point is held by StartPoint, so the second takes the whole correction.
        if (i == 0) {
            second.posNow += change;
        } else {
            first.posNow -= change * 0.5f;
            second.posNow += change * 0.5f;
        }
    }
}

void RopeBridge::DrawRope() {
    LineRenderer* line = lineRenderer.get();
    if (!line) return;
    // Set every frame, so a changed lineWidth shows at once.
    line->startWidth = lineWidth;
    line->endWidth = lineWidth;
    // Written in place: the line keeps its storage from frame to frame.
    line->positions.resize(ropeSegments.size());
    for (std::size_t i = 0; i < ropeSegments.size(); ++i) line->positions[i] = ropeSegments[i].posNow;
}

}  // namespace game
