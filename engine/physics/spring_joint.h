#pragma once
// SpringJoint: pulls its object's body and a connected body (or a fixed point
// in the world when none is set) toward the distance their anchors had when
// the joint first took effect, like a damped spring. Needs a PhysicsBody on
// its own object.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace islet {

class PhysicsBody;

class SpringJoint : public Component {
    ISLET_COMPONENT(SpringJoint)
public:
    // The other end; none ties this body to the world point of connectedAnchor.
    Ref<PhysicsBody> connectedBody;
    // Newtons per metre of stretch.
    float spring = 10;
    // Newtons per metre per second of the ends' speed apart.
    float damper = 0.2f;
    // Where the spring holds this body, in its object's space.
    Vec3 anchor{0, 0, 0};
    // Where it holds the other end: in the connected body's object space, or in world space without one.
    Vec3 connectedAnchor{0, 0, 0};

    // The distance the spring pulls toward, fixed when the joint takes effect; -1 before.
    float restLength() const { return restLength_; }
    // The current distance between the two anchors in world space.
    float currentLength() const;

    void OnEnable() override;
    void OnDisable() override;
    ~SpringJoint() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    float restLength_ = -1;
    bool registered_ = false;
};

}  // namespace islet
