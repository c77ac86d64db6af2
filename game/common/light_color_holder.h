#pragma once
// LightColorHolder: what the runner's colour zones need of the bone aiming,
// the object whose renderer they recolour. The bone aiming lives with the
// soft bodies and the zones with the runner, and prototypes never include
// each other: the zones find it through this interface.

namespace islet {
class Transform;
}

namespace game {

class LightColorHolder {
public:
    virtual ~LightColorHolder();
    // The object whose renderer takes a zone's material, or nullptr.
    virtual islet::Transform* LightColorObject() const = 0;
};

}  // namespace game
