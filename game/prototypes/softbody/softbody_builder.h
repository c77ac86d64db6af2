#pragma once
// SoftbodyBuilder: what the components that build a soft body from named
// point objects share (BoneCube, BoneSphere): the spring and point settings
// they build with, and the rule that a body missing a point is not built at
// all (half a body would fall apart).

#include <span>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/prototypes/softbody/softbody.h"

namespace islet {
class LineRenderer;
}

namespace game {

class SoftbodyBuilder : public islet::Component {
    ISLET_COMPONENT(SoftbodyBuilder)
public:
    float Spring = 100;
    float Damper = 0.2f;
    Softbody::ColliderShape Shape = Softbody::ColliderShape::Box;
    float ColliderSize = 0.002f;
    float RigidbodyMass = 1;
    islet::Ref<islet::LineRenderer> LineTemplate;
    bool ViewLines = true;

protected:
    using NamedPoint = std::pair<const char*, islet::SceneObject*>;

    // Whether every point is set; otherwise logs "<path>: <type> has no <kind> <name>, nothing built".
    bool HasAllPoints(std::span<const NamedPoint> points, const char* kind) const;
    // Makes these settings the shared ones the softbody operations use, with the bodies' constraints.
    void UseSettings(islet::Freeze constraints) const;
};

}  // namespace game
