// Trigger and collision bookkeeping.
//
// After each step the world lists the collider pairs that touch: a pair
// touches when one of Bullet's contact manifolds between them holds a point
// at distance 0 or less (a manifold alone only means the boxes overlap; once
// touching, a pair holds until its points are 1 cm apart, so a sliding
// contact does not flicker; two touching boxes that nothing simulates, such
// as a kinematic part sunk into a static floor, hold without a new test while
// their cores still cross, since Bullet could only find them touching),
// when a trigger volume's shape overlaps the other
// (tested by the world itself on the broadphase's pairs: no contact points
// are needed, and deep overlaps would cost Bullet a penetration search; a
// pair whose two objects kept their poses and shapes since the last step
// keeps its last answer untested, as most pairs of an island do), or,
// for a character mover, when its probe (the capsule grown by its skin)
// touches a solid collider or one of its moves since the last step ran into
// it. Compound bodies keep one manifold per child shape, and trigger tests
// visit each child, so pairs are per collider, not per object.
//
// The list is sorted by pair key (the two colliders' joining order) and
// compared with the last step's: new pairs enter or begin, pairs in both stay
// (triggers only: there is no collision stay), pairs that are gone leave or
// end. The events are buffered and dispatched after the step, in key order,
// and each is checked again just before it is called, because a handler may
// remove, disable or add anything.
//
// A collider that leaves the world (disabled, switched off, removed) ends its
// pairs at once, while both sides still exist: reported pairs leave, pending
// leaves of this step go out now, and pending enters it never had are dropped.

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <initializer_list>

#include "engine/core/scene.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/world_impl.h"

namespace islet {

namespace {

std::uint64_t PairKey(const ColliderProxy& a, const ColliderProxy& b) {
    std::uint32_t lo = std::min(a.id, b.id);
    std::uint32_t hi = std::max(a.id, b.id);
    return (static_cast<std::uint64_t>(lo) << 32) | hi;
}

// A pair with a the earlier collider; normal is given from b toward a.
ContactPair MakePair(ColliderProxy* x, ColliderProxy* y, const Vec3& point, const Vec3& normalFromYToX, bool trigger) {
    ContactPair pair;
    pair.key = PairKey(*x, *y);
    pair.trigger = trigger;
    pair.point = point;
    if (x->id < y->id) {
        pair.a = x;
        pair.b = y;
        pair.normal = normalFromYToX;
    } else {
        pair.a = y;
        pair.b = x;
        pair.normal = -normalFromYToX;
    }
    return pair;
}

bool ByKey(const ContactPair& x, const ContactPair& y) { return x.key < y.key; }

// How far apart a touching pair may drift before it ends, metres.
constexpr float kKeepTouching = 0.01f;

bool WasTouching(const std::vector<ContactPair>& contacts, std::uint64_t key) {
    auto it = std::lower_bound(contacts.begin(), contacts.end(), key,
                               [](const ContactPair& pair, std::uint64_t k) { return pair.key < k; });
    return it != contacts.end() && it->key == key;
}

}  // namespace

ColliderProxy* PhysicsWorldImpl::ColliderOf(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() == kUserCollider) return static_cast<ColliderProxy*>(object->getUserPointer());
    if (object->getUserIndex() != kUserBody) return nullptr;
    const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
    if (body->children.empty()) return nullptr;
    if (!body->usedShape || !body->usedShape->isCompound()) return body->children[0];
    if (childIndex < 0 || childIndex >= static_cast<int>(body->children.size())) return nullptr;
    return body->children[static_cast<std::size_t>(childIndex)];
}

