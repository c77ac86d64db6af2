/*
 * Turns a component's settings and the colliders around it into one build of the scene's mesh.
 * Rebuild only queues the component with NavigationSystem, while BuildNow does the work, reading
 * fields and colliders as they are at that moment. Reading lastBuild runs the queue first, so it
 * reflects a Rebuild made just before it.
 */
#include "engine/nav/walkable_surface_builder.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/nav/collider_geometry.h"
#include "engine/nav/navigation.h"

namespace islet {

namespace {

// NaN fails as well, since it compares false with everything.
bool Positive(const float& value) {
    return value > 0;
}
bool PositiveSides(const Vec3& size) {
    return size.x > 0 && size.y > 0 && size.z > 0;
}

}  // namespace

ISLET_REGISTER(WalkableSurfaceBuilder) {
    type.Field("agentRadius", &WalkableSurfaceBuilder::agentRadius)
        .Field("agentHeight", &WalkableSurfaceBuilder::agentHeight)
        .Field("agentClimb", &WalkableSurfaceBuilder::agentClimb)
        .Field("agentSlope", &WalkableSurfaceBuilder::agentSlope)
        .Field("center", &WalkableSurfaceBuilder::center)
        .Field("size", &WalkableSurfaceBuilder::size, &PositiveSides, "every side of the area is more than 0")
        .Field("tileSize", &WalkableSurfaceBuilder::tileSize, &Positive, "a tile is more than 0 units")
        .Field("cellSize", &WalkableSurfaceBuilder::cellSize, &Positive, "a cell is more than 0 units")
        .Field("walkableLayer", &WalkableSurfaceBuilder::walkableLayer)
        .Op("Rebuild", &WalkableSurfaceBuilder::Rebuild);
}

void WalkableSurfaceBuilder::Rebuild() {
    NavigationSystem::Of(scene()).RequestBuild(*this);
}

const NavBuildResult& WalkableSurfaceBuilder::lastBuild() {
    NavigationSystem::Of(scene()).BuildRequested();
    return lastBuild_;
}

void WalkableSurfaceBuilder::BuildNow() {
    Scene& s = scene();
    const int layer = s.LayerIndex(walkableLayer);
    // An unknown layer does not end the build: it goes on with the negative index, and the warning
    // is logged once per component.
    if (layer < 0 && !warnedLayer_) {
        warnedLayer_ = true;
        s.log.Warning(object().Path() + ": no layer is named \"" + walkableLayer + "\"; nothing is walkable");
    }

    NavBuildSettings settings;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.agentClimb = agentClimb;
    settings.agentSlope = agentSlope;
    settings.areaCenter = transform().position() + center;
    // A side set to -100 from code counts as 100; a zero side stays zero.
    settings.areaSize = glm::abs(size);
    settings.tileSize = tileSize;
    settings.cellSize = cellSize;

    // geometry_ still holds the previous build's input, so it is emptied before gathering.
    geometry_.Clear();
    // Bounds takes half sides: the default size 100, 40, 100 reaches 50, 20, 50 from the centre.
    GatherColliderGeometry(s, layer, Bounds{settings.areaCenter, settings.areaSize * 0.5f}, geometry_);
    lastBuild_ = NavigationSystem::Of(s).Build(s, settings, geometry_);
}

}  // namespace islet
