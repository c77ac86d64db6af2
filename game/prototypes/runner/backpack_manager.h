#pragma once
// BackpackManager: the runner's stack of colour blocks, bottom first. Three
// blocks of one colour lying on each other match: they shrink away, each is
// reported to the goal counter, and once they are gone the blocks above drop
// to close the gap, which may set off further matches. A check that finds
// nothing new turns the matches so far into score and fuel.
//
// The stack may hold removed blocks until the next clean-up; every pass that
// reads a block works on present blocks only.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/prototypes/runner/block_color.h"

namespace islet {
class Routine;
}

namespace game {

class BackpackManager : public islet::Component {
    ISLET_COMPONENT(BackpackManager)
public:
    float heightConstant = 0;  // height of one block: block i sits at local height heightConstant * i
    std::vector<islet::Ref<islet::SceneObject>> blockStack;

    // Puts a block on top of the stack and checks for matches.
    void AddBlock(islet::SceneObject& block);
    // Marks and reports matched triples; resolves the score when there are none.
    void GetMatched();
    // Bursts every block of the colour, then closes the gaps.
    void RemoveColor(BlockColor color);
    // The present blocks of the colour, in stack order.
    std::vector<islet::SceneObject*> SearchColor(BlockColor color) const;
    // Bursts the block at index (none when out of range), then closes the gap.
    void RemoveBlockByIndex(int index);
    // At the end of the frame: clean up, check for matches, drop the blocks into place.
    islet::Routine CleanAndMatch();
    // Drops the removed blocks from the stack.
    void CleanListUp();
    // Moves every block to its slot height over 0.5 s, then checks for matches.
    void DropBlocks();
};

}  // namespace game