namespace {

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    auto isTrigger = [](const btCollisionObject* o) {
        return o->getUserIndex() == kUserCollider && static_cast<const ColliderProxy*>(o->getUserPointer())->kind == ProxyKind::Trigger;
    };
    PhysicsWorldImpl& world = static_cast<Dispatcher&>(dispatcher).world;
    if (isTrigger(a) || isTrigger(b)) {
        world.TestTriggerPair(pair);
        return;
    }
    // With nothing simulated in the pair, its manifold only changes when one side moves.
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) {
        const bool same = world.RecordPairTest(pair);
        // A pair held at its last test has an empty manifold: only a new test would find its contacts.
        const bool wasHeld = world.pairTests.back().held;
        if ((same && !wasHeld) || world.HoldDeepBoxContact(pair)) return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// The solid shapes of a Bullet object with their world poses and colliders.
template <class F>
void ForEachShape(const PhysicsWorldImpl& world, const btCollisionObject* o, F&& visit) {
    const btCollisionShape* shape = o->getCollisionShape();
    if (!shape->isCompound()) {
        if (ColliderProxy* p = world.ColliderOf(o, 0); p && shape->isConvex())
            visit(static_cast<const btConvexShape*>(shape), o->getWorldTransform(), p);
        return;
    }
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        ColliderProxy* p = world.ColliderOf(o, i);
        const btCollisionShape* child = compound->getChildShape(i);
        if (p && child->isConvex())
            visit(static_cast<const btConvexShape*>(child), o->getWorldTransform() * compound->getChildTransform(i), p);
    }
}

// A sphere's core is its centre and its margin its radius; a box's core is the box shrunk by its margin. Spheres
// against spheres or boxes, most of what meets a trigger volume, have a closed form for what GJK finds.
bool SphereTouchesBox(const btConvexShape* sphere, const btTransform& ts, const btBoxShape* box,
                      const btTransform& tb) {
    const btVector3 c = tb.invXform(ts.getOrigin());
    const btVector3& h = box->getHalfExtentsWithoutMargin();
    const btVector3 nearest(btMax(-h.x(), btMin(c.x(), h.x())), btMax(-h.y(), btMin(c.y(), h.y())),
                            btMax(-h.z(), btMin(c.z(), h.z())));
    const btScalar reach = sphere->getMargin() + box->getMargin();
    return (c - nearest).length2() <= reach * reach;
}

// Whether two boxes of these half extents are parted along one of the fifteen axes that can part them
// (d: from a's centre to b's). The small slack makes turned boxes with nearly parallel edges count as meeting.
bool BoxesApart(const btVector3& ha, const btMatrix3x3& ra, const btVector3& hb, const btMatrix3x3& rb,
                const btVector3& d) {
    const btMatrix3x3 r = ra.transposeTimes(rb);
    const btVector3 t = d * ra;
    btScalar abs[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) abs[i][j] = btFabs(r[i][j]) + btScalar(1e-6);
    for (int i = 0; i < 3; ++i)
        if (btFabs(t[i]) > ha[i] + hb[0] * abs[i][0] + hb[1] * abs[i][1] + hb[2] * abs[i][2]) return true;
    for (int j = 0; j < 3; ++j) {
        const btScalar reachA = ha[0] * abs[0][j] + ha[1] * abs[1][j] + ha[2] * abs[2][j];
        if (btFabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > reachA + hb[j]) return true;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar reachA = ha[i1] * abs[i2][j] + ha[i2] * abs[i1][j];
            const btScalar reachB = hb[j1] * abs[i][j2] + hb[j2] * abs[i][j1];
            if (btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > reachA + reachB) return true;
        }
    }
    return false;
}

}  // namespace

