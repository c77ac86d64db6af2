#pragma once
// DecorationHandler: dresses an area of the island with trees, bushes,
// flowers and rocks, for the designer's controls. Each placement clones a
// template drawn from its list at a random spot of the area, at least a unit
// inside its box, at world height 0 and upright, turned by whole degrees about
// the vertical axis; Remove takes the last one placed away again.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace islet {
class Collider;
}

namespace game {

class DecorationHandler : public islet::Component {
    ISLET_COMPONENT(DecorationHandler)
public:
    std::vector<islet::Ref<islet::SceneObject>> trees;
    std::vector<islet::Ref<islet::SceneObject>> bushes;
    std::vector<islet::Ref<islet::SceneObject>> flowers;
    std::vector<islet::Ref<islet::SceneObject>> rocks;
    islet::Ref<islet::Collider> col;                    // the area: its world box limits the spots
    std::vector<islet::Ref<islet::SceneObject>> added;  // the placed decorations, in placing order

    void AddTree();
    void AddBush();
    void AddFlower();
    void AddRock();
    // Destroys the decoration placed last, at once.
    void Remove();

private:
    void Add(const std::vector<islet::Ref<islet::SceneObject>>& models, const char* kind);
};

}  // namespace game
