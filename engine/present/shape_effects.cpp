#include "engine/present/shape_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace islet {

ISLET_REGISTER(BlobShadow) {
    type.Field("radius", &BlobShadow::radius)
        .Field("opacity", &BlobShadow::opacity)
        .Field("caster", &BlobShadow::caster)
        .Field("groundOffset", &BlobShadow::groundOffset)
        .Field("restHeight", &BlobShadow::restHeight)
        .Field("fadeHeight", &BlobShadow::fadeHeight);
}

ISLET_REGISTER(SquashStretch) {
    type.Field("stretchPerSpeed", &SquashStretch::stretchPerSpeed)
        .Field("maxStretch", &SquashStretch::maxStretch)
        .Field("stiffness", &SquashStretch::stiffness)
        .Field("damping", &SquashStretch::damping)
        .Op("Kick", &SquashStretch::Kick);
}

float BlobShadow::RadiusAt(float rise) const {
    float r = std::max(rise, 0.0f);
    return radius / (1 + r / std::max(fadeHeight, 0.01f));
}

float BlobShadow::OpacityAt(float rise) const {
    float r = std::max(rise, 0.0f);
    return std::clamp(opacity / (1 + r / std::max(fadeHeight, 0.01f)), 0.0f, 1.0f);
}

Vec3 SquashStretch::DrawScale() const {
    float y = std::clamp(1 + amount, 0.5f, 1.6f);
    float xz = 1 / std::sqrt(y);
    return {xz, y, xz};
}

void SquashStretch::OnEnable() {
    haveHeight_ = false;
    amount = 0;
    velocity = 0;
}

// A spring toward a stretch that grows with the vertical speed: a landing's sudden stop lets the target
// fall to nothing at once, and the spring overshoots into a squash.
void SquashStretch::OnFrame() {
    float dt = scene().time.deltaTime;
    float height = transform().position().y;
    if (dt <= 0) return;
    float speed = haveHeight_ ? (height - lastHeight_) / dt : 0;
    lastHeight_ = height;
    haveHeight_ = true;
    float target = std::min(std::abs(speed) * stretchPerSpeed, maxStretch);
    // Small steps keep the spring steady at long frames.
    int steps = std::clamp(static_cast<int>(std::ceil(dt / (1.0f / 120))), 1, 8);
    float h = dt / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        velocity += (-stiffness * (amount - target) - damping * velocity) * h;
        amount += velocity * h;
    }
    amount = std::clamp(amount, -0.45f, 0.6f);
}

}  // namespace islet