bool ShapesTouch(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    const int kindA = a->getShapeType();
    const int kindB = b->getShapeType();
    if (kindA == SPHERE_SHAPE_PROXYTYPE && kindB == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar reach = a->getMargin() + b->getMargin();
        return (ta.getOrigin() - tb.getOrigin()).length2() <= reach * reach;
    }
    if (kindA == SPHERE_SHAPE_PROXYTYPE && kindB == BOX_SHAPE_PROXYTYPE)
        return SphereTouchesBox(a, ta, static_cast<const btBoxShape*>(b), tb);
    if (kindA == BOX_SHAPE_PROXYTYPE && kindB == SPHERE_SHAPE_PROXYTYPE)
        return SphereTouchesBox(b, tb, static_cast<const btBoxShape*>(a), ta);
    if (kindA == BOX_SHAPE_PROXYTYPE && kindB == BOX_SHAPE_PROXYTYPE) {
        // Two boxes whose cores cross meet; two that are apart with their margins as sharp corners do not. Only
        // in between, within a margin of touching, does GJK measure: it can call crossing boxes apart.
        const auto* boxA = static_cast<const btBoxShape*>(a);
        const auto* boxB = static_cast<const btBoxShape*>(b);
        const btVector3 d = tb.getOrigin() - ta.getOrigin();
        if (BoxesApart(boxA->getHalfExtentsWithMargin(), ta.getBasis(), boxB->getHalfExtentsWithMargin(), tb.getBasis(),
                       d))
            return false;
        if (!BoxesApart(boxA->getHalfExtentsWithoutMargin(), ta.getBasis(), boxB->getHalfExtentsWithoutMargin(),
                        tb.getBasis(), d))
            return true;
    }
    btGjkEpaSolver2::sResults result;
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, guess, result)) return true;
    return result.distance <= a->getMargin() + b->getMargin();
}

Dispatcher::Dispatcher(btCollisionConfiguration* config, PhysicsWorldImpl& w) : btCollisionDispatcher(config), world(w) {
    setNearCallback(NearCallback);
    boxSphere.m_swapped = true;
    registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
}

void PhysicsWorldImpl::BeginPairTests() {
    lastPairTests.swap(pairTests);
    lastPairPoses.swap(pairPoses);
    lastTriggerFound.swap(triggerFound);
    pairTests.clear();
    pairPoses.clear();
    triggerFound.clear();
    heldFound.clear();
}

bool PhysicsWorldImpl::RecordPairTest(btBroadphasePair& broadphasePair) {
    const auto* a = static_cast<const btCollisionObject*>(broadphasePair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(broadphasePair.m_pProxy1->m_clientObject);
    // A new broadphase pair starts at 0; the test it points at must be of the same objects as they are now.
    const auto last = reinterpret_cast<std::uintptr_t>(broadphasePair.m_internalInfo1);
    const PairTest* before = last > 0 && last <= lastPairTests.size() ? &lastPairTests[last - 1] : nullptr;
    PairTest& test = pairTests.emplace_back();
    broadphasePair.m_internalInfo1 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(pairTests.size()));
    test.a = a;
    test.b = b;
    test.versionA = a->getUserIndex2();
    test.versionB = b->getUserIndex2();
    test.first = static_cast<std::uint32_t>(triggerFound.size());
    test.count = 0;
    const bool tracked = test.versionA == kPoseTracked || test.versionB == kPoseTracked;
    test.poses = static_cast<std::uint32_t>(pairPoses.size());
    if (tracked) {
        pairPoses.push_back(a->getWorldTransform());
        pairPoses.push_back(b->getWorldTransform());
    }
    bool same = reuseRestingPairs && before && before->a == a && before->b == b && before->versionA == test.versionA &&
                before->versionB == test.versionB;
    if (same && tracked)
        same = lastPairPoses[before->poses] == pairPoses[test.poses] &&
               lastPairPoses[before->poses + 1] == pairPoses[test.poses + 1];
    if (!same) return false;
    test.held = before->held;
    for (std::uint32_t k = 0; k < before->count; ++k) triggerFound.push_back(lastTriggerFound[before->first + k]);
    test.count = before->count;
    return true;
}

