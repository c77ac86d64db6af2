#pragma once
// Transform: an object's pose in its parent's space, and the tree of objects.
// World values are computed from the chain of parents when asked for, and
// kept until the chain changes.
//
// The local values are plain fields that anyone may write, so a change mark
// is found by reading rather than by setters: each transform remembers the
// local values and parent it last saw and takes a new version number (from
// one counter that only grows) when they differ. A chain's mark is the
// greatest version along it, so any change at any level gives a number no
// reading has seen before. The world values (rotation, scale, and the matrix
// when asked for) are kept with the mark they were made for: comparing a few
// numbers per level replaces a product per level, and the values are the same
// bits the products give.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace islet {

class SceneObject;

class Transform : public Object {
public:
    explicit Transform(SceneObject& owner) : object_(&owner), version_(NewChangeVersion()) {}

    SceneObject& object() const { return *object_; }

    Vec3 localPosition{0, 0, 0};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1, 1, 1};

    // World pose.
    Vec3 position() const;
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    Vec3 localEulerAngles() const { return QuatToEuler(localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { localRotation = EulerToQuat(degrees); }
    // World scale, ignoring any skew the parents' rotations would add.
    Vec3 lossyScale() const;

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;

    // Axes of the world rotation.
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    // Turns the forward axis toward a world point.
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = kUp);
    // Moves by a world-space offset.
    void Translate(const Vec3& worldOffset) { SetPosition(position() + worldOffset); }
    // Rotates by Euler degrees about the object's own axes.
    void Rotate(const Vec3& degrees) { localRotation = localRotation * EulerToQuat(degrees); }

    // The tree. Setting a parent keeps the world pose unless keepWorldPose is false. A move into the
    // object's own subtree, another scene, a removed object or between a template and the scene is
    // logged and does nothing.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool keepWorldPose = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // The first direct child with this name, or a path of names joined by '/'.
    Transform* Find(std::string_view name) const;
    int siblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform* root();

    // A number that differs from every earlier reading once a local value of this transform or of a parent
    // was changed, or a parent changed: while it reads the same, the world pose and scale are the same.
    // Compare readings for equality only.
    std::uint64_t changeMark() const;

    // While a scan is open on a thread, each transform's mark (and so its world values) is worked out once
    // there: for a reader that goes over many transforms and changes none meanwhile, as the physics world
    // does when it copies poses. A change made during the scan shows once it is closed.
    class ChangeScan {
    public:
        ChangeScan();
        ~ChangeScan();
        ChangeScan(const ChangeScan&) = delete;
        ChangeScan& operator=(const ChangeScan&) = delete;

    private:
        bool opened_ = false;  // false inside an outer scan, which this one leaves open
    };

private:
    friend class Scene;
    friend class SceneObject;

    SceneObject* object_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    static std::uint64_t NewChangeVersion();
    // What changeMark last saw, next to the local values it compares them with.
    mutable Vec3 seenPosition_{0, 0, 0};
    mutable Quat seenRotation_{1, 0, 0, 0};
    mutable Vec3 seenScale_{1, 1, 1};
    mutable const Transform* seenParent_ = nullptr;
    mutable std::uint64_t version_;
    mutable std::uint64_t scan_ = 0, scanMark_ = 0;
    struct WorldValues {
        std::uint64_t mark = 0;  // 0: not made yet
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
    };
    const WorldValues& World() const;
    const Mat4& Matrix() const;
    mutable WorldValues world_;
    mutable std::uint64_t matrixMark_ = 0, inverseMark_ = 0;
    mutable Mat4 matrix_{1}, inverse_{1};
};

}  // namespace islet
