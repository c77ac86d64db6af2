#pragma once
// LoadScene: the start-up loader; its first frame loads the game scene.

#include "engine/core/component.h"

namespace game {

// The game scene's build index.
inline constexpr int gameSceneIndex = 1;

class LoadScene : public islet::Component {
    ISLET_COMPONENT(LoadScene)
private:
    void OnFirstFrame() override;
};

}  // namespace game
