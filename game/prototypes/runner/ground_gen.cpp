/*
 * Lays the runner's track and closes it with the finish line. OnFrame watches the track's child
 * count and picks the next step by two flags: while done is false it starts SpawnObstacle,
 * afterwards it starts SpawnFinish once. GroundBreak removes segments the runner has reached,
 * which lowers the count and makes room for new ones. ReportFinish, called by GoalManager, sets
 * done and cuts the track, and SpawnFinish then hands over to FinishConfig.
 */
#include "game/prototypes/runner/ground_gen.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/wall_clock.h"
#include "engine/data/clone.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/routine/routine.h"
#include "game/prototypes/runner/finish_config.h"

namespace game {

using namespace islet;

ISLET_REGISTER(GroundGen) {
    type.Field("pieces", &GroundGen::pieces)
        .Field("track", &GroundGen::track)
        .Field("finish", &GroundGen::finish)
        .Field("done", &GroundGen::done)
        .Field("spawnedFinish", &GroundGen::spawnedFinish)
        .Field("segmentDistance", &GroundGen::segmentDistance)
        .Field("position", &GroundGen::position)
        .Field("playerPosition", &GroundGen::playerPosition)
        .Field("spawning", &GroundGen::spawning)
        .Field("finishLine", &GroundGen::finishLine)
        .Op("ReportFinish", &GroundGen::ReportFinish);
}

ISLET_REGISTER(GroundBreak) {}

void GroundGen::OnFirstFrame() {
    // Seeded from the clock's milliseconds: headless runs read a clock fixed by their seed.
    scene().random.Seed(static_cast<std::uint32_t>(WallClock::Of(scene()).Millisecond()));
    for (int i = 0; i < 7; ++i) {
        spawning = true;
        StartRoutine(SpawnObstacle());
    }
}

void GroundGen::OnFrame() {
    if (!track || track->transform().childCount() > 10) return;
    if (!done) {
        spawning = true;
        StartRoutine(SpawnObstacle());
    } else if (!spawnedFinish) {
        spawning = true;
        // Set before the routine starts, so the next frame cannot start a second finish.
        spawnedFinish = true;
        StartRoutine(SpawnFinish());
    }
}

Routine GroundGen::SpawnObstacle() {
    // A generator without templates has nothing to lay; it says so once and lays nothing.
    std::vector<SceneObject*> templates;
    // Unset references are dropped first, so the random draw below cannot land on an empty one.
    for (const Ref<SceneObject>& piece : pieces)
        if (SceneObject* p = piece.get()) templates.push_back(p);
    if (templates.empty() || !track) {
        if (!reportedNoPieces_)
            scene().log.Error(object().Path() +
                              ": GroundGen has no segment templates in pieces (or no track); "
                              "the track stays as it is");
        reportedNoPieces_ = true;
    } else {
        SceneObject& piece =
            *templates[static_cast<std::size_t>(scene().random.Range(0, static_cast<int>(templates.size())))];
        SceneObject* segment = Clone(piece, &track->transform());
        segment->transform().localPosition = Vec3(0, 0, position);
        // position is the running end of the chain: with a factor of 1 and lengths of 20, segments
        // land at 0, 20 and 40. A segment without children leaves it unchanged, so the next one
        // lands on the same spot.
        if (Transform* length = segment->transform().GetChild(0)) position += segmentDistance * length->localScale.z;
    }
    co_await Seconds(0.5);
    spawning = false;
}

void GroundGen::ReportFinish() {
    // GoalManager calls this again for matches made after the goals are met. The finish line is by
    // then a child of the track, and another cut could remove it.
    if (spawnedFinish) return;
    done = true;
    spawnedFinish = false;
    if (!track) return;
    Transform& t = track->transform();
    // Removals take effect at the end of the frame, so the count stays as it is during the loop.
    for (int i = 3; i < t.childCount(); ++i) scene().Remove(t.GetChild(i)->object());
}

Routine GroundGen::SpawnFinish() {
    Transform& t = track->transform();
    float end = 0;
    // The finish goes where the third segment ends, rounded toward zero: a start of 40 and a
    // length of 20.5 give 60. With fewer than three children it goes to 0.
    if (Transform* third = t.GetChild(2)) {
        Transform* length = third->GetChild(0);
        end = std::trunc(third->localPosition.z + (length ? length->localScale.z : 0));
    }
    position = end;
    if (SceneObject* line = finishLine.get()) {
        // Parented first, because the local position that follows is measured from the track.
        line->transform().SetParent(&t, true);
        line->transform().localPosition = Vec3(0, 0, end);
        if (auto* config = line->GetComponent<FinishConfig>()) config->Trigger();
    }
    co_await Seconds(0.5);
}

Routine GroundBreak::DelayedBreak() {
    co_await NextFrame();
    // The whole parent goes, so this component belongs on a direct child of the segment.
    if (Transform* segment = transform().parent()) scene().Remove(segment->object());
}

void GroundBreak::OnTriggerEnter(const Collider& other) {
    if (other.CompareTag("Player")) StartRoutine(DelayedBreak());
}

}  // namespace game
