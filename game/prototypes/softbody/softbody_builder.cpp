/*
 * Registers the builder's fields and gives derived builders two steps: check the points, then
 * publish the settings. UseSettings overwrites the program-wide Softbody values, so it belongs
 * directly before the builder's own additions.
 */
#include "game/prototypes/softbody/softbody_builder.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/present/line_renderer.h"

namespace game {

using namespace islet;

ISLET_REGISTER(SoftbodyBuilder) {
    type.Field("Spring", &SoftbodyBuilder::Spring)
        .Field("Damper", &SoftbodyBuilder::Damper)
        .Field("Shape", &SoftbodyBuilder::Shape)
        .Field("ColliderSize", &SoftbodyBuilder::ColliderSize)
        .Field("RigidbodyMass", &SoftbodyBuilder::RigidbodyMass)
        .Field("LineTemplate", &SoftbodyBuilder::LineTemplate)
        .Field("ViewLines", &SoftbodyBuilder::ViewLines);
}

// Stops at the first unset point, so one call logs at most one error; an empty list passes.
bool SoftbodyBuilder::HasAllPoints(std::span<const NamedPoint> points, const char* kind) const {
    for (const auto& [name, point] : points) {
        if (point) continue;
        scene().log.Error(object().Path() + ": " + Type().name + " has no " + kind + " " + name + ", nothing built");
        return false;
    }
    return true;
}

void SoftbodyBuilder::UseSettings(Freeze constraints) const {
    // The eight-argument Init also replaces the line template and ViewLines, so nothing from an
    // earlier builder carries over.
    Softbody::Init(Shape, ColliderSize, RigidbodyMass, Spring, Damper, constraints, LineTemplate.get(), ViewLines);
}

}  // namespace game
