// The physics world: membership, bringing Bullet up to the components before
// each step, the step itself and writing bodies back. Events are in
// contact_events.cpp, queries in queries.cpp, the mover's sweeps in
// character_mover.cpp.
//
// Components carry their settings in plain fields, so the world reads them
// at every step and compares them with what it last gave Bullet: a changed
// shape, scale, layer or trigger flag rebuilds that collider's Bullet object,
// a moved static or kinematic object is moved, and a dynamic body whose
// object was moved by the game is put there. Poses and scales are read only
// for transforms whose change mark moved since the last step (most of an
// island never moves); the shape fields and layers are compared every step.

#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/spring_joint.h"
#include "engine/physics/world_impl.h"

namespace islet {

namespace {

// World scales and relative poses come out of matrix products and wobble in the last bits as objects turn;
// a rebuild is for real changes only.
bool Close(const Vec3& a, const Vec3& b) {
    Vec3 d = glm::abs(a - b);
    // The tolerance grows with the largest component of a but stays at 1e-5 or more: at 200, a
    // difference of up to about 0.002 still counts as equal.
    float limit = 1e-5f * std::max(1.0f, std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)}));
    return d.x <= limit && d.y <= limit && d.z <= limit;
}

}  // namespace

// Decides whether a Bullet shape must be built again. The collider's own settings are compared
// exactly, while the values derived from transforms get a tolerance. The absolute dot product
// treats q and -q as the same rotation, and its limit lets about 0.16 degrees of turn pass.
bool ShapeKey::operator==(const ShapeKey& o) const {
    const ColliderShape& a = shape;
    const ColliderShape& b = o.shape;
    return a.kind == b.kind && a.center == b.center && a.size == b.size && a.radius == b.radius &&
           a.height == b.height && a.axis == b.axis && trigger == o.trigger && Close(scale, o.scale) &&
           Close(relPos, o.relPos) && std::fabs(glm::dot(relRot, o.relRot)) >= 1 - 1e-6f;
}

namespace {

std::uint32_t Bit(int layer) { return LayerMask::Of(layer).bits; }

// Gives the volume that weights a child when RebuildBody places the centre of mass. The sign of
// the scale is dropped, so a mirrored object still has a positive volume.
float Volume(const ColliderShape& s, const Vec3& scale) {
    Vec3 a = glm::abs(scale);
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 v = glm::abs(s.size * a);
            return v.x * v.y * v.z;
        }
        case ColliderShape::Kind::Sphere: {
            float r = s.radius * std::max({a.x, a.y, a.z});
            return 4.18879f * r * r * r;
        }
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(s.axis, 0, 2);
            float r = s.radius * (axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y));
            // The height includes both round ends, so the cylinder is what remains between them.
            // Height 2 and radius 0.5 at scale 1 leave a cylinder of 1 and a volume of about 0.785
            // + 0.524 = 1.309; a height below two radii counts as a plain sphere.
            float cylinder = std::max(0.0f, s.height * a[axis] - 2 * r);
            return 3.14159265f * r * r * cylinder + 4.18879f * r * r * r;
        }
    }
    return 0;
}

}  // namespace

// --- The world and its system seam -------------------------------------------------

// The pose Bullet gets for a collider's own object: the shape's centre, turned with the object.
void OwnPose(const ColliderProxy& p, Vec3& pos, Quat& rot) {
    const Transform& t = p.collider->transform();
    // A mover stays upright: its object's rotation neither turns the shape nor swings the centre
    // offset.
    if (p.mover) {
        pos = t.position() + p.key.shape.center * p.key.scale;
        rot = Quat(1, 0, 0, 0);
        return;
    }
    rot = t.rotation();
    pos = t.position() + rot * (p.key.shape.center * p.key.scale);
}


PhysicsWorldImpl::PhysicsWorldImpl(Scene& s) : scene(s) {
    for (auto& row : layerRows) row = ~0u;
    world.setGravity(btVector3(0, -9.81f, 0));
    // Static colliders sleep; the world updates their boxes itself when they move.
    world.setForceUpdateAllAabbs(false);
    // A box that leaves its leaf in the broadphase gets a leaf grown ahead of it by a quarter of its size, in
    // the way it moved: a walking slime or a hopping one queries both trees for new neighbours every few
    // steps instead of at almost every step. Larger leaves would make more pairs to test than queries saved.
    broadphase.m_prediction = 0.25f;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
}

// Objects leave the Bullet world while their shapes still exist. Components can outlive this
// world, so their back pointers are cleared too, and a later RemoveCollider or RemoveBody finds no
// proxy and returns.
PhysicsWorldImpl::~PhysicsWorldImpl() {
    for (auto& p : colliders) {
        RemoveOwnObject(*p);
        if (p->collider) p->collider->proxy_ = nullptr;
    }
    for (auto& b : bodies) {
        RemoveBodyFromWorld(*b);
        if (b->body) b->body->proxy_ = nullptr;
    }
    for (SpringJoint* j : joints) j->registered_ = false;
}

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<PhysicsWorldImpl>(scene)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Scene& scene) { return scene.GetOrAddSystem<PhysicsWorld>(scene); }
PhysicsWorld* PhysicsWorld::Find(const Scene& scene) { return scene.GetSystem<PhysicsWorld>(); }

