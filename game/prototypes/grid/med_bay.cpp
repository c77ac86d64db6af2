#include "game/prototypes/grid/med_bay.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "game/common/score_system.h"
#include "game/prototypes/grid/player_health.h"

namespace game {

ISLET_REGISTER(MedBay) {
    type.Field("playerHp", &MedBay::playerHp).Field("healFX", &MedBay::healFX).Op("Healing", &MedBay::Healing);
}

void MedBay::OnFirstFrame() {
    if (islet::SceneObject* player = scene().Find("Player")) playerHp = player_health::Find(*player);
    // The effect waits hidden until the first healing shows it, so it is looked for among hidden objects too.
    healFX = nullptr;
    scene().ForEachObject([this](islet::SceneObject& o) {
        if (!healFX && o.name == "HealStream") healFX = &o;
    });
    ScoreSystem::goldScore -= 20;
}

void MedBay::OnTriggerEnter(const islet::Collider& other) {
    if (!other.CompareTag("Character")) return;
    islet::Component* hp = playerHp.get();
    if (ScoreSystem::goldScore <= 0 || !hp || player_health::Current(*hp) >= 100) {
        CancelInvoke("Healing");
        return;
    }
    // Each entry adds its own repetition, so two entries heal twice as fast.
    Healing();
    InvokeRepeating("Healing", 1, 1, [this] { Healing(); });
    if (healFX) healFX->SetActive(true);
}

void MedBay::Healing() {
    ScoreSystem::goldScore -= 1;
    if (islet::Component* hp = playerHp.get()) player_health::Heal(*hp, 5);
}

}  // namespace game
