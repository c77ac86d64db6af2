/*
 * Builds and scores the end of a run. Trigger stretches the hover runway by the fuel collected,
 * SpawnMultiplier clones a numbered target that Config places, colours and labels, and entering a
 * target multiplies the running score. FinishLine plays its effects separately, when called. Fuel,
 * score, materials and the multiplier flag are Crossroad's statics, so its object has to wake
 * first.
 */
#include "game/prototypes/runner/finish_config.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/data/clone.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/present/particle_effect.h"
#include "engine/present/renderer.h"
#include "engine/routine/routine.h"
#include "engine/ui/text_label.h"
#include "game/prototypes/runner/crossroad.h"

namespace game {

using namespace islet;

ISLET_REGISTER(FinishConfig) {
    type.Field("hoverground", &FinishConfig::hoverground)
        .Field("multiplier", &FinishConfig::multiplier)
        .Field("scoreZones", &FinishConfig::scoreZones)
        .Field("extension", &FinishConfig::extension)
        .Op("Trigger", &FinishConfig::Trigger);
}

ISLET_REGISTER(FinishLine) {
    type.Field("WinParticles", &FinishLine::WinParticles)
        .Field("endgame", &FinishLine::endgame)
        .Field("PlayParticle", &FinishLine::PlayParticle)
        .Op("PlayParticles", &FinishLine::PlayParticles);
}

ISLET_REGISTER(MultipliersTargets) {
    type.Field("multiplier", &MultipliersTargets::multiplier)
        .Field("tmp", &MultipliersTargets::tmp)
        .Field("rend", &MultipliersTargets::rend)
        .Op("Config", &MultipliersTargets::Config);
}

void FinishConfig::Trigger() {
    SceneObject* runway = hoverground.get();
    if (!runway) return;
    const float length = Crossroad::fuel * Crossroad::FuelMult;
    Transform& t = runway->transform();
    t.localScale = Vec3(3, 1, length);
    // Scaling a centred model lengthens it both ways, so a shift of half the length keeps the near
    // end of a one-unit model at the starting point. Fuel 20 with FuelMult 0.5 gives length 10 and
    // a shift of 5.
    t.Translate(t.forward() * (length * 0.5f));
}

Routine FinishConfig::SpawnMultiplier(int index) {
    if (SceneObject* target = multiplier.get()) {
        SceneObject* copy = Clone(*target, scoreZones ? &scoreZones->transform() : nullptr);
        copy->transform().localPosition = Vec3(0, 0, static_cast<float>(index));
        // Config moves the copy on from the position just set, so it has to come second. With no
        // rotation or parent scaling, index 2 starts at z 2 and moves 8 further to 10, which puts
        // neighbouring targets 5 apart.
        if (auto* multipliers = copy->GetComponent<MultipliersTargets>()) multipliers->Config(index);
    }
    // The routine ends a frame later, so a caller that awaits each one in turn spawns one target
    // per frame.
    co_await NextFrame();
}

void FinishLine::PlayParticles() {
    if (!PlayParticle) return;
    for (const Ref<ParticleEffect>& effect : WinParticles)
        if (ParticleEffect* e = effect.get()) e->Play();
    // Clearing the flag makes later calls do nothing until it is set again.
    PlayParticle = false;
}

void MultipliersTargets::Config(int multi) {
    Transform& t = transform();
    t.Translate(t.rotation() * Vec3(0, -1, 4.0f * static_cast<float>(multi)));
    multiplier = static_cast<float>(multi);
    const int count = static_cast<int>(Crossroad::mats.size());
    if (MeshRenderer* renderer = rend.get(); renderer && count > 0) {
        // The remainder keeps the sign of multi, so a negative one is lifted into range: with
        // three materials, 4 gives 1 and -1 gives 2. The count check above rules out division by
        // zero.
        int index = multi % count;
        if (index < 0) index += count;
        renderer->material = Crossroad::mats[static_cast<std::size_t>(index)];
    }
    if (WorldText* label = tmp.get()) label->text = "X" + std::to_string(multi);
}

void MultipliersTargets::OnTriggerEnter(const Collider& other) {
    if (!other.CompareTag("Player") || !Crossroad::multiplierFLag) return;
    // The flag is shared by all targets, so only the first one entered counts: a score of 30
    // becomes 90 at X3 and stays 90 on reaching X4.
    Crossroad::multiplierFLag = false;
    Crossroad::score *= multiplier;
}

}  // namespace game