Vec3 PhysicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }
void PhysicsWorld::SetGravity(const Vec3& g) {
    impl_->world.setGravity(ToBt(g));
    // -1 equals neither 0 nor 1, so SyncBody takes the gravity switch as changed and passes the
    // new vector on.
    for (auto& b : impl_->bodies) b->useGravity = -1;  // reapplied at the next step
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= LayerMask::kMaxLayers || b >= LayerMask::kMaxLayers) return;
    // Both rows are written because Collide reads only the rows of its first argument; setting one
    // would make the answer depend on the order of the pair.
    auto set = [&](int row, int col) {
        if (collide) impl_->layerRows[row] |= 1u << col;
        else impl_->layerRows[row] &= ~(1u << col);
    };
    set(a, b);
    set(b, a);
    // Sync looks at refilterAll only when structureDirty is set, so both are needed. The next Sync
    // then adds the objects again, which makes Bullet ask the filter about pairs it had already
    // decided.
    impl_->refilterAll = true;
    impl_->structureDirty = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const { return impl_->Collide(Bit(a), Bit(b)); }

// This brings over more than poses: SyncBody also hands the gathered forces and impulses to Bullet
// and clears them, so the next Simulate does not apply them a second time.
void PhysicsWorld::SyncTransforms() { impl_->Sync(true); }

int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::awakeBodyCount() const {
    int awake = 0;
    for (const auto& b : impl_->bodies)
        if (b->rigid && b->inWorld && !b->kinematic && b->rigid->isActive()) ++awake;
    return awake;
}
int PhysicsWorld::touchingPairCount() const { return static_cast<int>(impl_->contacts.size()); }
int PhysicsWorld::overlappingBoxPairCount() const {
    return impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
}
void PhysicsWorld::SetReuseRestingPairTests(bool reuse) {
    impl_->reuseRestingPairs = reuse;
}

void PhysicsWorld::SceneClearing(Scene&) {
    // Nothing of the old scene hears about pairs that end because everything goes.
    impl_->DropContacts();
}

void PhysicsWorld::Simulate(Scene&, float dt) {
    PhysicsWorldImpl& w = *impl_;
    w.inStep = true;
    w.lastStep = dt;
    w.Sync(true);
    w.ApplyJoints(dt);
    w.BeginPairTests();
    w.world.stepSimulation(dt, 0);
    w.WriteBack();
    w.CollectContacts();
    w.DiffAndDispatch();
    w.inStep = false;
    w.retired.clear();
}

// Visits the set bits of bitsA from lowest to highest: 0b1010 tests row 1, becomes 0b1000, then
// tests row 3. An empty mask collides with nothing, and the loop condition also keeps
// __builtin_ctz from being given 0, for which it has no defined result.
bool PhysicsWorldImpl::Collide(std::uint32_t bitsA, std::uint32_t bitsB) const {
    while (bitsA) {
        int layer = __builtin_ctz(bitsA);
        if (layerRows[layer] & bitsB) return true;
        bitsA &= bitsA - 1;
    }
    return false;
}

bool PhysicsWorldImpl::Pairable(const ColliderProxy& a, const ColliderProxy& b) const {
    // Static colliders outside any body or mover have a null owner, and two nulls must not count
    // as the same owner.
    if (a.owner && a.owner == b.owner) return false;
    return Collide(Bit(a.layer), Bit(b.layer));
}

// --- Membership --------------------------------------------------------------------

void PhysicsWorldImpl::AddCollider(Collider& c) {
    if (c.proxy_) return;
    // The proxy lives on the heap so that its address holds when the vector grows or is reordered;
    // the component and Bullet's user pointers keep that raw address.
    auto proxy = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *proxy;
    p.collider = &c;
    p.mover = dynamic_cast<CharacterMover*>(&c);
    p.world = this;
    p.id = nextId++;
    p.slot = static_cast<std::uint32_t>(colliders.size());
    p.layer = c.object().layer;
    c.proxy_ = &p;
    colliders.push_back(std::move(proxy));
    structureDirty = true;
    if (p.mover) {
        movers.push_back(&p);
        // A mover becomes the owner of colliders below it that have no nearer body, so those must
        // work out their owner again. RemoveCollider does the same when the mover goes.
        MarkSubtreeForAttach(c.object());
    }
}

