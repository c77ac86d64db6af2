/*
 * Turns a pickup the runner touches into a block in the backpack. PickupCollision clones its own
 * object under the backpack, makes the copy a BackpackBlock and removes the original. It also sets
 * picked on the copy's PickupChangeCol, whose OnFrame then opens the blend shape.
 */
#include "game/prototypes/runner/pickup_collision.h"

#include "engine/core/scene.h"
#include "engine/data/clone.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/present/renderer.h"
#include "game/prototypes/runner/backpack_block.h"
#include "game/prototypes/runner/backpack_manager.h"
#include "game/prototypes/runner/crossroad.h"

namespace game {

using namespace islet;

ISLET_REGISTER(PickupCollision) {
    type.Field("blockColor", &PickupCollision::blockColor).Field("DestroyParticle", &PickupCollision::DestroyParticle);
}

ISLET_REGISTER(PickupChangeCol) {
    type.Field("Col", &PickupChangeCol::Col)
        .Field("Par", &PickupChangeCol::Par)
        .Field("t", &PickupChangeCol::t)
        .Field("picked", &PickupChangeCol::picked);
}

namespace {

// The registry's material of a colour; none for Nil or a colour the table lacks.
Material* ColorMaterial(BlockColor color) {
    const int index = static_cast<int>(color);
    if (index < 0 || index >= static_cast<int>(Crossroad::mats.size())) return nullptr;
    return Crossroad::mats[static_cast<std::size_t>(index)].get();
}

}  // namespace

void PickupCollision::Config(BlockColor color) {
    blockColor = color;
    if (auto* renderer = GetComponent<MeshRenderer>()) renderer->material = ColorMaterial(blockColor);
}

void PickupCollision::OnTriggerEnter(const Collider& other) {
    if (!other.CompareTag("Player")) return;
    BackpackManager* backpack = Crossroad::backpackManager.get();
    if (!backpack) return;
    SceneObject* copy = Clone(object(), &backpack->transform());
    auto* block = copy->AddComponent<BackpackBlock>();
    // The flag goes on the copy, since the original is about to be removed.
    if (auto* change = copy->GetComponentInChildren<PickupChangeCol>()) change->picked = true;
    block->DestructionParticle = DestroyParticle;
    Vec3& scale = copy->transform().localScale;
    // Only the height changes: the block takes the backpack's heightConstant, while width and
    // depth stay the pickup's.
    scale = Vec3(scale.x, backpack->heightConstant, scale.z);
    block->Config(blockColor);
    scene().Remove(object());
}

// The material is read from Par this once, so a later repaint of the pickup does not reach Col.
// picked is left alone here, which keeps a flag set before the first frame.
void PickupChangeCol::OnFirstFrame() {
    t = 0;
    if (SceneObject* par = Par.get())
        if (auto* renderer = par->GetComponent<Renderer>()) Col = renderer->material;
    if (auto* skinned = GetComponent<SkinnedMeshRenderer>()) skinned->material = Col;
}

void PickupChangeCol::OnFrame() {
    // The weight rises 10, 20 and so on to 100; the check then ends the work, and an object not
    // yet picked does none.
    if (!picked || t >= 100) return;
    t += 10;
    if (auto* skinned = object().GetComponentInChildren<SkinnedMeshRenderer>()) skinned->SetBlendShapeWeight(0, t);
}

}  // namespace game