bool PhysicsWorldImpl::HoldDeepBoxContact(btBroadphasePair& broadphasePair) {
    PairTest& test = pairTests.back();
    test.held = false;
    if (!reuseRestingPairs) return false;
    const btCollisionObject* a = test.a;
    const btCollisionObject* b = test.b;
    if (a->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
        b->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE)
        return false;
    ColliderProxy* pa = ColliderOf(a, 0);
    ColliderProxy* pb = ColliderOf(b, 0);
    if (!pa || !pb || pa == pb || !pa->collider || !pb->collider || !Pairable(*pa, *pb)) return false;
    if (pa->kind == ProxyKind::Mover || pb->kind == ProxyKind::Mover || (!pa->body && !pb->body)) return false;
    // Bullet meets boxes with their margins; boxes whose cores cross overlap by more than that.
    const auto* boxA = static_cast<const btBoxShape*>(a->getCollisionShape());
    const auto* boxB = static_cast<const btBoxShape*>(b->getCollisionShape());
    const btTransform& ta = a->getWorldTransform();
    const btTransform& tb = b->getWorldTransform();
    if (BoxesApart(boxA->getHalfExtentsWithoutMargin(), ta.getBasis(), boxB->getHalfExtentsWithoutMargin(),
                   tb.getBasis(), tb.getOrigin() - ta.getOrigin()))
        return false;
    const std::uint64_t key = PairKey(*pa, *pb);
    auto touching = std::lower_bound(contacts.begin(), contacts.end(), key,
                                     [](const ContactPair& pair, std::uint64_t k) { return pair.key < k; });
    if (touching == contacts.end() || touching->key != key) return false;
    test.held = true;
    heldFound.push_back(*touching);
    // Once the pair is tested again, it starts from what it touches then, not from points of long ago.
    if (broadphasePair.m_algorithm) {
        heldManifolds.resize(0);
        broadphasePair.m_algorithm->getAllContactManifolds(heldManifolds);
        for (int i = 0; i < heldManifolds.size(); ++i) heldManifolds[i]->clearManifold();
    }
    return true;
}

void PhysicsWorldImpl::TestTriggerPair(btBroadphasePair& broadphasePair) {
    if (RecordPairTest(broadphasePair)) return;
    const auto* a = static_cast<const btCollisionObject*>(broadphasePair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(broadphasePair.m_pProxy1->m_clientObject);
    TestTriggerShapes(a, b);
    PairTest& test = pairTests.back();
    test.count = static_cast<std::uint32_t>(triggerFound.size()) - test.first;
}

void PhysicsWorldImpl::TestTriggerShapes(const btCollisionObject* a, const btCollisionObject* b) {
    ForEachShape(*this, a, [&](const btConvexShape* sa, const btTransform& ta, ColliderProxy* pa) {
        ForEachShape(*this, b, [&](const btConvexShape* sb, const btTransform& tb, ColliderProxy* pb) {
            if (pa == pb || !Pairable(*pa, *pb) || !ShapesTouch(sa, ta, sb, tb)) return;
            // Trigger handlers get no contact point; the midpoint serves diagnostics.
            Vec3 point = (FromBt(ta.getOrigin()) + FromBt(tb.getOrigin())) * 0.5f;
            triggerFound.push_back(MakePair(pa, pb, point, Vec3(0), true));
        });
    });
}

void PhysicsWorldImpl::CollectContacts() {
    solidFound.swap(heldFound);
    heldFound.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int deepest = -1;
        float depth = kKeepTouching;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            float d = m->getContactPoint(k).getDistance();
            if (d <= depth) {
                depth = d;
                deepest = k;
            }
        }
        if (deepest < 0) continue;
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        ColliderProxy* c0 = ColliderOf(m->getBody0(), pt.m_index0);
        ColliderProxy* c1 = ColliderOf(m->getBody1(), pt.m_index1);
        if (!c0 || !c1 || c0 == c1 || !Pairable(*c0, *c1)) continue;
        // A sliding contact hovers about zero distance; once touching, it holds until it is clearly apart.
        if (depth > 0 && !WasTouching(contacts, PairKey(*c0, *c1))) continue;
        bool trigger = c0->kind == ProxyKind::Trigger || c1->kind == ProxyKind::Trigger;
        if (!trigger) {
            if (c0->kind == ProxyKind::Mover || c1->kind == ProxyKind::Mover) continue;
            if (!c0->body && !c1->body) continue;
        }
        // Bullet's normal points from body 1 toward body 0.
        solidFound.push_back(MakePair(c0, c1, FromBt(pt.getPositionWorldOnB()), FromBt(pt.m_normalWorldOnB), trigger));
    }
    for (ColliderProxy* mover : movers) CollectMoverContacts(*mover);
    // Pairs come in the broadphase's order, trigger pairs first; equal keys keep the order they were found in.
    // At rest the keys come as they came at the last step, and so does their order.
    const std::size_t triggers = triggerFound.size();
    auto at = [&](std::size_t k) -> const ContactPair& {
        return k < triggers ? triggerFound[k] : solidFound[k - triggers];
    };
    const std::size_t total = triggers + solidFound.size();
    foundOrder.Update(total, [&](std::size_t k) { return at(k).key; });
    found.clear();
    for (const auto& [key, place] : foundOrder.order()) found.push_back(at(place));
}

