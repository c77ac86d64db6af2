#pragma once
// The runner's finish: FinishConfig stretches the finish runway by the fuel
// earned and places multiplier targets; MultipliersTargets multiplies the
// score, once for the whole program, when the runner reaches the first one;
// FinishLine plays the celebration once.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace islet {
class MeshRenderer;
class ParticleEffect;
class Routine;
class WorldText;
}  // namespace islet

namespace game {

class FinishConfig : public islet::Component {
    ISLET_COMPONENT(FinishConfig)
public:
    islet::Ref<islet::SceneObject> hoverground;  // the runway
    islet::Ref<islet::SceneObject> multiplier;   // a multiplier target template
    islet::Ref<islet::SceneObject> scoreZones;   // parent of the targets
    int extension = 1;

    // Stretches the runway to fuel x FuelMult along its z.
    void Trigger();
    // Places the target with this index (its factor) under scoreZones.
    islet::Routine SpawnMultiplier(int index);
};

class FinishLine : public islet::Component {
    ISLET_COMPONENT(FinishLine)
public:
    std::vector<islet::Ref<islet::ParticleEffect>> WinParticles;
    bool endgame = false;
    bool PlayParticle = true;  // the effects have not played yet

    void PlayParticles();
};

class MultipliersTargets : public islet::Component {
    ISLET_COMPONENT(MultipliersTargets)
public:
    float multiplier = 0;
    islet::Ref<islet::WorldText> tmp;      // shows "X" and the factor
    islet::Ref<islet::MeshRenderer> rend;  // painted from the registry's colours

    // Sets the target up for a factor: moved along its own axes, painted and labelled.
    void Config(int multi);

private:
    void OnTriggerEnter(const islet::Collider& other) override;
};

}  // namespace game
