/*
 * Moves the outline to where the pointer's ray hits the world, then turns a fresh press into a
 * cloned building. Each frame runs Follow before Place, so the clone takes this frame's position
 * and not the last one's. Trigger contacts write canBuild, and Place reads it at the press.
 */
#include "game/prototypes/grid/blue_print.h"

#include "engine/core/scene.h"
#include "engine/data/clone.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/present/camera.h"

namespace game {

ISLET_REGISTER(BluePrint) {
    type.Field("building", &BluePrint::building).Field("canBuild", &BluePrint::canBuild);
}

void BluePrint::OnWake() {
    waitForRelease_ = islet::Input::Of(scene()).primaryHeld();
}

void BluePrint::OnFirstFrame() {
    Follow();
}

void BluePrint::OnFrame() {
    Follow();
    Place();
}

void BluePrint::Follow() {
    islet::Camera* camera = islet::Camera::Main(scene());
    if (!camera) return;
    islet::Ray ray = camera->ScreenPointToRay(islet::Input::Of(scene()).primaryPosition());
    // A ray that hits nothing within 50000 units leaves the outline where it was.
    if (islet::Raycast(scene(), ray.origin, ray.direction, 50000, hit)) transform().SetPosition(hit.point);
}

void BluePrint::Place() {
    islet::Input& input = islet::Input::Of(scene());
    if (waitForRelease_) {
        // The frame that first sees the pointer up clears the flag but still returns, so a press
        // can place from the next frame on.
        waitForRelease_ = input.primaryHeld();
        return;
    }
    if (!input.primaryHeld()) return;
    if (canBuild && building) islet::Clone(*building, transform().position(), transform().rotation());
    // Outside the test above: a press while canBuild is false also uses up the outline.
    scene().Remove(object());
}

void BluePrint::OnTriggerEnter(const islet::Collider& other) {
    const std::string& tag = other.tag();
    if (tag == "Building" || tag == "Enemy" || tag == "Character" || tag == "UnBuildable") {
        canBuild = false;
        scene().log.Info("false");
    }
    if (tag == "Terrain") canBuild = true;
}

void BluePrint::OnTriggerStay(const islet::Collider& other) {
    const std::string& tag = other.tag();
    if (tag == "Building" || tag == "Enemy" || tag == "Character") {
        canBuild = false;
        scene().log.Info("false");
    }
    if (tag == "Terrain") canBuild = true;
}

}  // namespace game