namespace {

class ProbeCallback : public btCollisionWorld::ContactResultCallback {
public:
    ProbeCallback(PhysicsWorldImpl& world, ColliderProxy& mover) : world_(world), mover_(mover) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != mover_.object.get() && o != mover_.probe.get();
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        bool probeFirst = w0->getCollisionObject() == mover_.probe.get();
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        ColliderProxy* proxy = world_.ColliderOf(other->getCollisionObject(), probeFirst ? index1 : index0);
        if (!proxy || proxy == &mover_ || proxy->kind == ProxyKind::Trigger || !world_.Pairable(mover_, *proxy)) return 0;
        // Bullet's normal points from the second object toward the first.
        Vec3 normal = FromBt(cp.m_normalWorldOnB);
        if (!probeFirst) normal = -normal;
        world_.solidFound.push_back(MakePair(&mover_, proxy, FromBt(cp.getPositionWorldOnB()), normal, false));
        return 0;
    }

private:
    PhysicsWorldImpl& world_;
    ColliderProxy& mover_;
};

}  // namespace

namespace {

// Lists what a probe's box meets, as contactTest visits it.
class ProbeCandidates : public btBroadphaseAabbCallback {
public:
    ProbeCandidates(const ColliderProxy& mover, std::vector<ColliderProxy::ProbeMet>& out) : mover_(mover), out_(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == mover_.object.get() || o == mover_.probe.get()) return true;
        ColliderProxy::ProbeMet& met = out_.emplace_back();
        met.object = o;
        met.version = o->getUserIndex2();
        met.build = o->getUserIndex3();
        if (met.version == kPoseTracked) met.pose = o->getWorldTransform();
        return true;
    }

private:
    const ColliderProxy& mover_;
    std::vector<ColliderProxy::ProbeMet>& out_;
};

}  // namespace

bool PhysicsWorldImpl::ProbeUnchanged(ColliderProxy& mover) {
    mover.probeMetNow.clear();
    btVector3 low, high;
    mover.probe->getCollisionShape()->getAabb(mover.probe->getWorldTransform(), low, high);
    ProbeCandidates candidates(mover, mover.probeMetNow);
    broadphase.aabbTest(low, high, candidates);
    if (!reuseRestingPairs || !mover.probeKnown || !(mover.probePose == mover.probe->getWorldTransform())) return false;
    if (mover.probeMetNow.size() != mover.probeMet.size()) return false;
    for (std::size_t k = 0; k < mover.probeMetNow.size(); ++k) {
        const ColliderProxy::ProbeMet& now = mover.probeMetNow[k];
        const ColliderProxy::ProbeMet& then = mover.probeMet[k];
        if (now.object != then.object || now.version != then.version || now.build != then.build) return false;
        if (now.version == kPoseTracked && !(now.pose == then.pose)) return false;
    }
    return true;
}

