/*
 * Keeps the stack in order and runs the match cycle. A new block triggers GetMatched; a match
 * starts CleanAndMatch, which at the end of the frame discards absent entries, checks again and
 * slides the rest into their slots, and the finished slide checks once more. Matched blocks remove
 * themselves some frames later, so entries become absent between passes and the repeated checks
 * are what notice newly touching colours.
 */
#include "game/prototypes/runner/backpack_manager.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/present/tween.h"
#include "engine/routine/routine.h"
#include "game/prototypes/runner/backpack_block.h"
#include "game/prototypes/runner/crossroad.h"
#include "game/prototypes/runner/goal_manager.h"

namespace game {

using namespace islet;

ISLET_REGISTER(BackpackManager) {
    type.Field("heightConstant", &BackpackManager::heightConstant)
        .Field("blockStack", &BackpackManager::blockStack)
        .Op("GetMatched", &BackpackManager::GetMatched)
        .Op("RemoveBlockByIndex", &BackpackManager::RemoveBlockByIndex)
        .Op("CleanListUp", &BackpackManager::CleanListUp)
        .Op("DropBlocks", &BackpackManager::DropBlocks);
}

namespace {

BackpackBlock* BlockOf(const Ref<SceneObject>& entry) {
    SceneObject* o = entry.get();
    return o ? o->GetComponent<BackpackBlock>() : nullptr;
}

}  // namespace

void BackpackManager::AddBlock(SceneObject& block) {
    // The size before the push is the new block's index: with heightConstant 0.5 and four blocks
    // stacked, the new one goes to height 2.
    const float slot = heightConstant * static_cast<float>(blockStack.size());
    blockStack.emplace_back(&block);
    Tweens::Of(scene()).LocalMove(block.transform(), Vec3(0, slot, 0), 0);
    GetMatched();
}

void BackpackManager::GetMatched() {
    if (blockStack.size() < 3) return;
    bool found = false;
    // The windows overlap, so a run of four blocks of one colour is found at 0 to 2 and again at 1
    // to 3, and all four are marked.
    for (std::size_t i = 0; i + 2 < blockStack.size(); ++i) {
        BackpackBlock* a = BlockOf(blockStack[i]);
        BackpackBlock* b = BlockOf(blockStack[i + 1]);
        BackpackBlock* c = BlockOf(blockStack[i + 2]);
        // An absent entry breaks a run, so blocks on either side of it cannot match until
        // CleanListUp has closed the list.
        if (!a || !b || !c || a->color != b->color || b->color != c->color) continue;
        a->matched = b->matched = c->matched = true;
        found = true;
    }
    for (const Ref<SceneObject>& entry : blockStack)
        if (BackpackBlock* block = BlockOf(entry)) block->MatchDestroy();
    if (found) {
        // A triple that is still shrinking is found again by the next check, so each pass starts
        // another until its blocks are gone from the list.
        StartRoutine(CleanAndMatch());
    } else if (GoalManager* goal = Crossroad::goal.get()) {
        goal->ResolveScore();
    }
}

void BackpackManager::RemoveColor(BlockColor color) {
    // SearchColor returns its own list, so blockStack is not walked while blocks are being
    // removed; their entries stay until CleanListUp.
    for (SceneObject* o : SearchColor(color))
        if (auto* block = o->GetComponent<BackpackBlock>()) block->GotRemoved();
    StartRoutine(CleanAndMatch());
}

std::vector<SceneObject*> BackpackManager::SearchColor(BlockColor color) const {
    std::vector<SceneObject*> found;
    for (const Ref<SceneObject>& entry : blockStack)
        if (BackpackBlock* block = BlockOf(entry); block && block->color == color) found.push_back(entry.get());
    return found;
}

void BackpackManager::RemoveBlockByIndex(int index) {
    if (index < 0 || index >= static_cast<int>(blockStack.size())) return;
    if (BackpackBlock* block = BlockOf(blockStack[static_cast<std::size_t>(index)])) block->GotRemoved();
    blockStack.erase(blockStack.begin() + index);
    StartRoutine(CleanAndMatch());
}

Routine BackpackManager::CleanAndMatch() {
    co_await EndOfFrame();
    // Cleaning comes first: the check then sees true neighbours, and the drop takes each block's
    // final index as its slot.
    CleanListUp();
    GetMatched();
    DropBlocks();
}

void BackpackManager::CleanListUp() {
    blockStack.erase(std::remove_if(blockStack.begin(), blockStack.end(),
                                    [](const Ref<SceneObject>& entry) { return entry.get() == nullptr; }),
                     blockStack.end());
}

void BackpackManager::DropBlocks() {
    Tweens& tweens = Tweens::Of(scene());
    Sequence drop = tweens.CreateSequence();
    // Every move is inserted at time 0, so all blocks fall together rather than one after another.
    for (std::size_t i = 0; i < blockStack.size(); ++i)
        if (SceneObject* block = blockStack[i].get())
            drop.Insert(0, tweens.LocalMoveY(block->transform(), heightConstant * static_cast<float>(i), 0.5f));
    // The callback runs after the slide, when this component may be gone, so it holds a reference
    // it can test instead of a bare this.
    Ref<BackpackManager> self(this);
    drop.SetEase(Ease::InQuad)
        .OnComplete([self] {
            if (BackpackManager* backpack = self.get()) backpack->GetMatched();
        })
        .Play();
}

}  // namespace game
