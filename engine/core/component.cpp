/*
 * Reaches the transform and scene through the owning object, which must exist for that, while the
 * enabled flag also works without an owner.
 */
#include "engine/core/component.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace islet {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

Scene& Component::scene() const { return object_->scene(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an owner only the flag changes.
    if (object_) object_->scene().ComponentEnabledChanged(*this);
}

}  // namespace islet