void PhysicsWorldImpl::CollectMoverContacts(ColliderProxy& mover) {
    if (!mover.mover || !mover.mover->detectCollisions || !mover.probe) {
        mover.moveContacts.clear();
        return;
    }
    mover.probe->setWorldTransform(mover.object->getWorldTransform());
    if (!ProbeUnchanged(mover)) {
        const std::size_t start = solidFound.size();
        ProbeCallback callback(*this, mover);
        world.contactTest(mover.probe.get(), callback);
        mover.probeFound.assign(solidFound.begin() + static_cast<long>(start), solidFound.end());
        mover.probeMet.swap(mover.probeMetNow);
        mover.probePose = mover.probe->getWorldTransform();
        mover.probeKnown = true;
    } else {
        solidFound.insert(solidFound.end(), mover.probeFound.begin(), mover.probeFound.end());
    }
    for (const ColliderProxy::MoveContact& mc : mover.moveContacts)
        if (mc.other->collider && mc.other->kind != ProxyKind::Trigger)
            solidFound.push_back(MakePair(&mover, mc.other, mc.point, mc.normal, false));
    mover.moveContacts.clear();
}

namespace {

// Whether a stay of this pair would reach a component: Dispatch calls those of both colliders' objects and bodies.
bool HearsStay(const ContactPair& pair) {
    for (const ColliderProxy* p : {pair.a, pair.b}) {
        if (!p->collider) return false;
        if (p->collider->object().componentHooks() & kHookTriggerStay) return true;
        if (p->body && (p->body->body->object().componentHooks() & kHookTriggerStay)) return true;
    }
    return false;
}

}  // namespace

void PhysicsWorldImpl::DiffAndDispatch() {
    events.clear();
    std::size_t i = 0, j = 0;
    auto event = [](EventKind kind, const ContactPair& pair, std::size_t at) {
        return PendingEvent{pair.key, pair.a, pair.b, static_cast<std::uint32_t>(at), kind, false};
    };
    while (i < contacts.size() || j < found.size()) {
        if (j == found.size() || (i < contacts.size() && contacts[i].key < found[j].key)) {
            events.push_back(event(EventKind::Leave, contacts[i], i));
            ++i;
        } else if (i == contacts.size() || found[j].key < contacts[i].key) {
            found[j].reported = false;
            events.push_back(event(EventKind::Enter, found[j], j));
            ++j;
        } else {
            found[j].reported = contacts[i].reported;
            if (found[j].trigger) events.push_back(event(EventKind::Stay, found[j], j));
            ++i;
            ++j;
        }
    }
    previous.swap(contacts);
    contacts.swap(found);

    const std::uint32_t edits = contactEdits;
    for (eventCursor = 0; eventCursor < events.size();) {
        const PendingEvent& event = events[eventCursor++];
        if (event.consumed) continue;
        if (event.kind == EventKind::Leave) {
            ContactPair pair = previous[event.at];
            Dispatch(EventKind::Leave, pair);
            continue;
        }
        // Handlers may have ended pairs since the list was made; then the pair is looked up again.
        ContactPair* it = nullptr;
        if (edits == contactEdits) {
            it = &contacts[event.at];
        } else {
            auto found = std::lower_bound(contacts.begin(), contacts.end(), event.key,
                                          [](const ContactPair& pair, std::uint64_t key) { return pair.key < key; });
            if (found == contacts.end() || found->key != event.key) continue;
            it = &*found;
        }
        if (event.kind == EventKind::Enter) it->reported = true;
        // Most stays are of volumes nobody listens to (the island's tiles reaching onto each other).
        if (event.kind == EventKind::Stay && !HearsStay(*it)) continue;
        EventKind kind = event.kind;
        ContactPair pair = *it;
        Dispatch(kind, pair);
    }
    events.clear();
    eventCursor = 0;
}

