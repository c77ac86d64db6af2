#pragma once
// BuyMap: a map piece bought with slimes. While the character's trigger
// stays in it, a slime is paid at once and then every 3 s; the first payment
// after the price reached 0 reveals the next terrain. Spent slimes never
// count toward gold. Leaving the piece stops the payments.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text_label.h"

namespace islet {
class Collider;
}

namespace game {

class ScoreSystem;

class BuyMap : public islet::Component {
    ISLET_COMPONENT(BuyMap)
public:
    islet::Ref<islet::SceneObject> ant;  // carries the ScoreSystem
    islet::Ref<islet::WorldText> text;   // among the children, found when it wakes
    islet::Ref<ScoreSystem> score;       // the ScoreSystem on ant, found when it wakes
    int price = 30;                      // slimes still to pay
    islet::Ref<islet::SceneObject> nextTerrain;
    islet::Ref<islet::SceneObject> mySelf;
    islet::Ref<islet::SceneObject> theOther;

    // Pays one slime, or reveals the next terrain once the price is paid.
    void Spend();

    void OnWake() override;
    void OnTriggerStay(const islet::Collider& other) override;
    void OnTriggerLeave(const islet::Collider& other) override;

private:
    // The colliders inside that keep the payments going.
    std::vector<islet::Ref<islet::Collider>> payers_;
};

}  // namespace game
