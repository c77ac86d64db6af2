/*
 * Creates placed objects from a kind's template and answers for their cells and name by asking the
 * kind. The covered cells are not stored but worked out from origin, dir and the kind's size at
 * each call, so changing a kind's width or height also changes the footprint of objects already
 * standing.
 */
#include "game/prototypes/grid/placed_object_done.h"

#include "engine/core/scene.h"
#include "engine/data/clone.h"
#include "engine/data/registry.h"

namespace game {

ISLET_REGISTER(PlacedObject_Done) {
    type.Field("placedObjectTypeSO", &PlacedObject_Done::placedObjectTypeSO)
        .Field("origin", &PlacedObject_Done::origin)
        .Field("dir", &PlacedObject_Done::dir)
        .Op("DestroySelf", &PlacedObject_Done::DestroySelf);
}

PlacedObject_Done* PlacedObject_Done::Create(const islet::Vec3& worldPosition, Int2 origin, PlacedObjectTypeSO::Dir dir,
                                             PlacedObjectTypeSO& placedObjectTypeSO) {
    islet::Scene& scene = placedObjectTypeSO.scene();
    islet::SceneObject* kindTemplate = placedObjectTypeSO.objectTemplate.get();
    if (!kindTemplate) {
        scene.ReportMisuse(placedObjectTypeSO.object(), "Create", "the kind has no template to place");
        return nullptr;
    }
    // worldPosition must already include the rotation offset for this same dir, as GridPlacer's
    // ModelPosition does; only the angle is applied here.
    islet::Quat rotation = islet::EulerToQuat({0, static_cast<float>(placedObjectTypeSO.GetRotationAngle(dir)), 0});
    islet::SceneObject* placed = islet::Clone(*kindTemplate, worldPosition, rotation);
    auto* done = placed ? placed->GetComponent<PlacedObject_Done>() : nullptr;
    if (!done) {
        if (placed) scene.ReportMisuse(*placed, "Create", "the placed template has no PlacedObject_Done");
        return nullptr;
    }
    done->placedObjectTypeSO = placedObjectTypeSO;
    done->origin = origin;
    done->dir = dir;
    return done;
}

std::vector<Int2> PlacedObject_Done::GetGridPositionList() const {
    // Without a kind the object covers no cells and so blocks no placement.
    if (PlacedObjectTypeSO* kind = placedObjectTypeSO.get()) return kind->GetGridPositionList(origin, dir);
    return {};
}

void PlacedObject_Done::DestroySelf() {
    // GridPlacer is not told; it drops the dead reference when it next checks a fit.
    scene().Remove(object());
}

std::string PlacedObject_Done::ToString() const {
    PlacedObjectTypeSO* kind = placedObjectTypeSO.get();
    return kind ? kind->nameString : std::string();
}

}  // namespace game
