#pragma once
// CharMove: the runner's control. A second after the level starts the run
// begins: the runner object moves along its own forward axis at movespeed,
// and dragging the finger sideways eases the character toward a side (a
// half-screen drag in one frame asks for maxNormSwipe units) while the
// look-at object, which the bone aiming follows, leads it. Both stay within
// x in [-bounds, bounds].

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"

namespace islet {
class AnimationController;
class Routine;
}  // namespace islet

namespace game {

class CharMove : public islet::Component {
    ISLET_COMPONENT(CharMove)
public:
    float movespeed = 3;      // forward, units per second; an obstacle sets it to 0
    static bool start;        // the run has started
    float MoveSpeedSide = 0;  // rate of the sideways easing; 3 while dragging
    float bounds = 0;
    islet::Ref<islet::SceneObject> character;                   // moved sideways
    std::vector<islet::Ref<islet::AnimationController>> Anims;  // each gets "Run" when the run starts
    islet::Ref<islet::Transform> Models;
    islet::Ref<islet::Transform> LookAt;  // what the bone aiming follows
    islet::Touch touch;                   // not saved: a touch record the control never reads
    islet::Vec3 lastMousePos{0, 0, 0};    // pointer at the drag's previous frame, screen pixels
    float maxNormSwipe = 15;
    float x = 0;
    float ForceMax = 0;
    islet::Ref<islet::Transform> HoverboardPos;

    // Starts the one-second start delay (for a button).
    void StartGame();
    islet::Routine Delay();

private:
    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace game