void PhysicsWorldImpl::RemoveCollider(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    // Leave and end go out while both sides still exist.
    EndPairsOf(*p);
    // The events sent above can lead to this same collider being removed; a cleared proxy_ means
    // that work is already done and p must not be used.
    if (!c.proxy_) return;
    // Movers remember what they touched by raw pointer, so these entries must go before the proxy
    // does.
    for (ColliderProxy* m : movers)
        std::erase_if(m->moveContacts, [p](const ColliderProxy::MoveContact& mc) { return mc.other == p; });
    if (p->mover) {
        std::erase(movers, p);
        MarkSubtreeForAttach(c.object());
    }
    RemoveOwnObject(*p);
    if (p->body && p->kind == ProxyKind::BodyChild) {
        std::erase(p->body->children, p);
        p->body->needsRebuild = true;
        structureDirty = true;
    }
    if (p->body && p->kind == ProxyKind::Trigger) --p->body->riders;
    c.proxy_ = nullptr;
    p->collider = nullptr;
    p->mover = nullptr;
    std::uint32_t slot = p->slot;
    std::unique_ptr<ColliderProxy> owned = std::move(colliders[slot]);
    // The last proxy fills the hole, which avoids shifting the rest: removing slot 1 of 5 moves
    // slot 4 to 1, and its slot number must follow. The order of colliders is therefore not stable
    // across a removal.
    if (slot + 1 != colliders.size()) {
        colliders[slot] = std::move(colliders.back());
        colliders[slot]->slot = slot;
    }
    colliders.pop_back();
    // Events of this step may still point at it; it goes after the step.
    if (inStep || dispatchDepth > 0) retired.push_back(std::move(owned));
}

void PhysicsWorldImpl::AddBody(PhysicsBody& b) {
    if (b.proxy_) return;
    auto proxy = std::make_unique<BodyProxy>();
    proxy->body = &b;
    proxy->slot = static_cast<std::uint32_t>(bodies.size());
    b.proxy_ = proxy.get();
    bodies.push_back(std::move(proxy));
    MarkSubtreeForAttach(b.object());
}

void PhysicsWorldImpl::RemoveBody(PhysicsBody& b) {
    BodyProxy* p = b.proxy_;
    if (!p) return;
    RemoveBodyFromWorld(*p);
    for (ColliderProxy* child : p->children) {
        child->body = nullptr;
        child->needsAttach = true;
    }
    // Triggers riding the body become static too.
    for (std::size_t i = 0; i < colliders.size() && p->riders > 0; ++i) {
        ColliderProxy& c = *colliders[i];
        // The children were released above, so only triggers can still point at this body. The
        // riders count ends the search at the last of them, and skips it when there are none.
        if (c.body != p) continue;
        c.body = nullptr;
        c.needsAttach = true;
        --p->riders;
    }
    structureDirty = true;
    b.proxy_ = nullptr;
    std::uint32_t slot = p->slot;
    std::unique_ptr<BodyProxy> owned = std::move(bodies[slot]);
    if (slot + 1 != bodies.size()) {
        bodies[slot] = std::move(bodies.back());
        bodies[slot]->slot = slot;
    }
    bodies.pop_back();
}

void PhysicsWorldImpl::AddJoint(SpringJoint& j) {
    if (j.registered_) return;
    j.registered_ = true;
    joints.push_back(&j);
}

void PhysicsWorldImpl::RemoveJoint(SpringJoint& j) {
    if (!j.registered_) return;
    j.registered_ = false;
    std::erase(joints, &j);
}

// Only marks the colliders; Attach does the work at the next Sync, so several changes to a
// hierarchy before then cost one attach per collider.
void PhysicsWorldImpl::MarkSubtreeForAttach(SceneObject& root) {
    for (Collider* c : root.GetComponentsInChildren<Collider>(true))
        if (c->proxy_) c->proxy_->needsAttach = true;
    structureDirty = true;
}

// --- Bringing Bullet up to the components -----------------------------------------

ShapeKey PhysicsWorldImpl::KeyOf(const ColliderProxy& p) const {
    ShapeKey k;
    const Collider& c = *p.collider;
    k.shape = c.shape();
    k.trigger = c.isTrigger && !p.mover;
    const Transform& t = c.transform();
    k.scale = glm::abs(t.lossyScale());
    if (p.kind == ProxyKind::BodyChild && p.body) {
        const Transform& bt = p.body->body->transform();
        // With body and collider on one object, the relative rotation is left alone. Computing it
        // would bring in rounding and could spoil the exact identity test that lets RebuildBody
        // use a lone shape directly.
        if (&bt == &t) {
            k.relPos = k.shape.center * k.scale;
        } else {
            Quat inv = glm::inverse(bt.rotation());
            Quat rot = t.rotation();
            Vec3 centre = t.position() + rot * (k.shape.center * k.scale);
            // This is the shape's centre as seen from the body. For a body at the origin turned 90
            // degrees about z, a centre at world (0, 2, 0) becomes (2, 0, 0).
            k.relPos = inv * (centre - bt.position());
            k.relRot = inv * rot;
        }
    }
    return k;
}

