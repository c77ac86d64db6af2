#pragma once
// CameraFollow and CameraFollowing: a camera that keeps the offset it had to
// its target on its first frame. Height follows at once; x and z are smoothed
// at speedMult per second. The camera's rotation is never changed.
// CameraFollowing is the one the hub enables on its first frame.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace game {

// The fields and behaviour both followers share.
class FollowCameraBase : public islet::Component {
public:
    float distance = 0;                  // length of the offset to the target, captured on the first frame
    islet::Vec3 direction{0, 0, 0};      // unit direction of that offset
    islet::Ref<islet::Transform> target;
    float speedMult = 0;                 // smoothing rate of the horizontal follow, per second

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
};

class CameraFollow : public FollowCameraBase {
    ISLET_COMPONENT(CameraFollow)
};

class CameraFollowing : public FollowCameraBase {
    ISLET_COMPONENT(CameraFollowing)
};

}  // namespace game
