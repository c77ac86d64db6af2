/*
 * Computes world poses on demand from the local fields and the parent chain, and caches them under
 * a change mark. World, Matrix and worldToLocal each compare the mark stored with their cached
 * value against the current one and rebuild only on a difference, asking the parent in turn.
 * Setters write local fields only; the next changeMark call notices the write by comparison.
 * Because const readers update these caches, reading a transform also writes to it and to its
 * parents.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <atomic>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace islet {

const Transform::WorldValues& Transform::World() const {
    const std::uint64_t mark = changeMark();
    if (mark == world_.mark) return world_;
    if (parent_) {
        const WorldValues& up = parent_->World();
        // Parent on the left: the local rotation is applied first, then the parent's. Normalizing
        // keeps rounding from building up along a deep chain.
        world_.rotation = glm::normalize(up.rotation * localRotation);
        world_.scale = up.scale * localScale;
    } else {
        world_.rotation = localRotation;
        world_.scale = localScale;
    }
    world_.mark = mark;
    return world_;
}

// The matrix is made only when asked for: most transforms whose pose is read have no children.
const Mat4& Transform::Matrix() const {
    const std::uint64_t mark = changeMark();
    if (mark == matrixMark_) return matrix_;
    Mat4 local =
        glm::translate(Mat4(1), localPosition) * glm::mat4_cast(localRotation) * glm::scale(Mat4(1), localScale);
    matrix_ = parent_ ? parent_->Matrix() * local : local;
    matrixMark_ = mark;
    return matrix_;
}

Mat4 Transform::localToWorld() const {
    return Matrix();
}

Mat4 Transform::worldToLocal() const {
    const Mat4& matrix = Matrix();
    // Matrix() has just brought matrixMark_ up to date, so a differing inverseMark_ means the
    // inverse belongs to an older matrix.
    if (inverseMark_ != matrixMark_) {
        inverse_ = glm::inverse(matrix);
        inverseMark_ = matrixMark_;
    }
    return inverse_;
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const Vec3& world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    return World().rotation;
}

void Transform::SetRotation(const Quat& world) {
    // World rotation is parent * local, so the local part is inverse(parent) * world.
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world);
}

Vec3 Transform::lossyScale() const {
    return World().scale;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(Matrix() * Vec4(local, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 1)); }

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    Vec3 direction = worldTarget - position();
    // A target at the object's own position gives no direction to face, so the rotation stays as
    // it is.
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(LookRotation(direction, worldUp));
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // World values are read before Reparent because they depend on the parent chain that the move
    // replaces.
    Vec3 worldPosition = position();
    Quat worldRotation = rotation();
    Vec3 worldScale = lossyScale();
    // The scene refuses, and logs, a move that would break the tree.
    if (!object().scene().Reparent(object(), parent ? &parent->object() : nullptr)) return;
    if (keepWorldPose) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vec3 parentScale = parent ? parent->lossyScale() : Vec3(1);
        // World scale is the product of the scales along the chain: a world scale of 6 under a
        // parent of scale 4 needs a local 1.5. On an axis where the parent's scale is 0 no local
        // value can restore it, so the old one stays.
        for (int axis = 0; axis < 3; ++axis)
            if (parentScale[axis] != 0) localScale[axis] = worldScale[axis] / parentScale[axis];
    }
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view name) const {
    std::size_t slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (Transform* child : children_) {
        if (child->object().name == head) {
            if (slash == std::string_view::npos) return child;
            // When the rest of the path is not under this child, the loop goes on, since a later
            // sibling may have the same name.
            if (Transform* found = child->Find(name.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

int Transform::siblingIndex() const {
    if (!parent_) return object().scene().RootIndex(object());
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

namespace {
std::atomic<std::uint64_t> changeVersions{0};
std::atomic<std::uint64_t> changeScans{0};
// Number of the scan open on this thread, 0 for none. Numbers come from the shared counter, so a
// scan_ left by an earlier scan does not match a later one.
thread_local std::uint64_t openScan = 0;
}  // namespace

std::uint64_t Transform::NewChangeVersion() {
    // Adding 1 makes the first version 1, which leaves 0 to mean that a cached value was never
    // made.
    return changeVersions.fetch_add(1, std::memory_order_relaxed) + 1;
}

Transform::ChangeScan::ChangeScan() {
    if (openScan != 0) return;
    openScan = changeScans.fetch_add(1, std::memory_order_relaxed) + 1;
    opened_ = true;
}

Transform::ChangeScan::~ChangeScan() {
    if (opened_) openScan = 0;
}

std::uint64_t Transform::changeMark() const {
    // The test for 0 matters: outside a scan scan_ is stored as 0, and without it that would match
    // and return an old mark.
    if (openScan != 0 && scan_ == openScan) return scanMark_;
    // Exact comparison on purpose: any write that alters a bit is a change.
    if (localPosition != seenPosition_ || localRotation != seenRotation_ || localScale != seenScale_ ||
        parent_ != seenParent_) {
        seenPosition_ = localPosition;
        seenRotation_ = localRotation;
        seenScale_ = localScale;
        seenParent_ = parent_;
        version_ = NewChangeVersion();
    }
    // With version 3 here and 5 on the parent the mark is 5; a write here then takes a new
    // version, say 9, and the mark becomes 9.
    std::uint64_t mark = parent_ ? std::max(version_, parent_->changeMark()) : version_;
    scan_ = openScan;
    scanMark_ = mark;
    return mark;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

}  // namespace islet
