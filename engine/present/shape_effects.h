#pragma once
// Looks the window draws from a component's settings without touching the
// object's transform, so game logic never sees them:
// - BlobShadow: a soft dark disc on the ground under its object, smaller and
//   fainter the higher its caster rises above it (a hopping slime's body).
// - SquashStretch: its object stretches upward while it rises or falls and
//   squashes as it lands, springing back; what hangs under it goes along.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/registry.h"

namespace islet {

class SceneObject;

class BlobShadow : public Component {
    ISLET_COMPONENT(BlobShadow)
public:
    float radius = 0.5f;         // in the object's units, with the caster on the ground
    float opacity = 0.35f;       // 0..1
    Ref<SceneObject> caster;     // what rises above the shadow; this object when unset
    float groundOffset = 0.03f;  // how far above this object's origin the disc lies
    float restHeight = 0;        // the caster's height above this object on the ground, in the object's units
    float fadeHeight = 2;        // the rise, in the object's units, that halves the disc

    // The disc's radius and opacity for the caster's rise above its resting height.
    float RadiusAt(float rise) const;
    float OpacityAt(float rise) const;
};

class SquashStretch : public Component {
    ISLET_COMPONENT(SquashStretch)
public:
    float stretchPerSpeed = 0.08f;  // stretch per unit/s of vertical speed
    float maxStretch = 0.3f;        // 0.3: up to 30 % taller while moving
    float stiffness = 260;          // the spring back to the target, 1/s²
    float damping = 12;             // 1/s
    // The stretch now: above 0 taller and thinner, below 0 squashed. Presentation state of the last frames.
    float amount = 0;    // not saved: follows the motion, rebuilt within a few frames
    float velocity = 0;  // not saved: the spring's own speed

    // The scale the window draws with: y by 1 + amount, x and z keeping the volume.
    Vec3 DrawScale() const;
    // A kick, as when the object is caught: negative squashes.
    void Kick(float speed) { velocity += speed; }

    void OnEnable() override;
    void OnFrame() override;

private:
    float lastHeight_ = 0;
    bool haveHeight_ = false;
};

}  // namespace islet
