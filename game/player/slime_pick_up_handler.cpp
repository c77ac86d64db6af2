#include "game/player/slime_pick_up_handler.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/prefs/prefs.h"

namespace game {

using namespace islet;

ISLET_REGISTER(SlimePickUpHandler) {
    type.Field("vacuum", &SlimePickUpHandler::vacuum)
        .Field("slimeCapacity", &SlimePickUpHandler::slimeCapacity)
        .Field("slimes", &SlimePickUpHandler::slimes)
        .Field("jar", &SlimePickUpHandler::jar)
        .Field("inUse", &SlimePickUpHandler::inUse)
        .Field("slimeCount", &SlimePickUpHandler::slimeCount)
        .Op("IsFull", &SlimePickUpHandler::IsFull)
        .Op("GetSlimeCount", &SlimePickUpHandler::GetSlimeCount)
        .Op("IsInUse", &SlimePickUpHandler::IsInUse)
        .Op("SetToUsing", &SlimePickUpHandler::SetToUsing)
        .Op("SetJar", &SlimePickUpHandler::SetJar)
        .Op("SaveJarValues", &SlimePickUpHandler::SaveJarValues)
        .Op("LoadJarValues", &SlimePickUpHandler::LoadJarValues);
}

bool SlimePickUpHandler::IsFull() { return slimeCapacity == slimeCount; }

int SlimePickUpHandler::GetSlimeCount() { return slimeCount; }

bool SlimePickUpHandler::IsInUse() { return inUse; }

void SlimePickUpHandler::SetToUsing() { inUse = true; }

void SlimePickUpHandler::AddSlime(Material* mat) {
    ++slimeCount;
    SetSlimeInJar(mat);
    Prefs::Of(scene()).SetInt("SlimeCount", slimeCount);
    inUse = false;
}

void SlimePickUpHandler::SetSlimeInJar(Material* mat) {
    (void)mat;
    const int slot = slimeCount - 1;
    if (slot >= 0 && slot < static_cast<int>(slimes.size()))
        if (SceneObject* model = slimes[slot].get()) model->SetActive(true);
}

Material* SlimePickUpHandler::GetSlimeMaterial() {
    if (slimeCount <= 0) return nullptr;
    const int slot = slimeCount - 1;
    if (slot < static_cast<int>(slimes.size()))
        if (SceneObject* model = slimes[slot].get()) model->SetActive(false);
    --slimeCount;
    Prefs::Of(scene()).SetInt("SlimeCount", slimeCount);
    return nullptr;
}

void SlimePickUpHandler::SetJar() {
    if (SceneObject* model = jar.get()) model->transform().localScale += Vec3(0.25f, 0.25f, 0.25f);
    slimeCapacity += 2;
    for (const Ref<SceneObject>& slot : slimes)
        if (SceneObject* model = slot.get()) model->SetActive(false);
    slimeCount = 0;
    Prefs::Of(scene()).SetInt("SlimeCount", 0);
}

void SlimePickUpHandler::SaveJarValues() {
    PreferenceStore& prefs = Prefs::Of(scene());
    if (SceneObject* model = jar.get()) prefs.SetFloat("Size", model->transform().localScale.x);
    prefs.SetInt("Capacity", slimeCapacity);
}

void SlimePickUpHandler::LoadJarValues() {}

void SlimePickUpHandler::OnFirstFrame() {}

}  // namespace game
