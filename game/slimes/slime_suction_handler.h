#pragma once
// SlimeSuctionHandler: the catch, seen from the slime. When the slime's
// trigger volume meets the player's suction zone (tagged "Vacuum") and the jar
// is neither full nor busy, the part nearest the nozzle is grabbed and pulled
// in, the player slows down and faces the slime, and after the player's hold
// time the whole slime shrinks into the nozzle and its colour goes to the jar.
// The jar's inUse flag is the lock: one slime in flight at a time.
//
// It also remembers the first floor trigger volume (tagged "Floor") the slime
// touched: the wandering picks its destinations inside it.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/routine/routine.h"

namespace islet {
class Collider;
class Material;
class Renderer;
}  // namespace islet

namespace game {

class Player;
class SlimeMovement;
class SlimePickUpHandler;

class SlimeSuctionHandler : public islet::Component {
    ISLET_COMPONENT(SlimeSuctionHandler)
public:
    islet::Ref<Player> player;        // found on the first frame
    islet::Ref<islet::Collider> col;  // the first "Floor" trigger volume touched: the wandering area
    std::vector<islet::Ref<islet::Transform>> slimeParts;  // the soft-body parts, each with a physics body
    islet::Ref<SlimeMovement> slimeMovement;
    islet::Ref<islet::SceneObject> icosphere;   // the mesh object; its parent goes at the hand-over
    islet::Ref<islet::Renderer> rend;           // its material is the slime's colour
    bool getClosestPoint = false;               // a catch may start (from the first frame)
    islet::Ref<islet::Transform> closestPoint;  // the part grabbed first
    islet::Ref<islet::Transform> target;        // the nozzle point: the jar's vacuum
    bool moveSlimePart = false;                 // the grabbed part is being pulled
    bool moveSlime = false;                     // the whole slime is being drawn in
    bool addSlime = false;                      // not yet handed to the jar (from the first frame)
    bool getCollider = true;                    // col is not yet taken
    bool chasedByCompanion = false;             // the companion claims this slime; the vacuum leaves it alone

    // Sets the material of rend: the slime's colour.
    void SetMaterial(islet::Material* mat);
    // chasedByCompanion = true.
    void ChasedByCompanion();
    // The part nearest to target (the first of equally near ones); nullptr when there are none.
    islet::Transform* GetClosestPoint();
    // The hold: the player swirls, slows to 1 and faces the slime; after speed seconds the slime is drawn in.
    islet::Routine MoveSlime(float speed);

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEnter(const islet::Collider& other) override;
    // A grabbed slime that goes before its hand-over gives the jar and the player back.
    void OnRemove() override;

private:
    void TryGrab();
    void DrawIn(float dt);
    void HandOver();
    void ReleasePlayer();
    static SlimePickUpHandler* Jar();

    // This slime holds the jar's lock and the player's slowdown until the hand-over.
    bool holdsJar_ = false;
};

}  // namespace game
