/*
 * Builds a soft box once, on the first frame, by way of the shared Softbody helpers. The order
 * matters: all corners are checked, the settings are put in place, every corner gets its collider,
 * and only then are the springs added between them. A failed check leaves all corners untouched.
 */
#include "game/prototypes/softbody/bone_cube.h"

#include <array>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/present/line_renderer.h"

namespace game {

using namespace islet;

ISLET_REGISTER(BoneCube) {
    type.Field("A", &BoneCube::A)
        .Field("B", &BoneCube::B)
        .Field("C", &BoneCube::C)
        .Field("D", &BoneCube::D)
        .Field("E", &BoneCube::E)
        .Field("F", &BoneCube::F)
        .Field("G", &BoneCube::G)
        .Field("H", &BoneCube::H)
        .Base<SoftbodyBuilder>();
}

void BoneCube::OnFirstFrame() {
    const std::array<NamedPoint, 8> corners{{{"A", A.get()},
                                             {"B", B.get()},
                                             {"C", C.get()},
                                             {"D", D.get()},
                                             {"E", E.get()},
                                             {"F", F.get()},
                                             {"G", G.get()},
                                             {"H", H.get()}}};
    // The code below dereferences every corner without another check, so this must stay ahead of
    // it.
    if (!HasAllPoints(corners, "corner")) return;
    UseSettings(Freeze::None);
    for (const auto& corner : corners) Softbody::AddCollider(*corner.second);

    // In fours: the edges joining the two faces, the body diagonals, the ring A-B-F-E, and the
    // ring D-C-G-H. The diagonals resist the shearing that edges alone would allow; the faces have
    // no diagonals of their own.
    const std::array<std::pair<SceneObject*, SceneObject*>, 16> springs{{
        {A.get(), D.get()},
        {B.get(), C.get()},
        {F.get(), G.get()},
        {E.get(), H.get()},
        {A.get(), G.get()},
        {B.get(), H.get()},
        {F.get(), D.get()},
        {E.get(), C.get()},
        {A.get(), B.get()},
        {B.get(), F.get()},
        {F.get(), E.get()},
        {E.get(), A.get()},
        {D.get(), C.get()},
        {C.get(), G.get()},
        {G.get(), H.get()},
        {H.get(), D.get()},
    }};
    for (const auto& [first, second] : springs) Softbody::AddSpring(*first, *second);
}

}  // namespace game
