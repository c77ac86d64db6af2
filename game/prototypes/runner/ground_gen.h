#pragma once
// GroundGen: the runner's track, a chain of segments laid end to end along
// the track object's local z. Seven go down on the first frame, then one a
// frame while the track holds 10 children or fewer; GroundBreak removes a
// segment one frame after the runner enters its break trigger. Once every
// goal is met (ReportFinish) the track is cut after its third child and the
// finish line goes at the end of it.
//
// A segment template's first child carries the segment's length as its
// local z scale.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace islet {
class Routine;
}

namespace game {

class GroundGen : public islet::Component {
    ISLET_COMPONENT(GroundGen)
public:
    std::vector<islet::Ref<islet::SceneObject>> pieces;  // the segment templates
    islet::Ref<islet::SceneObject> track;                // parent of the segments and, at the end, the finish
    islet::Ref<islet::SceneObject> finish;
    bool done = false;           // every goal is met: the finish comes next
    bool spawnedFinish = false;  // the finish has been placed
    float segmentDistance = 1;   // factor on a segment's length
    float position = 0;          // local z on the track of the next segment
    int playerPosition = 0;
    bool spawning = false;                      // from a spawn's start to 0.5 s after it
    islet::Ref<islet::SceneObject> finishLine;  // carries a FinishConfig

    // Every goal is met: cut the track after three segments and place the finish next.
    void ReportFinish();
    islet::Routine SpawnObstacle();
    islet::Routine SpawnFinish();

private:
    void OnFirstFrame() override;
    void OnFrame() override;
    bool reportedNoPieces_ = false;
};

class GroundBreak : public islet::Component {
    ISLET_COMPONENT(GroundBreak)
public:
    islet::Routine DelayedBreak();

private:
    void OnTriggerEnter(const islet::Collider& other) override;
};

}  // namespace game
