/*
 * Builds the parts of a soft body from static settings shared by all callers. The short overloads
 * fill in those settings and forward to the explicit ones, which do the work. Points need their
 * colliders and bodies before any spring is added, because a joint looks up the second point's
 * body at the moment it is made.
 */
#include "game/prototypes/softbody/softbody.h"

#include "engine/core/scene_object.h"
#include "engine/data/clone.h"
#include "engine/physics/colliders.h"
#include "engine/physics/spring_joint.h"
#include "engine/present/line_renderer.h"

namespace game {

using namespace islet;

Softbody::ColliderShape Softbody::Shape = Softbody::ColliderShape::Box;
float Softbody::ColliderSize = 0.002f;
float Softbody::RigidbodyMass = 1;
float Softbody::Spring = 100;
float Softbody::Damper = 0.2f;
Freeze Softbody::Constraints = Freeze::None;
Ref<LineRenderer> Softbody::LineTemplate;
bool Softbody::ViewLines = false;

namespace {
constexpr float kAngularDrag = 10;
}  // namespace

void Softbody::Init(ColliderShape shape, float collidersize, float rigidbodymass, float spring, float damper,
                    Freeze constraints) {
    Shape = shape;
    ColliderSize = collidersize;
    RigidbodyMass = rigidbodymass;
    Spring = spring;
    Damper = damper;
    Constraints = constraints;
    ViewLines = false;
}

void Softbody::Init(ColliderShape shape, float collidersize, float rigidbodymass, float spring, float damper,
                    Freeze constraints, LineRenderer* lineTemplate, bool viewLines) {
    // The short Init turns ViewLines off, so viewLines has to be assigned after this call or it
    // would be lost.
    Init(shape, collidersize, rigidbodymass, spring, damper, constraints);
    LineTemplate = lineTemplate;
    ViewLines = viewLines;
}

PhysicsBody* Softbody::AddCollider(SceneObject& go) {
    return AddCollider(go, Shape, ColliderSize, RigidbodyMass);
}

// The locks still come from the shared Constraints, even when shape, size and mass are passed in.
PhysicsBody* Softbody::AddCollider(SceneObject& go, ColliderShape shape, float size, float mass) {
    if (shape == ColliderShape::Sphere) {
        // The same size makes a sphere twice as wide as a box: 0.002 gives a sphere 0.004 across
        // but a cube 0.002 across.
        go.AddComponent<SphereCollider>()->radius = size;
    } else if (shape == ColliderShape::Box) {
        go.AddComponent<BoxCollider>()->size = Vec3(size, size, size);
    }
    auto* body = go.AddComponent<PhysicsBody>();
    body->mass = mass;
    body->drag = 0;
    body->angularDrag = kAngularDrag;
    body->constraints = Constraints;
    return body;
}

SpringJoint* Softbody::AddSpring(SceneObject& go1, SceneObject& go2) {
    SpringJoint* joint = AddSpring(go1, go2, Spring, Damper);
    // Only this overload draws lines; the joint is returned whether or not a line could be made.
    if (ViewLines) AddLine(go1, go2);
    return joint;
}

SpringJoint* Softbody::AddSpring(SceneObject& go1, SceneObject& go2, float spring, float damper) {
    auto* joint = go1.AddComponent<SpringJoint>();
    // Run AddCollider on go2 first, since its body is fetched here once.
    joint->connectedBody = go2.GetComponent<PhysicsBody>();
    joint->spring = spring;
    joint->damper = damper;
    return joint;
}

LineRenderer* Softbody::AddLine(SceneObject& go1, SceneObject& go2) {
    return AddLine(go1, go2, LineTemplate.get());
}

LineRenderer* Softbody::AddLine(SceneObject& go1, SceneObject& go2, LineRenderer* lineTemplate) {
    if (!lineTemplate) return nullptr;
    LineRenderer* line = Clone(*lineTemplate);
    if (!line) return nullptr;
    line->SetPositionCount(2);
    line->SetPosition(0, go1.transform().position());
    line->SetPosition(1, go2.transform().position());
    return line;
}

}  // namespace game
