#pragma once
// ScoreHandler: the ledger. Holds the gold the player owns (stored under
// "Score" after every change) and drives the gold and jar counters.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace islet {
class TextLabel;
}

namespace game {

class ScoreHandler : public islet::Component {
    ISLET_COMPONENT(ScoreHandler)
public:
    // The registered ledger; absent until one wakes.
    static islet::Ref<ScoreHandler> Instance;

    // The jar counter ("3/6") and the gold counter ("125", "-5").
    islet::Ref<islet::TextLabel> slimeScore;
    islet::Ref<islet::TextLabel> goldScore;
    int ownedGold = 0;
    int slimesInJar = 0;
    int slimeCapacity = 0;

    // ownedGold += gold, rewrites the gold counter, stores "Score". The sums stop at the int range.
    void AddGold(int gold);
    // ownedGold -= gold (it may go negative), rewrites the gold counter, stores "Score".
    void RemoveGold(int gold);
    // slimesInJar += slime, rewrites the jar counter. Like the gold, it stops at the int range.
    void AddSlimes(int slime);
    // slimesInJar -= slime, rewrites the jar counter.
    void RemoveSlimes(int slime);
    // slimeCapacity = capacity, rewrites the jar counter.
    void UpdateSlimeCapacity(int capacity);
    int GetRemainingGold() const { return ownedGold; }

private:
    void OnWake() override;
    void OnFirstFrame() override;
    void WriteGoldCounter();
    void WriteJarCounter();
    void StoreGold();
};

}  // namespace game
