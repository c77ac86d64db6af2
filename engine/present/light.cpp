/*
 * Registers both light components and reads or writes a scene's sky colour through the first
 * AmbientLight found in it.
 */
#include "engine/present/light.h"

#include "engine/core/scene.h"

namespace islet {

ISLET_REGISTER(Light) {
    type.Field("kind", &Light::kind)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle);
}

ISLET_REGISTER(AmbientLight) { type.Field("skyColor", &AmbientLight::skyColor); }

Color AmbientLight::SkyColor(Scene& scene) {
    AmbientLight* ambient = scene.FindObjectOfType<AmbientLight>();
    return ambient ? ambient->skyColor : kDefault;
}

void AmbientLight::SetSkyColor(Scene& scene, const Color& color) {
    AmbientLight* ambient = scene.FindObjectOfType<AmbientLight>();
    // The colour needs a component to live in, so the first call makes one and later calls reuse
    // it while it exists.
    if (!ambient) ambient = scene.CreateObject("Ambient Light")->AddComponent<AmbientLight>();
    ambient->skyColor = color;
}

}  // namespace islet
