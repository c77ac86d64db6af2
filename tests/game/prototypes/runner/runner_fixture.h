#pragma once
// A runner level's bones for the component tests: the registry's totals set
// back (they outlive levels, so they outlive tests too), a goal counter and a
// backpack published through the registry, and coloured blocks to stack.

#include "engine/core/scene.h"
#include "game/prototypes/runner/backpack_block.h"
#include "game/prototypes/runner/backpack_manager.h"
#include "game/prototypes/runner/crossroad.h"
#include "game/prototypes/runner/goal_manager.h"
#include "tests/support/scene_fixture.h"

namespace game::testing {

class RunnerFixture : public islet::testing::SceneFixture {
protected:
    GoalManager* goals = nullptr;
    BackpackManager* backpack = nullptr;

    void SetUp() override {
        Crossroad::fuel = 0;
        Crossroad::score = 0;
        Crossroad::multiplierFLag = true;
        Crossroad::mxFl = 30;
        Crossroad::FuelMult = 1;
        Crossroad::mats.clear();
        Crossroad::groundGen.Reset();
        Crossroad::movementScript.Reset();
        Crossroad::LookAtManager.Reset();
        Crossroad::UIManager.Reset();
        goals = scene.CreateObject("Goals")->AddComponent<GoalManager>();
        goals->goal = {9, 9, 9};
        Crossroad::goal = goals;
        backpack = scene.CreateObject("Backpack")->AddComponent<BackpackManager>();
        backpack->heightConstant = 0.5f;
        Crossroad::backpackManager = backpack;
    }

    // A block of the colour, stacked on the backpack as a collected pickup is.
    BackpackBlock* Stack(BlockColor color) {
        islet::SceneObject* o = scene.CreateObject("Block", &backpack->transform());
        auto* block = o->AddComponent<BackpackBlock>();
        block->Config(color);
        return block;
    }
    std::vector<BlockColor> StackColors() const {
        std::vector<BlockColor> colors;
        for (const auto& entry : backpack->blockStack)
            if (entry) colors.push_back(entry->GetComponent<BackpackBlock>()->color);
        return colors;
    }
};

}  // namespace game::testing
