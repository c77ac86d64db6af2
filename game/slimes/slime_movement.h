#pragma once
// SlimeMovement: a wild slime's endless cycle of a pause and a short hop. At
// each hop it picks a new destination inside the floor area it stands on and
// sends its navigation agent there at every physics step of the hop. The
// vacuum stops the cycle when it grabs the slime.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/routine/routine.h"

namespace islet {
class Collider;
class Material;
class NavAgent;
class Renderer;
}  // namespace islet

namespace game {

class SlimeSuctionHandler;

class SlimeMovement : public islet::Component {
    ISLET_COMPONENT(SlimeMovement)
public:
    islet::Ref<SlimeSuctionHandler>
        slimeSuctionHandler;  // supplies the floor area (col) and the colour renderer (rend)
    islet::Ref<islet::NavAgent> agent;
    islet::Ref<islet::SceneObject> obj;     // the part lifted during a hop
    float Movespeed = 1;                    // lift speed during a hop, units per second
    bool canMove = false;                   // a hop is in progress
    islet::Vec3 newPos{0, 0, 0};            // the current walk destination, world space
    islet::Ref<islet::Renderer> icosphere;  // the body's renderer; its material is the slime's colour

    // Sets mat as the material of the suction handler's renderer (the slime's colour).
    void SetMaterial(islet::Material* mat);
    // The root's local scale becomes (s, s, s), s drawn from [0.3, 0.5].
    void SetRandomSize();
    // One cycle: rest 2 or 3 s, hop for 0.25 to 0.5 s, then a fresh cycle.
    islet::Routine StartMovement();
    // newPos = a point at least 1 unit inside col's x and z edges, at the root's height;
    // false (newPos kept) when there is no area yet.
    bool GetRandomPosition(const islet::Collider* col);
    // Ends the cycle for good: every routine stops, canMove = false; the agent keeps its destination.
    void StopMovement();
    // As StopMovement, and the navigation agent is disabled.
    void PickUpSlime();

    void OnEnable() override;
    void OnPhysicsStep() override;

private:
    // This hop has a destination (false while the slime has not yet touched a floor).
    bool walking_ = false;
};

}  // namespace game