void PhysicsWorldImpl::Sync(bool poses) {
    // A collider whose trigger flag flipped is a different collider to its pairs: it leaves and joins again.
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderProxy& p = *colliders[i];
        if (p.built && !p.mover && p.collider->isTrigger != p.key.trigger) flipped.emplace_back(p.collider);
    }
    if (!flipped.empty()) {
        for (Ref<Collider>& ref : flipped) {
            Collider* c = ref.get();
            if (!c || !c->proxy_) continue;
            RemoveCollider(*c);
            AddCollider(*c);
        }
        flipped.clear();
    }

    // Nothing below runs game code or moves a transform, so each chain needs reading only once.
    Transform::ChangeScan scan;
    if (structureDirty) {
        structureDirty = false;
        if (refilterAll) {
            refilterAll = false;
            for (auto& p : colliders)
                if (p->built && p->kind != ProxyKind::BodyChild) p->needsAttach = true;
            for (auto& b : bodies) b->needsRebuild = true;
        }
        for (std::size_t i = 0; i < colliders.size(); ++i)
            if (colliders[i]->needsAttach) Attach(*colliders[i]);
        for (auto& b : bodies)
            if (b->needsRebuild) RebuildBody(*b);
    }
    for (auto& b : bodies) SyncBody(*b, poses);
    for (auto& p : colliders)
        if (p->kind != ProxyKind::BodyChild) SyncOwnObject(*p, poses);
}

void PhysicsWorldImpl::Attach(ColliderProxy& p) {
    p.needsAttach = false;
    Collider& c = *p.collider;
    BodyProxy* body = nullptr;
    const void* moverOwner = nullptr;
    if (!p.mover) {
        // Climbs from the collider's own object to the nearest enabled body. A mover found on the
        // way stops the climb after its object, so a body further up is not reached; on one and
        // the same object the body wins, whichever component comes first.
        for (SceneObject* o = &c.object(); o && !body; o = o->parent()) {
            for (const auto& comp : o->components()) {
                if (auto* b = dynamic_cast<PhysicsBody*>(comp.get()); b && b->proxy_) {
                    body = b->proxy_;
                    break;
                }
                if (auto* m = dynamic_cast<CharacterMover*>(comp.get()); m && m->proxy_ && !moverOwner)
                    moverOwner = m->proxy_;
            }
            if (moverOwner) break;
        }
    }
    // A trigger under a body is not merged into the body's shape: it keeps an object of its own,
    // and its body pointer only serves ownership and the riders count.
    ProxyKind kind = p.mover ? ProxyKind::Mover : c.isTrigger ? ProxyKind::Trigger : body ? ProxyKind::BodyChild : ProxyKind::Static;
    if (p.body && (p.body != body || kind != ProxyKind::BodyChild)) {
        if (p.kind == ProxyKind::BodyChild) {
            std::erase(p.body->children, &p);
            p.body->needsRebuild = true;
        }
    }
    // This must be read before kind and body are overwritten. It tells that the collider is
    // already in the body's children, where a second entry would count its volume twice.
    bool wasChild = p.kind == ProxyKind::BodyChild && p.body == body && p.built;
    // The old body loses a rider before the new one gains it, so attaching again to the same body
    // leaves its count unchanged.
    if (p.kind == ProxyKind::Trigger && p.body) --p.body->riders;
    if (kind == ProxyKind::Trigger && body) ++body->riders;
    p.kind = kind;
    p.body = body;
    // Things with the same owner never pair with each other: the body comes first, then the mover
    // above, and a mover owns itself. A collider with none of these gets null.
    p.owner = body ? static_cast<const void*>(body) : moverOwner ? moverOwner : p.mover ? static_cast<const void*>(&p) : nullptr;
    p.layer = c.object().layer;
    p.built = true;
    if (kind == ProxyKind::BodyChild) {
        RemoveOwnObject(p);
        if (!wasChild) body->children.push_back(&p);
        body->needsRebuild = true;
    } else {
        BuildOwnObject(p);
    }
}

