/*
 * Holds a board up and steers it through forces on its physics body. OnFrame first gives each set
 * corner its lift through HeightRaycast, then reads the two input axes for thrust and roll. The
 * corners are independent, so a board partly over an edge is lifted only where a ray finds ground.
 */
#include "game/prototypes/runner/hover_script.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/debug_lines.h"
#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/queries.h"

namespace game {

using namespace islet;

ISLET_REGISTER(HoverScript) {
    type.Field("CornerPointFL", &HoverScript::CornerPointFL)
        .Field("CornerPointFR", &HoverScript::CornerPointFR)
        .Field("CornerPointBL", &HoverScript::CornerPointBL)
        .Field("CornerPointBR", &HoverScript::CornerPointBR)
        .Field("GroundLayer", &HoverScript::GroundLayer)
        .Field("FwdForce", &HoverScript::FwdForce)
        .Field("Distance", &HoverScript::Distance)
        .Field("StandardForce", &HoverScript::StandardForce);
}

void HoverScript::HeightRaycast(Transform& corner, const Vec3&) {
    const Vec3 from = corner.position();
    RaycastHit hit;
    if (!Raycast(scene(), from, Vec3(0, -1, 0), Distance, GroundLayer, hit)) return;
    // With a StandardForce of 5 and a corner 0.8 above the hit, the lift is 5.8. It acts at the
    // corner, not the centre, so unequal lifts also tilt the board.
    if (PhysicsBody* body = GetComponent<PhysicsBody>())
        body->AddForceAtPosition(Vec3(0, StandardForce + std::fabs(from.y - hit.point.y), 0), from);
    DrawDebugLine(scene(), from, from + Vec3(0, -Distance, 0), Color(0, 1, 0, 1), 0);
}

void HoverScript::OnFrame() {
    for (const Ref<Transform>* corner : {&CornerPointFL, &CornerPointFR, &CornerPointBL, &CornerPointBR})
        if (Transform* t = corner->get()) HeightRaycast(*t, Vec3(0, -1, 0));
    const Input& input = Input::Of(scene());
    const float vertical = input.GetAxis("Vertical");
    scene().log.Info(fmt::format("{}", vertical));
    PhysicsBody* body = GetComponent<PhysicsBody>();
    if (!body) return;
    // Thrust runs along the board's negative right axis and the turn is about its negative forward
    // axis; FwdForce scales both.
    body->AddForce(-transform().right() * vertical * FwdForce);
    body->AddTorque(-transform().forward() * input.GetAxis("Horizontal") * FwdForce);
}

}  // namespace game
