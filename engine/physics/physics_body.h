#pragma once
// PhysicsBody: makes its object's colliders (and those of its children that
// have no body of their own) move as one rigid body. Dynamic bodies are
// moved by gravity, forces and contacts, and write their pose back to the
// object after every physics step; kinematic bodies follow their object's
// transform and push dynamic bodies out of their way.
//
// Fields are read at every physics step: changing mass, drag, gravity,
// constraints, the kinematic switch or velocity takes effect at the next one.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"

namespace islet {

struct BodyProxy;

// Axes a body may not move along or turn about, in world space; combine with |.
enum class Freeze : int {
    None = 0,
    PositionX = 1,
    PositionY = 2,
    PositionZ = 4,
    RotationX = 8,
    RotationY = 16,
    RotationZ = 32,
    Position = 7,
    Rotation = 56,
    All = 63,
};
ISLET_ENUM(Freeze, {"None", 0}, {"PositionX", 1}, {"PositionY", 2}, {"PositionZ", 4}, {"RotationX", 8},
           {"RotationY", 16}, {"RotationZ", 32}, {"Position", 7}, {"Rotation", 56}, {"All", 63})

constexpr Freeze operator|(Freeze a, Freeze b) { return static_cast<Freeze>(static_cast<int>(a) | static_cast<int>(b)); }
constexpr Freeze operator&(Freeze a, Freeze b) { return static_cast<Freeze>(static_cast<int>(a) & static_cast<int>(b)); }
constexpr bool Has(Freeze set, Freeze axes) { return (set & axes) == axes; }

class PhysicsBody : public Component {
    ISLET_COMPONENT(PhysicsBody)
public:
    // Kinematic: moved by its transform only, not by forces or contacts.
    bool isKinematic = false;
    // Kilograms, above 0.
    float mass = 1;
    // Linear velocity decays by e^(-drag · seconds); 0 keeps it.
    float drag = 0;
    // Angular velocity decays by e^(-angularDrag · seconds).
    float angularDrag = 0.05f;
    bool useGravity = true;
    Freeze constraints = Freeze::None;
    // Metres per second at the centre of mass, world space; as of the last physics step, or as set since.
    Vec3 velocity{0, 0, 0};
    // Radians per second about world axes.
    Vec3 angularVelocity{0, 0, 0};

    // A force in newtons, applied through the centre of mass over the next physics step.
    void AddForce(const Vec3& force);
    // A torque in newton-metres about world axes, over the next physics step.
    void AddTorque(const Vec3& torque);
    // A force applied at a world point over the next physics step (it also turns the body).
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint);
    // An instant change of momentum in newton-seconds through the centre of mass.
    void AddImpulse(const Vec3& impulse);

    // Resting bodies fall asleep and cost nothing until something wakes them.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // The centre of mass in world space.
    Vec3 worldCenterOfMass() const;

    void OnEnable() override;
    void OnDisable() override;
    ~PhysicsBody() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    BodyProxy* proxy_ = nullptr;
    Vec3 force_{0, 0, 0};
    Vec3 torque_{0, 0, 0};
    Vec3 impulse_{0, 0, 0};
    bool sleepRequested_ = false;
    bool wakeRequested_ = false;
};

}  // namespace islet
