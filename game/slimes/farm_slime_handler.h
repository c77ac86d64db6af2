#pragma once
// FarmSlimeHandler: a slime kept in a farm's pen. It runs the same cycle of a
// pause and a short hop as a wild slime, but hops in place: no destination,
// no navigation agent.

#include "engine/core/component.h"
#include "engine/routine/routine.h"

namespace game {

class FarmSlimeHandler : public islet::Component {
    ISLET_COMPONENT(FarmSlimeHandler)
public:
    float Movespeed = 1;   // lift speed during a hop, units per second
    bool canMove = false;  // a hop is in progress

    // The object's local scale becomes (s, s, s), s drawn from [0.3, 0.45].
    void SetRandomSize();
    // One cycle: rest 2 or 3 s, hop for 0.25 to 0.5 s, then a fresh cycle.
    islet::Routine StartMovement();
    // Ends the cycle: every routine stops, canMove = false.
    void StopMovement();

    void OnEnable() override;
    void OnPhysicsStep() override;
};

}  // namespace game
