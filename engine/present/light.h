#pragma once
// Lights and the scene's ambient sky colour, as the window lights the scene.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/data/registry.h"

namespace islet {

enum class LightKind { Directional, Point, Spot };
ISLET_ENUM(LightKind, {"Directional", 0}, {"Point", 1}, {"Spot", 2})

// A directional light shines along its object's forward axis; a point light from its position.
class Light : public Component {
    ISLET_COMPONENT(Light)
public:
    LightKind kind = LightKind::Directional;
    Color color = Color::White();
    float intensity = 1;  // 0 is off; above 1 brighter
    float range = 10;     // world units, point and spot lights
    float spotAngle = 30; // degrees, spot lights
};

// The colour of the light that comes from the sky everywhere. One per scene;
// the window reads the first one, and a scene without one uses kDefault.
class AmbientLight : public Component {
    ISLET_COMPONENT(AmbientLight)
public:
    static constexpr Color kDefault{0.4f, 0.45f, 0.5f, 1};
    Color skyColor = kDefault;

    // The scene's ambient sky colour: the first AmbientLight's, or kDefault.
    static Color SkyColor(Scene& scene);
    // Sets the scene's ambient sky colour, adding an "Ambient Light" object when the scene has none.
    static void SetSkyColor(Scene& scene, const Color& color);
};

}  // namespace islet
