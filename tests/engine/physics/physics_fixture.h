/*
 * Tests derive from the fixture, build objects with its helpers, run steps and compare the strings
 * left in one shared recorder. Listeners get a pointer to that recorder from the fixture, and each
 * callback writes its line first and then runs an optional hook. The builders return the new
 * component or object so that a test can change its fields before the next step.
 */
#pragma once
// A scene with a physics world, builders for colliders and bodies, and a
// listener that records trigger and collision events as strings.

#include <functional>
#include <string>
#include <vector>

#include "engine/data/registry.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/queries.h"
#include "engine/physics/spring_joint.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {

// Records "Self.Enter(Other)" for triggers and "Self.Begin(Other)" for collisions.
class Listener : public Component {
    ISLET_COMPONENT(Listener)
public:
    // Not owned. While it is null nothing is recorded, but the hooks still run.
    Recorder* recorder = nullptr;
    std::string label;
    // Empty hooks are skipped. A hook may throw or remove objects, as its event is already
    // recorded by then.
    std::function<void(Listener&, const Collider&)> onEnter, onStay, onLeave;
    std::function<void(Listener&, const Collision&)> onBegin, onEnd;
    // Taken from the latest begin; an end leaves it as it was.
    Vec3 lastNormal{0, 0, 0};

    void OnTriggerEnter(const Collider& other) override { Note("Enter", other, onEnter); }
    void OnTriggerStay(const Collider& other) override { Note("Stay", other, onStay); }
    void OnTriggerLeave(const Collider& other) override { Note("Leave", other, onLeave); }
    void OnCollisionBegin(const Collision& c) override {
        lastNormal = c.normal;
        NoteCollision("Begin", c, onBegin);
    }
    void OnCollisionEnd(const Collision& c) override { NoteCollision("End", c, onEnd); }

private:
    void Note(const char* what, const Collider& other, const std::function<void(Listener&, const Collider&)>& extra) {
        // With the label T, this gives a line such as T.Enter(Ball). The name is read before the
        // hook runs, as the hook may remove the other object.
        if (recorder) recorder->Add(label + "." + what + "(" + other.name() + ")");
        if (extra) extra(*this, other);
    }
    void NoteCollision(const char* what, const Collision& c, const std::function<void(Listener&, const Collision&)>& extra) {
        if (recorder) recorder->Add(label + "." + what + "(" + c.name() + ")");
        if (extra) extra(*this, c);
    }
};

class PhysicsFixture : public SceneFixture {
protected:
    Recorder rec;

    PhysicsWorld& world() { return PhysicsWorld::Of(scene); }

    // The parent is attached first, and the position set after that is in world space, not
    // relative to the parent.
    SceneObject* Object(const std::string& name, const Vec3& position, Transform* parent = nullptr) {
        SceneObject* o = scene.CreateObject(name, parent);
        o->transform().SetPosition(position);
        return o;
    }
    BoxCollider* Box(SceneObject& o, const Vec3& size, bool trigger = false, const Vec3& center = Vec3(0)) {
        auto* box = o.AddComponent<BoxCollider>();
        box->size = size;
        box->center = center;
        box->isTrigger = trigger;
        return box;
    }
    SphereCollider* Sphere(SceneObject& o, float radius, bool trigger = false) {
        auto* sphere = o.AddComponent<SphereCollider>();
        sphere->radius = radius;
        sphere->isTrigger = trigger;
        return sphere;
    }
    PhysicsBody* Body(SceneObject& o, bool kinematic = false) {
        auto* body = o.AddComponent<PhysicsBody>();
        body->isKinematic = kinematic;
        return body;
    }
    Listener* Listen(SceneObject& o, const std::string& label) {
        auto* l = o.AddComponent<Listener>();
        l->recorder = &rec;
        l->label = label;
        return l;
    }
    // A static floor: a box 20 x 1 x 20 whose top is at y = 0.
    SceneObject* Floor(const std::string& name = "Floor") {
        SceneObject* floor = Object(name, Vec3(0, -0.5f, 0));
        Box(*floor, Vec3(20, 1, 20));
        return floor;
    }
    // Runs physics steps directly, without the rest of a frame.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) scene.RunPhysicsStep();
    }
    // Steps until the recorder holds an event, at most limit steps; returns the steps run.
    int StepsUntilEvent(int limit) {
        // An event in the first step gives 1, and none within the limit gives -1. Events left from
        // before count too: with a recorder that was not emptied, this stops after one step.
        for (int i = 1; i <= limit; ++i) {
            scene.RunPhysicsStep();
            if (!rec.events().empty()) return i;
        }
        return -1;
    }
};

}  // namespace islet::testing
