#pragma once
// Softbody: the shared settings and building operations that turn a set of
// point objects into a wobbly body. Every point gets a collider and a physics
// body; pairs of points are tied with spring joints, so the physics engine
// keeps the shape while letting it squash and jiggle.
//
// The settings are one set for the whole program: each Init replaces them, and
// every later operation without explicit values uses what was set last, so a
// builder calls Init right before its own additions.

#include "engine/core/ref.h"
#include "engine/data/registry.h"
#include "engine/physics/physics_body.h"

namespace islet {
class LineRenderer;
class SceneObject;
class SpringJoint;
}  // namespace islet

namespace game {

class Softbody {
public:
    enum class ColliderShape : int { Box = 0, Sphere = 1 };

    static ColliderShape Shape;                           // collider added to each point
    static float ColliderSize;                            // box edge length, or sphere radius
    static float RigidbodyMass;                           // mass of each point's body
    static float Spring;                                  // strength of each joint
    static float Damper;                                  // damping of each joint
    static islet::Freeze Constraints;                     // locks applied to each body
    static islet::Ref<islet::LineRenderer> LineTemplate;  // a two-point line cloned to show a spring
    static bool ViewLines;                                // a line for every spring added

    // Sets the six values and turns ViewLines off; LineTemplate stays.
    static void Init(ColliderShape shape, float collidersize, float rigidbodymass, float spring, float damper,
                     islet::Freeze constraints);
    // Sets all eight settings.
    static void Init(ColliderShape shape, float collidersize, float rigidbodymass, float spring, float damper,
                     islet::Freeze constraints, islet::LineRenderer* lineTemplate, bool viewLines);

    // A collider of the current shape and size and a body of the current mass.
    static islet::PhysicsBody* AddCollider(islet::SceneObject& go);
    // Box: a cube of edge size; Sphere: radius size; any other shape no collider. Then a body with mass,
    // linear drag 0, angular drag 10 and the current constraints.
    static islet::PhysicsBody* AddCollider(islet::SceneObject& go, ColliderShape shape, float size, float mass);

    // A joint with the current spring and damper, and a line for it when ViewLines is on.
    static islet::SpringJoint* AddSpring(islet::SceneObject& go1, islet::SceneObject& go2);
    // A joint on go1 tied to go2's body.
    static islet::SpringJoint* AddSpring(islet::SceneObject& go1, islet::SceneObject& go2, float spring, float damper);

    // A copy of the current line template from go1 to go2 as they stand now.
    static islet::LineRenderer* AddLine(islet::SceneObject& go1, islet::SceneObject& go2);
    // A copy of lineTemplate with two points, at go1's and go2's positions as they stand now; the line is
    // never updated. Nullptr, with nothing made, when there is no template.
    static islet::LineRenderer* AddLine(islet::SceneObject& go1, islet::SceneObject& go2,
                                        islet::LineRenderer* lineTemplate);
};

ISLET_ENUM(Softbody::ColliderShape, {"Box", 0}, {"Sphere", 1})

}  // namespace game