void PhysicsWorldImpl::BuildOwnObject(ColliderProxy& p) {
    RemoveOwnObject(p);
    p.mark = 0;
    p.key = KeyOf(p);
    p.layer = p.collider->object().layer;
    p.shape = MakeShape(p.key.shape, p.key.scale);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(p.shape.get());
    object->setUserPointer(&p);
    object->setUserIndex(kUserCollider);
    object->setUserIndex2(p.mover ? kPoseTracked : NewVersion());
    object->setUserIndex3(NewBuild());
    OwnPose(p, p.pos, p.rot);
    object->setWorldTransform(btTransform(ToBt(p.rot), ToBt(p.pos)));
    switch (p.kind) {
        case ProxyKind::Static:
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            object->setActivationState(ISLAND_SLEEPING);
            break;
        case ProxyKind::Trigger:
            object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Bullet would refresh an awake object's box at every step; the world does when a volume moves,
            // which a volume on no body seldom does. One riding a body stays awake, as the body's box does: a
            // box that stops and starts again moves between the broadphase's trees, at an allocation each time.
            object->setActivationState(p.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            break;
        default:
            object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            object->setActivationState(DISABLE_DEACTIVATION);
            break;
    }
    p.object = std::move(object);
    if (p.mover) {
        // The probe finds what the mover touches within its skin.
        CharacterMover& m = *p.mover;
        ColliderShape fat = p.key.shape;
        float pad = std::max(0.0f, m.skinWidth) * 2 + 1e-3f;
        Vec3 s = p.key.scale;
        float sr = std::max(s.x, s.z);
        fat.radius += sr > 0 ? pad / sr : pad;
        fat.height += s.y > 0 ? 2 * pad / s.y : 2 * pad;
        p.probeShape = MakeShape(fat, s);
        p.probe = std::make_unique<btCollisionObject>();
        p.probe->setCollisionShape(p.probeShape.get());
        p.probe->setUserPointer(&p);
        p.probe->setUserIndex(kUserCollider);
    }
    if (!p.mover || p.mover->detectCollisions) {
        world.addCollisionObject(p.object.get(), 1, -1);
        p.inWorld = true;
    }
}

void PhysicsWorldImpl::RemoveOwnObject(ColliderProxy& p) {
    if (p.object && p.inWorld) world.removeCollisionObject(p.object.get());
    p.inWorld = false;
    p.object.reset();
    p.probe.reset();
    p.probeShape.reset();
    // A body child's shape is still used by its body until RebuildBody replaces it, and Attach
    // calls this after it has set the kind to BodyChild.
    if (p.kind != ProxyKind::BodyChild) p.shape.reset();
}

void PhysicsWorldImpl::RemoveBodyFromWorld(BodyProxy& b) {
    if (b.rigid && b.inWorld) world.removeRigidBody(b.rigid.get());
    b.inWorld = false;
}

void PhysicsWorldImpl::RebuildBody(BodyProxy& b) {
    b.needsRebuild = false;
    PhysicsBody& pb = *b.body;
    RemoveBodyFromWorld(b);

    float totalVolume = 0;
    Vec3 weighted(0);
    b.layerBits = 0;
    b.mark = 0;
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        ColliderProxy& child = *b.children[i];
        child.key = KeyOf(child);
        child.mark = 0;
        child.shape = MakeShape(child.key.shape, child.key.scale);
        child.childIndex = static_cast<int>(i);
        child.layer = child.collider->object().layer;
        b.layerBits |= Bit(child.layer);
        float v = std::max(1e-9f, Volume(child.key.shape, child.key.scale));
        totalVolume += v;
        weighted += child.key.relPos * v;
    }
    if (b.children.empty()) b.layerBits = Bit(pb.object().layer);
    b.com = totalVolume > 0 ? weighted / totalVolume : Vec3(0);

    b.shape.reset();
    if (b.children.size() == 1 && b.children[0]->key.relRot == Quat(1, 0, 0, 0)) {
        b.usedShape = b.children[0]->shape.get();
    } else if (b.children.empty()) {
        b.shape = std::make_unique<btEmptyShape>();
        b.usedShape = b.shape.get();
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        for (ColliderProxy* child : b.children)
            compound->addChildShape(btTransform(ToBt(child->key.relRot), ToBt(child->key.relPos - b.com)), child->shape.get());
        b.usedShape = compound.get();
        b.shape = std::move(compound);
    }

    const Transform& t = pb.transform();
    b.pos = t.position();
    b.rot = t.rotation();
    btTransform pose(ToBt(b.rot), ToBt(b.pos + b.rot * b.com));
    if (!b.rigid) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.usedShape);
        b.rigid = std::make_unique<btRigidBody>(info);
        b.rigid->setUserPointer(&b);
        b.rigid->setUserIndex(kUserBody);
        b.rigid->setLinearVelocity(ToBt(pb.velocity));
        b.rigid->setAngularVelocity(ToBt(pb.angularVelocity));
        b.lastVelocity = pb.velocity;
        b.lastAngularVelocity = pb.angularVelocity;
    } else {
        b.rigid->setCollisionShape(b.usedShape);
    }
    b.rigid->setWorldTransform(pose);
    b.rigid->setInterpolationWorldTransform(pose);
    // Every setting is given to Bullet again.
    b.mass = b.drag = b.angularDrag = -1;
    b.constraints = b.useGravity = -1;
    b.kinematic = !pb.isKinematic;
    b.settingUp = true;
    SyncBody(b, false);
    b.settingUp = false;
    b.rigid->setUserIndex2(b.kinematic ? NewVersion() : kPoseTracked);
    b.rigid->setUserIndex3(NewBuild());
    if (NeedsBullet(b)) {
        world.addRigidBody(b.rigid.get(), 1, -1);
        b.inWorld = true;
    }
}

bool PhysicsWorldImpl::NeedsBullet(const BodyProxy& b) const {
    return !b.children.empty() || !b.body->isKinematic || !joints.empty();
}