void PhysicsWorldImpl::EndPairsOf(ColliderProxy& p) {
    std::vector<ContactPair> leaving;
    for (std::size_t i = eventCursor; i < events.size(); ++i) {
        PendingEvent& e = events[i];
        if (e.consumed || (e.a != &p && e.b != &p)) continue;
        e.consumed = true;
        if (e.kind == EventKind::Leave) leaving.push_back(previous[e.at]);
    }
    ++contactEdits;
    auto gone = std::remove_if(contacts.begin(), contacts.end(), [&](const ContactPair& pair) {
        if (pair.a != &p && pair.b != &p) return false;
        if (pair.reported) leaving.push_back(pair);
        return true;
    });
    contacts.erase(gone, contacts.end());
    if (leaving.empty()) return;
    std::sort(leaving.begin(), leaving.end(), ByKey);
    for (const ContactPair& pair : leaving) Dispatch(EventKind::Leave, pair);
    if (dispatchDepth == 0 && !inStep) retired.clear();
}

void PhysicsWorldImpl::DropContacts() {
    ++contactEdits;
    contacts.clear();
    for (PendingEvent& e : events) e.consumed = true;
    for (ColliderProxy* m : movers) m->moveContacts.clear();
}

void PhysicsWorldImpl::Dispatch(EventKind kind, const ContactPair& pair) {
    ++dispatchDepth;
    for (int side = 0; side < 2; ++side) {
        ColliderProxy& self = side == 0 ? *pair.a : *pair.b;
        ColliderProxy& other = side == 0 ? *pair.b : *pair.a;
        if (!self.collider || !other.collider) break;
        Vec3 normal = side == 0 ? pair.normal : -pair.normal;
        SceneObject& own = self.collider->object();
        DispatchTo(own, self, other, kind, pair.trigger, pair.point, normal);
        // The body's object hears about its colliders on child objects too.
        if (self.collider && self.body && &self.body->body->object() != &own)
            DispatchTo(self.body->body->object(), self, other, kind, pair.trigger, pair.point, normal);
    }
    --dispatchDepth;
}

namespace {

// The hook a component must override to hear this event.
std::uint32_t HookFor(EventKind kind, bool trigger) {
    switch (kind) {
        case EventKind::Enter: return trigger ? kHookTriggerEnter : kHookCollisionBegin;
        case EventKind::Stay: return trigger ? kHookTriggerStay : 0u;  // solid pairs report no stay
        case EventKind::Leave: return trigger ? kHookTriggerLeave : kHookCollisionEnd;
    }
    return 0;
}

}  // namespace

void PhysicsWorldImpl::DispatchTo(SceneObject& receiver, const ColliderProxy&, const ColliderProxy& other, EventKind kind,
                                  bool trigger, const Vec3& point, const Vec3& normal) {
    const std::uint32_t hook = HookFor(kind, trigger);
    if ((receiver.componentHooks() & hook) == 0) return;
    // Only components that override the event's hook are called: the others would do nothing.
    const std::size_t start = receivers.size();
    for (const auto& c : receiver.components())
        if (c->HookMask() & hook) receivers.emplace_back(c.get());
    const std::size_t end = receivers.size();
    for (std::size_t i = start; i < end; ++i) {
        Component* c = receivers[i].get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (!other.collider) break;
        const Collider& o = *other.collider;
        if (trigger) {
            switch (kind) {
                case EventKind::Enter: scene.Guard(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(o); }); break;
                case EventKind::Stay: scene.Guard(*c, "OnTriggerStay", [&] { c->OnTriggerStay(o); }); break;
                case EventKind::Leave: scene.Guard(*c, "OnTriggerLeave", [&] { c->OnTriggerLeave(o); }); break;
            }
        } else {
            Collision collision(o, point, normal);
            if (kind == EventKind::Enter) scene.Guard(*c, "OnCollisionBegin", [&] { c->OnCollisionBegin(collision); });
            else scene.Guard(*c, "OnCollisionEnd", [&] { c->OnCollisionEnd(collision); });
        }
    }
    receivers.resize(start);
}

}  // namespace islet
