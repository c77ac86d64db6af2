/*
 * Turns two input axes into a step in the x-z plane and a matching yaw, then writes the current
 * health to the label. The health component is looked up on the same object at each use, and its
 * part is skipped when there is none.
 */
#include "game/prototypes/grid/grid_character.h"

#include <cmath>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/physics/character_mover.h"
#include "game/prototypes/grid/player_health.h"

namespace game {

ISLET_REGISTER(GridCharacter) {
    type.Field("speed", &GridCharacter::speed)
        .Field("startingHealth", &GridCharacter::startingHealth)
        .Field("healthText", &GridCharacter::healthText);
}

void GridCharacter::OnFirstFrame() {
    if (startingHealth <= 0) return;
    if (islet::Component* health = player_health::Find(object())) player_health::SetCurrent(*health, startingHealth);
}

void GridCharacter::OnFrame() {
    const islet::Input& input = islet::Input::Of(scene());
    islet::Vec2 axes{input.GetAxis("Horizontal"), input.GetAxis("Vertical")};
    if (input.scriptedJoystickHeld()) axes = input.scriptedJoystick();
    float length = std::sqrt(axes.x * axes.x + axes.y * axes.y);
    // Without input the last facing stays; atan2(0, 0) would turn the character back to yaw 0.
    if (length > 1e-4f) {
        // Only input longer than 1 is shortened: (1, 1) becomes about (0.71, 0.71), while a
        // half-tilted stick still walks at half speed.
        if (length > 1) axes /= length;
        islet::Vec3 step(axes.x * speed * scene().time.deltaTime, 0, axes.y * speed * scene().time.deltaTime);
        if (auto* mover = GetComponent<islet::CharacterMover>())
            mover->Move(step);
        else
            transform().SetPosition(transform().position() + step);
        // x comes first, so yaw is measured from +z: axes (0, 1) give 0 degrees and (1, 0) give
        // 90.
        float yaw = std::atan2(axes.x, axes.y) * 57.29578f;
        transform().SetRotation(islet::EulerToQuat({0, yaw, 0}));
    }
    if (islet::TextLabel* text = healthText.get())
        if (islet::Component* health = player_health::Find(object()))
            text->text = "Health " + std::to_string(player_health::Current(*health));
}

}  // namespace game