bool PhysicsWorldImpl::KeyStale(const ColliderProxy& p, bool moved) const {
    if (moved) return !(KeyOf(p) == p.key);
    // An unmoved transform keeps its scale and relative pose: only the collider's own fields can differ.
    const Collider& c = *p.collider;
    ShapeKey k = p.key;
    k.shape = c.shape();
    k.trigger = c.isTrigger && !p.mover;
    return !(k == p.key);
}

void PhysicsWorldImpl::SyncBody(BodyProxy& b, bool poses) {
    PhysicsBody& pb = *b.body;
    // A kinematic body without colliders (the eyes of every slime) stays out of Bullet: nothing of it is
    // given to Bullet before it joins, and then all of it is.
    if (!b.inWorld && !b.settingUp && b.kinematic && !NeedsBullet(b)) return;
    btRigidBody& rigid = *b.rigid;
    if (b.inWorld) {
        bool rebuild = false;
        for (ColliderProxy* child : b.children) {
            // A child's chain runs through the body's object, so its mark covers its pose relative to the body.
            std::uint64_t mark = child->collider->transform().changeMark();
            if (KeyStale(*child, mark != child->mark) || child->collider->object().layer != child->layer) {
                rebuild = true;
                break;
            }
            child->mark = mark;
        }
        if (rebuild) {
            RebuildBody(b);
            return;
        }
    }

    float mass = std::max(pb.mass, 1e-6f);
    bool kinematicChanged = pb.isKinematic != b.kinematic;
    if (kinematicChanged || mass != b.mass) {
        if (kinematicChanged && b.inWorld) world.removeRigidBody(&rigid);
        b.kinematic = pb.isKinematic;
        b.mass = mass;
        if (b.kinematic) {
            rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rigid.setMassProps(0, btVector3(0, 0, 0));
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
            rigid.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            btVector3 inertia(0, 0, 0);
            if (b.children.empty()) {
                float r2 = 0.25f;
                inertia = btVector3(0.4f * mass * r2, 0.4f * mass * r2, 0.4f * mass * r2);
            } else {
                b.usedShape->calculateLocalInertia(mass, inertia);
            }
            rigid.setMassProps(mass, inertia);
            rigid.forceActivationState(ACTIVE_TAG);
            rigid.activate(true);
            // It starts from rest: the speed Bullet gave the kinematic moves is not its own.
            if (kinematicChanged && !b.settingUp) {
                rigid.setLinearVelocity(btVector3(0, 0, 0));
                rigid.setAngularVelocity(btVector3(0, 0, 0));
                pb.velocity = pb.angularVelocity = b.lastVelocity = b.lastAngularVelocity = Vec3(0);
            }
        }
        rigid.updateInertiaTensor();
        rigid.setUserIndex2(b.kinematic ? NewVersion() : kPoseTracked);
        if (kinematicChanged && b.inWorld) world.addRigidBody(&rigid, 1, -1);
        b.useGravity = -1;
    }
    // A kinematic body without colliders joins Bullet once it is simulated or a joint may pull it.
    if (!b.settingUp && NeedsBullet(b) != b.inWorld) {
        if (b.inWorld) {
            RemoveBodyFromWorld(b);
        } else {
            // It joins where its object is now, at rest there.
            b.pos = pb.transform().position();
            b.rot = pb.transform().rotation();
            btTransform pose(ToBt(b.rot), ToBt(b.pos + b.rot * b.com));
            rigid.setWorldTransform(pose);
            rigid.setInterpolationWorldTransform(pose);
            Changed(rigid);
            world.addRigidBody(&rigid, 1, -1);
            b.inWorld = true;
            b.mark = 0;
        }
    }
    if (pb.drag != b.drag || pb.angularDrag != b.angularDrag) {
        b.drag = pb.drag;
        b.angularDrag = pb.angularDrag;
        rigid.setDamping(1 - std::exp(-std::max(0.0f, pb.drag)), 1 - std::exp(-std::max(0.0f, pb.angularDrag)));
    }
    int constraints = static_cast<int>(pb.constraints);
    if (constraints != b.constraints) {
        b.constraints = constraints;
        auto free = [&](Freeze axis) { return Has(pb.constraints, axis) ? 0.0f : 1.0f; };
        rigid.setLinearFactor(btVector3(free(Freeze::PositionX), free(Freeze::PositionY), free(Freeze::PositionZ)));
        rigid.setAngularFactor(btVector3(free(Freeze::RotationX), free(Freeze::RotationY), free(Freeze::RotationZ)));
        rigid.setLinearVelocity(rigid.getLinearVelocity() * rigid.getLinearFactor());
        rigid.setAngularVelocity(rigid.getAngularVelocity() * rigid.getAngularFactor());
        // The gyroscopic term would turn a body about an axis its factor holds still.
        int flags = rigid.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
        if ((constraints & static_cast<int>(Freeze::Rotation)) == 0) flags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
        rigid.setFlags(flags);
    }
    if (static_cast<int>(pb.useGravity) != b.useGravity) {
        b.useGravity = pb.useGravity;
        int flags = rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY;
        rigid.setFlags(flags);
        rigid.setGravity(pb.useGravity && !b.kinematic ? world.getGravity() : btVector3(0, 0, 0));
    }

    const Transform& t = pb.transform();
    // A body out of Bullet needs no pose; it gets one when it joins (mark 0).
    if (std::uint64_t mark = poses && b.inWorld ? t.changeMark() : 0; mark != 0 && mark != b.mark) {
        b.mark = mark;
        Vec3 pos = t.position();
        Quat rot = t.rotation();
        if (pos != b.pos || rot != b.rot) {
            btTransform pose(ToBt(rot), ToBt(pos + rot * b.com));
            rigid.setWorldTransform(pose);
            Changed(rigid);
            // A kinematic body keeps its previous pose as the interpolation pose, so Bullet gives it the
            // velocity of the move and it pushes what it meets; a dynamic one is put there.
            if (!b.kinematic) {
                rigid.setInterpolationWorldTransform(pose);
                rigid.activate(true);
            }
            if (b.inWorld) UpdateBox(rigid);
            b.pos = pos;
            b.rot = rot;
        }
    }
    if (!b.kinematic) {
        // Frozen axes keep no speed, whoever sets it.
        if (pb.velocity != b.lastVelocity) {
            pb.velocity *= FromBt(rigid.getLinearFactor());
            rigid.setLinearVelocity(ToBt(pb.velocity));
            b.lastVelocity = pb.velocity;
            rigid.activate(true);
        }
        if (pb.angularVelocity != b.lastAngularVelocity) {
            pb.angularVelocity *= FromBt(rigid.getAngularFactor());
            rigid.setAngularVelocity(ToBt(pb.angularVelocity));
            b.lastAngularVelocity = pb.angularVelocity;
            rigid.activate(true);
        }
        if (pb.force_ != Vec3(0) || pb.torque_ != Vec3(0) || pb.impulse_ != Vec3(0)) {
            rigid.activate(true);
            rigid.applyCentralForce(ToBt(pb.force_));
            rigid.applyTorque(ToBt(pb.torque_));
            rigid.applyCentralImpulse(ToBt(pb.impulse_));
        }
        if (pb.wakeRequested_) rigid.activate(true);
        if (pb.sleepRequested_) {
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
            rigid.setActivationState(ISLAND_SLEEPING);
            pb.velocity = pb.angularVelocity = b.lastVelocity = b.lastAngularVelocity = Vec3(0);
        }
    }
    pb.force_ = pb.torque_ = pb.impulse_ = Vec3(0);
    pb.sleepRequested_ = pb.wakeRequested_ = false;
}

