/*
 * Paints a zone when it is configured and acts on the player when touched. Config stores the
 * colour and looks its material up in the shared Crossroad::mats; OnTriggerEnter later reads both
 * back, the colour from the field and the material from the zone's own renderer. Config therefore
 * has to run before contact for tint and removal to agree.
 */
#include "game/prototypes/runner/zone_collision.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/present/renderer.h"
#include "game/common/light_color_holder.h"
#include "game/prototypes/runner/backpack_manager.h"
#include "game/prototypes/runner/crossroad.h"

namespace game {

using namespace islet;

ISLET_REGISTER(ZoneCollision) {
    type.Field("zoneColor", &ZoneCollision::zoneColor).Field("Visibles", &ZoneCollision::Visibles);
}

void ZoneCollision::Config(BlockColor color) {
    zoneColor = color;
    const int index = static_cast<int>(color);
    // The colour's number is the index into mats. Outside the list the material is null, and that
    // null is still assigned to the renderers.
    Material* material = index >= 0 && index < static_cast<int>(Crossroad::mats.size())
                             ? Crossroad::mats[static_cast<std::size_t>(index)].get()
                             : nullptr;
    if (auto* renderer = GetComponent<MeshRenderer>()) renderer->material = material;
    for (const Ref<SceneObject>& visible : Visibles)
        if (SceneObject* o = visible.get())
            if (auto* renderer = o->GetComponent<MeshRenderer>()) renderer->material = material;
}

void ZoneCollision::OnTriggerEnter(const Collider& other) {
    if (!other.CompareTag("Player")) return;
    // The bone aiming lives with another prototype: it is reached through what it shares.
    if (auto* aim = dynamic_cast<LightColorHolder*>(Crossroad::LookAtManager.object()))
        if (Transform* light = aim->LightColorObject())
            if (auto* lightRenderer = light->object().GetComponent<Renderer>())
                if (auto* own = GetComponent<MeshRenderer>()) lightRenderer->material = own->material;
    if (BackpackManager* backpack = Crossroad::backpackManager.get()) backpack->RemoveColor(zoneColor);
}

}  // namespace game
