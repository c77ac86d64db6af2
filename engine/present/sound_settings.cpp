/*
 * Fetches the sound settings from the scene's systems, caching nothing here.
 */
#include "engine/present/sound_settings.h"

#include "engine/core/scene.h"

namespace islet {

SoundSettings& SoundSettings::Of(Scene& scene) {
    return scene.GetOrAddSystem<SoundSettings>();
}

}  // namespace islet