void PhysicsWorldImpl::SyncOwnObject(ColliderProxy& p, bool poses) {
    if (!p.object) return;
    Collider& c = *p.collider;
    const std::uint64_t mark = c.transform().changeMark();
    const bool moved = mark != p.mark;
    bool detect = !p.mover || p.mover->detectCollisions;
    if (KeyStale(p, moved) || c.object().layer != p.layer) {
        // Re-adding also makes the broadphase filter its pairs again.
        BuildOwnObject(p);
        if (poses) p.mark = mark;
        return;
    }
    if (detect != p.inWorld) {
        if (detect) world.addCollisionObject(p.object.get(), 1, -1);
        else world.removeCollisionObject(p.object.get());
        p.inWorld = detect;
    }
    if (!poses || !moved) return;
    p.mark = mark;
    Vec3 pos;
    Quat rot;
    OwnPose(p, pos, rot);
    if (pos == p.pos && rot == p.rot) return;
    p.pos = pos;
    p.rot = rot;
    p.object->setWorldTransform(btTransform(ToBt(rot), ToBt(pos)));
    Changed(*p.object);
    if (p.inWorld) UpdateBox(*p.object);
}

void PhysicsWorldImpl::UpdateBox(btCollisionObject& o) {
    // In a step Bullet refreshes every awake object's box before it looks for pairs; queries between steps
    // need it now.
    if (inStep && o.isActive()) return;
    world.updateSingleAabb(&o);
}

