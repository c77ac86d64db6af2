#pragma once
// BackpackBlock: one carried block of the runner's backpack. A matched block
// shrinks and bursts into its particle effect once it has shrunk by more
// than 0.1; any other change of its scale by as much removes it the same way.
// A block is made from a pickup and keeps the pickup's components, but never
// reacts to the runner as a pickup again.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/prototypes/runner/block_color.h"

namespace game {

class BackpackBlock : public islet::Component {
    ISLET_COMPONENT(BackpackBlock)
public:
    BlockColor color = BlockColor::Nil;
    bool matched = false;                // part of a matched triple
    islet::Vec3 StartingScale{1, 1, 1};  // local scale on the first frame
    bool Shrink = false;
    islet::Ref<islet::SceneObject> DestructionParticle;  // the effect template cloned when the block goes

    // Sets the colour and stacks the block on the registry's backpack.
    void Config(BlockColor c);
    // Bursts and removes the block.
    void GotRemoved();
    void GotMatched();
    // A matched block starts shrinking and is reported to the goal counter.
    void MatchDestroy();

private:
    void OnWake() override;
    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace game
