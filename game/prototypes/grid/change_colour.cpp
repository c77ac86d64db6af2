/*
 * Swaps the material of the renderer on its own object as tagged colliders enter and leave; taps
 * and the registered operation restore startMaterial. Each change goes through Show, which does
 * nothing when the object has no Renderer.
 */
#include "game/prototypes/grid/change_colour.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/present/renderer.h"

namespace game {

ISLET_REGISTER(ChangeColour) {
    type.Field("startMaterial", &ChangeColour::startMaterial)
        .Field("hoverMaterial", &ChangeColour::hoverMaterial)
        .Op("SetBackToNormal", &ChangeColour::SetBackToNormal);
}

void ChangeColour::Show(const islet::AssetRef<islet::Material>& material) {
    if (auto* renderer = GetComponent<islet::Renderer>()) renderer->material = material;
}

void ChangeColour::SetBackToNormal() {
    scene().log.Info("Called");
    Show(startMaterial);
}

void ChangeColour::OnTriggerEnter(const islet::Collider& other) {
    if (other.CompareTag("BluePrint")) Show(hoverMaterial);
    if (other.CompareTag("Normal")) Show(startMaterial);
}

void ChangeColour::OnTriggerLeave(const islet::Collider& other) {
    // Overlaps are not counted: with two blueprints inside, the first to leave already restores
    // startMaterial.
    if (other.CompareTag("BluePrint")) Show(startMaterial);
}

void ChangeColour::OnTap() {
    SetBackToNormal();
}

}  // namespace game