void PhysicsWorldImpl::ApplyJoints(float) {
    for (SpringJoint* j : joints) {
        if (!j->isActiveAndEnabled()) continue;
        PhysicsBody* a = j->GetComponent<PhysicsBody>();
        if (!a || !a->proxy_ || !a->proxy_->inWorld) continue;
        PhysicsBody* b = nullptr;
        // A reference that is set but has no usable body skips the joint, while one that was never
        // set ties the spring to connectedAnchor as a fixed world point.
        if (j->connectedBody.isSet()) {
            b = j->connectedBody.get();
            if (!b || !b->proxy_ || !b->proxy_->inWorld) continue;
        }
        Vec3 pa = a->transform().TransformPoint(j->anchor);
        Vec3 pb = b ? b->transform().TransformPoint(j->connectedAnchor) : j->connectedAnchor;
        Vec3 d = pb - pa;
        float length = glm::length(d);
        // A negative rest length means not measured yet, so the first distance seen becomes the
        // length at rest. This comes before the short-length exit, which is there because a zero
        // distance has no direction.
        if (j->restLength_ < 0) j->restLength_ = length;
        if (length < 1e-6f) continue;
        Vec3 dir = d / length;
        btRigidBody& ra = *a->proxy_->rigid;
        btVector3 relA = ToBt(pa) - ra.getCenterOfMassPosition();
        Vec3 va = FromBt(ra.getVelocityInLocalPoint(relA));
        Vec3 vb(0);
        btVector3 relB(0, 0, 0);
        if (b) {
            btRigidBody& rb = *b->proxy_->rigid;
            relB = ToBt(pb) - rb.getCenterOfMassPosition();
            vb = FromBt(rb.getVelocityInLocalPoint(relB));
        }
        // Positive pull draws a towards the other end. Spring 50, rest length 2 and length 3 give
        // 50; the damper adds to it while the ends move apart and takes from it while they close
        // in.
        float pull = j->spring * (length - j->restLength_) + j->damper * glm::dot(vb - va, dir);
        Vec3 force = dir * pull;
        // A negligible force is skipped so that a spring at rest does not keep its bodies awake.
        if (glm::dot(force, force) < 1e-12f) continue;
        if (!a->isKinematic) {
            ra.activate(true);
            ra.applyForce(ToBt(force), relA);
        }
        if (b && !b->isKinematic) {
            btRigidBody& rb = *b->proxy_->rigid;
            rb.activate(true);
            rb.applyForce(ToBt(-force), relB);
        }
    }
}

void PhysicsWorldImpl::WriteBack() {
    for (auto& bp : bodies) {
        BodyProxy& b = *bp;
        if (b.kinematic || !b.inWorld) continue;
        btRigidBody& rigid = *b.rigid;
        PhysicsBody& pb = *b.body;
        if (!rigid.isActive()) {
            if (b.lastVelocity != Vec3(0) || b.lastAngularVelocity != Vec3(0)) {
                pb.velocity = b.lastVelocity = FromBt(rigid.getLinearVelocity());
                pb.angularVelocity = b.lastAngularVelocity = FromBt(rigid.getAngularVelocity());
            }
            continue;
        }
        const btTransform& pose = rigid.getWorldTransform();
        Quat rot = glm::normalize(FromBt(pose.getRotation()));
        Vec3 pos = FromBt(pose.getOrigin()) - rot * b.com;
        Transform& t = pb.transform();
        t.SetRotation(rot);
        t.SetPosition(pos);
        // Under a parent the stored local pose rounds; what the object reads back is what counts next step.
        if (t.parent()) {
            b.pos = t.position();
            b.rot = t.rotation();
        } else {
            b.pos = pos;
            b.rot = rot;
        }
        // Bullet has this pose already: only a later change by the game needs to reach it.
        b.mark = t.changeMark();
        pb.velocity = b.lastVelocity = FromBt(rigid.getLinearVelocity());
        pb.angularVelocity = b.lastAngularVelocity = FromBt(rigid.getAngularVelocity());
    }
}

// --- The broadphase filter ---------------------------------------------------------

namespace {

// What the filter needs to know of one end of a pair, in the same form for whole bodies and single
// collider objects.
struct Side {
    const void* owner = nullptr;
    std::uint32_t bits = 0;
    bool trigger = false;
    bool staticSolid = false;
    bool mover = false;
    bool dynamic = false;
};

Side SideOf(const btCollisionObject* o) {
    Side s;
    // The user index tells which proxy type the user pointer holds, so BuildOwnObject and
    // RebuildBody must set the two to match.
    if (o->getUserIndex() == kUserBody) {
        const auto* b = static_cast<const BodyProxy*>(o->getUserPointer());
        s.owner = b;
        // One Bullet object stands for all of the body's children, so it carries all their layers,
        // and the pair passes if any one of them may collide.
        s.bits = b->layerBits;
        s.dynamic = !b->kinematic;
        return s;
    }
    const auto* p = static_cast<const ColliderProxy*>(o->getUserPointer());
    s.owner = p->owner;
    s.bits = LayerMask::Of(p->layer).bits;
    s.trigger = p->kind == ProxyKind::Trigger;
    s.staticSolid = p->kind == ProxyKind::Static;
    s.mover = p->kind == ProxyKind::Mover;
    return s;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    Side a = SideOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    Side b = SideOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (a.owner && a.owner == b.owner) return false;
    if (!world_.Collide(a.bits, b.bits)) return false;
    // Triggers are let through before the static test, so they also pair with static solids. Two
    // static solids never pair, as neither can move into the other by simulation.
    if (a.trigger || b.trigger) return true;
    if (a.staticSolid && b.staticSolid) return false;
    // A mover finds its solid contacts with its own probe; Bullet only needs to push dynamic bodies off it.
    if (a.mover || b.mover) return a.dynamic || b.dynamic;
    return true;
}

}  // namespace islet
