/*
 * Takes one carried block from stacking to removal. Config hands it to the backpack manager, which
 * later marks matched blocks and calls MatchDestroy on them; that sets Shrink, and OnFrame scales
 * the block down until the change from its first-frame scale is large enough to call GotRemoved.
 */
#include "game/prototypes/runner/backpack_block.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/data/clone.h"
#include "engine/data/registry.h"
#include "engine/present/particle_effect.h"
#include "engine/present/renderer.h"
#include "game/prototypes/runner/backpack_manager.h"
#include "game/prototypes/runner/crossroad.h"
#include "game/prototypes/runner/goal_manager.h"
#include "game/prototypes/runner/pickup_collision.h"

namespace game {

using namespace islet;

ISLET_REGISTER(BackpackBlock) {
    type.Field("color", &BackpackBlock::color)
        .Field("matched", &BackpackBlock::matched)
        .Field("StartingScale", &BackpackBlock::StartingScale)
        .Field("Shrink", &BackpackBlock::Shrink)
        .Field("DestructionParticle", &BackpackBlock::DestructionParticle)
        .Op("GotRemoved", &BackpackBlock::GotRemoved)
        .Op("GotMatched", &BackpackBlock::GotMatched)
        .Op("MatchDestroy", &BackpackBlock::MatchDestroy);
}

void BackpackBlock::OnWake() {
    // The block sits in the runner's backpack, inside the runner's trigger: as a pickup it would be collected again
    // and again.
    if (auto* pickup = GetComponent<PickupCollision>()) pickup->SetEnabled(false);
}

void BackpackBlock::Config(BlockColor c) {
    color = c;
    // AddBlock checks for matches at once, so the colour has to be set before this call.
    if (BackpackManager* backpack = Crossroad::backpackManager.get()) backpack->AddBlock(object());
}

void BackpackBlock::GotRemoved() {
    if (SceneObject* effect = DestructionParticle.get()) {
        // The colour is written to the template before it is cloned, so the clone starts with it;
        // the template keeps it until the next block writes its own.
        if (auto* particles = effect->GetComponentInChildren<ParticleEffect>(true))
            if (auto* renderer = GetComponent<Renderer>()) particles->startColor = renderer->color();
        Clone(*effect, transform().position(), Quat(1, 0, 0, 0));
    }
    scene().Remove(object());
}

void BackpackBlock::GotMatched() {
    matched = true;
    Shrink = true;
}

void BackpackBlock::MatchDestroy() {
    // The manager calls this on every block in the stack, so unmatched ones are turned away here.
    if (!matched) return;
    Shrink = true;
    if (GoalManager* goal = Crossroad::goal.get()) goal->ReportMatch(static_cast<int>(color));
}

void BackpackBlock::OnFirstFrame() {
    StartingScale = transform().localScale;
}

void BackpackBlock::OnFrame() {
    Transform& t = transform();
    // This measures the scale the previous frame left. From (1, 1, 1), a frame of 1/60 s shrinks
    // each axis to about 0.917, a difference of length 0.144, so the block goes on the next frame.
    if (glm::length(t.localScale - StartingScale) > 0.1f) {
        GotRemoved();
    } else if (Shrink) {
        // The clamp keeps the factor between 0 and 1: a frame of 0.2 s or longer scales the block
        // to zero, never to a negative size.
        t.localScale *= 1 - std::clamp(scene().time.deltaTime * 5, 0.0f, 1.0f);
    }
}

}  // namespace game
