#pragma once
// SoundSettings: whether the game is heard. A player's setting, not
// progress: it is no key of the preference store, so a new game keeps it.
// The window loads it at start, plays through it and stores it when it
// changes; components switch it.

#include "engine/core/system.h"

namespace islet {

class Scene;

class SoundSettings : public System {
public:
    // The scene's settings, added on first use; they stay through scene loads.
    static SoundSettings& Of(Scene& scene);

    bool soundOn = true;
};

}  // namespace islet
