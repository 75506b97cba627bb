/*
 * Mirrors the game's colliders and rigid bodies in a Bullet world, answers ray and sphere casts
 * against it, and turns Bullet's contact points into enter and exit events. A step runs in a fixed
 * order: transforms moved by code go into Bullet, Bullet simulates, the results go back to the
 * transforms, the contact list is compared with the last one, and the differences are delivered.
 * Casts bring Bullet up to date first, so they also see objects moved since the last step.
 * Collider ids index the entry table and tie contacts, casts and components together.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_entries.h"
#include "platform/physics/rigidbody.h"

namespace sky {

namespace {

// One layer per bit of a 32-bit mask. Layer numbers are masked with 31 wherever they are used, so
// 32 would act as layer 0.
constexpr int kLayerCount = 32;
// Points closer than this count as touching (Bullet keeps points a little farther apart).
constexpr float kContactOffset = 0.01f;
constexpr float kDefaultGravity = -9.81f;
// Floor for half extents and radii, so that a collider with a zero size still gives Bullet a shape
// with some volume.
constexpr float kSmallestExtent = 1e-4f;
// A squared length: offsets that differ by less than 1e-5 metres count as the same place.
constexpr float kOffsetTolerance2 = 1e-10f;

// glm's constructor takes a quaternion's w first and Bullet's takes it last, hence the reordering
// here and its reverse in writeBack.
btTransform placement(const glm::vec3& p, const glm::quat& q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), toBullet(p));
}

// Puts a in the high half and b in the low half, so sorting by key sorts by a, then by b:
// pairKey(2, 5) is 0x0000000200000005. Callers pass the smaller id first, which gives a pair one
// key whichever way round Bullet reports it.
std::uint64_t pairKey(int a, int b) {
    return (std::uint64_t(a) << 32) | std::uint32_t(b);
}

float largest(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

// Builds the shape at scale 1. The object's scale is applied afterwards through setLocalScaling,
// so a later change of scale needs no new shape.
std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            glm::vec3 half = glm::max(glm::abs(s.size) * 0.5f, glm::vec3(kSmallestExtent));
            auto box = std::make_unique<btBoxShape>(toBullet(half));
            // A thin box keeps its shape: the margin may not exceed its half thickness.
            float thinnest = std::min({half.x, half.y, half.z});
            if (thinnest < box->getMargin()) box->setMargin(thinnest * 0.5f);
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, kSmallestExtent));
        case ColliderShape::Kind::Capsule: {
            float r = std::max(s.radius, kSmallestExtent);
            // The collider's height includes both caps while Bullet wants the straight part
            // between them: height 2 and radius 0.5 give 1. A height below twice the radius gives
            // 0, which leaves a ball.
            float cylinder = std::max(0.0f, s.height - 2 * r);
            if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return nullptr;
}

// Spheres and capsules stay round: their radius follows the largest scale across them.
btVector3 shapeScaling(const ColliderShape& s, const glm::vec3& scale) {
    // Mirrored objects have negative scales, and a shape needs the size without the sign.
    glm::vec3 a = glm::abs(scale);
    switch (s.kind) {
        case ColliderShape::Kind::Sphere: {
            float m = std::max({a.x, a.y, a.z});
            return {m, m, m};
        }
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(s.direction, 0, 2);
            // The two axes across the capsule are found by wrapping round. For a capsule along y
            // with scale (2, 3, 4) they are z and x, so the radius grows by 4 and the length by 3,
            // giving (4, 3, 4).
            float across = largest(a[(axis + 1) % 3], a[(axis + 2) % 3]);
            glm::vec3 out(across);
            out[axis] = a[axis];
            return toBullet(out);
        }
        case ColliderShape::Kind::Box:
            break;
    }
    return toBullet(a);
}

// One touching pair of colliders, reduced to a single point however many Bullet found.
struct Contact {
    std::uint64_t key;
    int a, b;  // collider ids, a < b
    bool trigger;
    glm::vec3 point;
    glm::vec3 normal;  // toward a
};

// What a handler will need, copied at the moment of queueing. The colliders and bodies are held by
// handle and reference, not by pointer, because an earlier handler in the same pass may remove
// them before this event is delivered.
struct ContactEvent {
    bool enter;
    bool trigger;
    Handle a, b;  // the colliders
    ObjectRef bodyA, bodyB;
    glm::vec3 relativeVelocity;  // b's velocity minus a's
    glm::vec3 point;
    glm::vec3 normal;  // toward a
};

// Calls f on every enabled component of an object, re-checking the object each time: a
// handler may hide or remove things.
template <class F>
void sendTo(ObjectRef target, F&& f) {
    for (std::size_t i = 0;; ++i) {
        GameObject* o = target.get();
        if (!o || i >= o->componentCount()) return;
        Component* c = o->component(i);
        if (c->isActiveAndEnabled()) f(*c);
    }
}

// Tells the collider's own object first and then the object of the body it moves with. When both
// are the same object it is told once. The reference to the own object is taken up front, since
// the first round of handlers may remove the collider behind self.
template <class F>
void sendToSide(Collider& self, ObjectRef body, F&& f) {
    ObjectRef own(&self.gameObject());
    sendTo(own, f);
    if (body && body.get() != own.get()) sendTo(body, f);
}

// The downcast holds because the handles passed here come from colliders, stored by queue. Callers
// test the result for null before using it.
Collider* colliderAt(Handle h) {
    return static_cast<Collider*>(componentTable().get(h));
}

// Bullet's default pools hold 4,096 contact manifolds and as many pair algorithms, some 4 MB
// touched at once; a scene keeps a few dozen contacts going, and past a pool Bullet allocates.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

// The Bullet side of the world, which also acts as the broadphase's pair filter. The order of the
// members matters: the world keeps pointers to the config, dispatcher, broadphase and solver, so
// they are built before it and destroyed after it.
struct PhysicsWorld::Impl : btOverlapFilterCallback {
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btGhostPairCallback ghostPairs;

    // Entries are held by pointer so that they stay put when the table grows: Bullet's user
    // pointers, the watch list and the bodies' child lists all point straight at them.
    std::vector<std::unique_ptr<ColliderEntry>> colliders;  // by id; empty slots are free
    std::vector<int> freeIds;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    // The transforms the world copies, by the index each was given; `moved` lists those that
    // changed since the world last caught up with them.
    struct Watched {
        Transform* transform = nullptr;
        BodyEntry* body = nullptr;
        std::vector<ColliderEntry*> colliders;
    };
    // A slot's index is what its transform was given in watch(), so slots are emptied and reused
    // but not shifted.
    std::vector<Watched> watched;
    std::vector<int> freeWatched;
    std::vector<int> moved;
    std::vector<Contact> contacts;  // sorted by key
    // Filled afresh each step, then swapped with `contacts`, so both buffers keep their memory
    // from step to step.
    std::vector<Contact> found;
    std::vector<ContactEvent> events;
    // Set while flush runs, so that a handler which causes another flush does not start a second
    // pass inside the first.
    bool delivering = false;
    // The scene being torn down, whose colliders leave without exit events. It is compared by
    // address and not dereferenced.
    const Scene* endingScene = nullptr;
    // Bit b of layerMasks[a] says whether layers a and b collide. setLayersCollide writes both
    // directions, which keeps the table symmetric.
    std::uint32_t layerMasks[kLayerCount];

    Impl() {
        world.setGravity(btVector3(0, kDefaultGravity, 0));
        // Bullet then recomputes bounds in a step for awake objects alone. Scenery and triggers
        // are kept asleep, so code that moves one has to call updateSingleAabb itself.
        world.setForceUpdateAllAabbs(false);
        // A moving object's box in the broadphase reaches a quarter of its size further the way
        // it is going, so that traffic and vehicles are looked up again among the scenery every
        // few steps instead of at each one.
        broadphase.setVelocityPrediction(0.5f);
        // Without this callback Bullet does not fill the overlap lists of ghost objects, and
        // wakeOverlapping would find nobody to wake.
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        // Replaces Bullet's own group and mask test, so the filter values given when objects are
        // added do not decide which pairs form.
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(this);
        std::fill(std::begin(layerMasks), std::end(layerMasks), kAllLayers);
    }

    ~Impl() override {
        // The transforms hold the address of `moved`, so they are released first. Objects must
        // then leave the Bullet world before the entries that own them are destroyed.
        for (Watched& w : watched)
            if (w.transform) w.transform->watch(nullptr, -1);
        for (auto& e : colliders)
            if (e && e->object) world.removeCollisionObject(e->object.get());
        for (auto& b : bodies)
            world.removeRigidBody(b->body.get());
    }

    // The facts the pair filter needs about one object, whether it is a whole body or a collider
    // with an object of its own.
    struct Side {
        int layer;
        bool trigger;
        bool dynamic;
        const BodyEntry* body;
    };

    static Side sideOf(const btCollisionObject& o) {
        // The user index tells which entry type the user pointer has, so it must be read before
        // the cast. A body is reported as no trigger because triggers do not become children of
        // its shape; they keep their own object and just remember the body.
        if (o.getUserIndex() == kBodyEntry) {
            auto* b = static_cast<const BodyEntry*>(o.getUserPointer());
            return {b->rigidbody->gameObject().layer(), false, !b->rigidbody->isKinematic(), b};
        }
        auto* c = static_cast<const ColliderEntry*>(o.getUserPointer());
        return {c->collider->gameObject().layer(), c->collider->isTrigger(), false, c->body};
    }

    // If layer 3 ignores layer 5, bit 5 of layerMasks[3] is 0, and shifting right by 5 brings that
    // bit down to be tested.
    bool layersCollide(int a, int b) const { return (layerMasks[a & 31] >> (b & 31)) & 1u; }

    // Contacts need a body on one side; without a dynamic body one side must be a trigger.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Side a = sideOf(*static_cast<btCollisionObject*>(p0->m_clientObject));
        Side b = sideOf(*static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a.body && !b.body) return false;
        // Both sides have the same body here, as with a trigger carried by a vehicle and the
        // vehicle itself. Without this test the trigger would report its own body.
        if (a.body == b.body) return false;
        // Two kinematic bodies, or a kinematic body against solid scenery, cannot push each other,
        // so the pair is dropped unless one side is a trigger.
        if (!a.dynamic && !b.dynamic && !a.trigger && !b.trigger) return false;
        return layersCollide(a.layer, b.layer);
    }

    // Finds the collider behind a Bullet object. For a compound, Bullet reports the child's index,
    // which matches the order of `children`. A body that collides through its one child's shape
    // directly has no such index, so the sole child is taken. The result is -1 when the collider
    // can't be told, and callers must skip that.
    int colliderIdOf(const btCollisionObject* o, int childIndex) const {
        if (o->getUserIndex() == kColliderEntry)
            return static_cast<const ColliderEntry*>(o->getUserPointer())->id;
        auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
        if (childIndex >= 0 && std::size_t(childIndex) < b->children.size())
            return b->children[childIndex]->id;
        return b->children.size() == 1 ? b->children[0]->id : -1;
    }

    bool mayHitCollider(int id, std::uint32_t mask, bool triggers) const {
        const Collider& c = *colliders[id]->collider;
        if (c.isTrigger() && !triggers) return false;
        return (mask >> (c.gameObject().layer() & 31)) & 1u;
    }

    bool mayHitObject(const btCollisionObject& o, std::uint32_t mask, bool triggers) const {
        if (o.getUserIndex() == kBodyEntry) return true;  // its children are tested one by one
        return mayHitCollider(static_cast<const ColliderEntry*>(o.getUserPointer())->id, mask,
                              triggers);
    }

    // --- placement -------------------------------------------------------------------

    static btTransform colliderPlacement(const Collider& c) {
        // The centre goes through the full transform, scale included, while the placement itself
        // carries no scale: that is already in the shape.
        const Transform& t = c.transform();
        return placement(t.transformPoint(c.center()), t.rotation());
    }

    static btTransform bodyPlacement(const Rigidbody& rb) {
        const Transform& t = rb.transform();
        return placement(t.position(), t.rotation());
    }

    static btTransform childPlacement(const ColliderEntry& e, const BodyEntry& b) {
        const Transform& body = b.rigidbody->transform();
        // Undoes the body's position and rotation but not its scale, because the compound's
        // children are placed in metres. For a body at (10, 0, 0) turned 90 degrees about y, a
        // collider centred at (10, 0, -2) in the world gets the offset (2, 0, 0).
        glm::quat inverse = glm::inverse(body.rotation());
        const Transform& own = e.collider->transform();
        glm::vec3 offset = inverse * (own.transformPoint(e.collider->center()) - body.position());
        return placement(offset, inverse * own.rotation());
    }

    // --- colliders ------------------------------------------------------------------

    BodyEntry* bodyFor(const GameObject& object) const {
        // The nearest body up the hierarchy wins. A Rigidbody without an entry is not in the
        // world, so the search passes over it and goes on to the parents.
        for (const GameObject* o = &object; o; o = o->parent())
            if (Rigidbody* rb = o->getComponent<Rigidbody>(); rb && rb->physicsEntry())
                return rb->physicsEntry();
        return nullptr;
    }

    ColliderEntry& newEntry(Collider& c) {
        int id;
        // Freed ids are used again to keep the table short. That is sound because removeCollider
        // takes an id out of the contact list before freeing it.
        if (!freeIds.empty()) {
            id = freeIds.back();
            freeIds.pop_back();
        } else {
            id = int(colliders.size());
            colliders.emplace_back();
        }
        colliders[id] = std::make_unique<ColliderEntry>();
        ColliderEntry& e = *colliders[id];
        e.collider = &c;
        e.id = id;
        c.setPhysicsId(id);
        return e;
    }

    void addOwnObject(ColliderEntry& e) {
        const bool trigger = e.collider->isTrigger();
        if (trigger) {
            // A ghost object keeps a list of what overlaps it, which wakeOverlapping reads; the
            // flag keeps it from pushing anything.
            e.object = std::make_unique<btGhostObject>();
            e.object->setCollisionFlags(e.object->getCollisionFlags() |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
        } else {
            e.object = std::make_unique<btCollisionObject>();
            e.object->setCollisionFlags(e.object->getCollisionFlags() |
                                        btCollisionObject::CF_STATIC_OBJECT);
        }
        e.object->setCollisionShape(e.shape.get());
        e.object->setWorldTransform(colliderPlacement(*e.collider));
        e.object->setUserIndex(kColliderEntry);
        e.object->setUserPointer(&e);
        world.addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
        // Scenery and triggers sleep, so that a step never recomputes their bounds.
        e.object->forceActivationState(ISLAND_SLEEPING);
        // This comes after the object has joined the world, since its overlap list is empty until
        // then.
        if (trigger) wakeOverlapping(*e.object);
    }

    // A pair is only tested while one of its objects is awake: a trigger that appears or moves
    // wakes the bodies it overlaps, so that a sleeping body inside gets its enter or exit.
    static void wakeOverlapping(btCollisionObject& trigger) {
        // The cast relies on the object having been built while the collider was a trigger, since
        // addOwnObject makes a ghost in that case alone. Switching a collider between trigger and
        // solid therefore needs a new object.
        auto& ghost = static_cast<btGhostObject&>(trigger);
        for (int i = 0; i < ghost.getNumOverlappingObjects(); ++i)
            if (btCollisionObject* o = ghost.getOverlappingObject(i);
                o->getUserIndex() == kBodyEntry)
                o->activate();
    }

    // --- watching transforms ------------------------------------------------------------

    Watched& watchedFor(Transform& t) {
        // A negative index means that the transform is not watched yet. The returned reference is
        // good until the next call, which may grow the vector and move its slots.
        int i = t.watchIndex();
        if (i < 0) {
            if (freeWatched.empty()) {
                i = int(watched.size());
                watched.emplace_back();
            } else {
                i = freeWatched.back();
                freeWatched.pop_back();
            }
            watched[std::size_t(i)].transform = &t;
            t.watch(&moved, i);
        }
        return watched[std::size_t(i)];
    }

    // Forgets a transform once nothing of the world is left on it.
    void unwatchIfUnused(Transform& t) {
        const int i = t.watchIndex();
        Watched& w = watched[std::size_t(i)];
        if (w.body || !w.colliders.empty()) return;
        // The slot's index may still be waiting in `moved`; the empty pointer makes syncTransforms
        // pass over it.
        w.transform = nullptr;
        t.watch(nullptr, -1);
        freeWatched.push_back(i);
    }

    void unwatchCollider(ColliderEntry& e) {
        Transform& t = e.collider->transform();
        std::erase(watched[std::size_t(t.watchIndex())].colliders, &e);
        unwatchIfUnused(t);
    }

    void unwatchBody(Rigidbody& rb) {
        Transform& t = rb.transform();
        watched[std::size_t(t.watchIndex())].body = nullptr;
        unwatchIfUnused(t);
    }

    void removeOwnObject(ColliderEntry& e) {
        world.removeCollisionObject(e.object.get());
        e.object.reset();
    }

    void attachToBody(ColliderEntry& e, BodyEntry& b) {
        e.body = &b;
        // addChildShape appends, so the list's size before the push is the index Bullet will give
        // the child. The compound stores a plain pointer and the entry goes on owning the shape,
        // so a child must be detached before its entry is destroyed.
        e.childIndex = int(b.children.size());
        b.children.push_back(&e);
        b.shape->addChildShape(childPlacement(e, b), e.shape.get());
        refreshBodyShape(b);
    }

    // A body made of one collider centred on its origin collides through that shape itself,
    // which Bullet handles much faster than a compound of one.
    void refreshBodyShape(BodyEntry& b) {
        btCollisionShape* shape = b.shape.get();
        if (b.children.size() == 1) {
            // The limit is on the squared length, so the centre may be off by up to 1e-6 metres. A
            // rotation's w near 1 or -1 both mean no turn, hence the absolute value.
            const btTransform& local = b.shape->getChildTransform(0);
            if (local.getOrigin().length2() < 1e-12f &&
                std::abs(std::abs(local.getRotation().w()) - 1.0f) < 1e-6f)
                shape = b.children[0]->shape.get();
        }
        // Pairs already in the cache carry collision algorithms chosen for the old kind of shape.
        // Cleaning them makes Bullet choose again for the new one.
        if (b.body->getCollisionShape() != shape) {
            b.body->setCollisionShape(shape);
            if (btBroadphaseProxy* proxy = b.body->getBroadphaseHandle())
                broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        }
        // Done even when the shape object is the same one, since its children may have moved or
        // changed size and the inertia depends on them.
        updateMass(b);
    }

    // Bullet removes a child by moving the last one into its place; the list does the same.
    void detachFromBody(ColliderEntry& e) {
        BodyEntry& b = *e.body;
        // With children A, B, C, removing A leaves C, B in both lists, and C's index becomes 0.
        // When the removed child is the last one the swap does nothing, so its own index must be
        // cleared after the swap, not before.
        b.shape->removeChildShapeByIndex(e.childIndex);
        ColliderEntry* last = b.children.back();
        b.children[e.childIndex] = last;
        last->childIndex = e.childIndex;
        b.children.pop_back();
        e.childIndex = -1;
        e.body = nullptr;
        refreshBodyShape(b);
    }

    void updateMass(BodyEntry& b) {
        const Rigidbody& rb = *b.rigidbody;
        // Bullet reads a mass of 0 as immovable. That suits a kinematic body, but a dynamic one
        // with no mass set gets a tiny mass instead, so that it still moves.
        float mass = rb.isKinematic() ? 0.0f : std::max(rb.mass(), 1e-6f);
        btVector3 inertia(0, 0, 0);
        if (mass > 0 && !b.children.empty())
            b.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
        b.body->setMassProps(mass, inertia);
        b.body->updateInertiaTensor();
        // Before the body joins the world, and after it leaves, it has no broadphase handle and so
        // no bounds to update.
        if (b.body->getBroadphaseHandle()) world.updateSingleAabb(b.body.get());
    }

    void endContactsOf(int id, bool report) {
        auto involved = [id](const Contact& c) { return c.a == id || c.b == id; };
        // Exits are queued while the entry still exists, because queue looks up both colliders by
        // id. The contacts are then dropped whether reported or not, so that the next comparison
        // does not meet a freed id.
        if (report)
            for (const Contact& c : contacts)
                if (involved(c)) queue(false, c);
        std::erase_if(contacts, involved);
    }

    // --- bodies ---------------------------------------------------------------------

    // Settings that Bullet only takes while the body is out of the world.
    void addToWorld(BodyEntry& b) {
        const Rigidbody& rb = *b.rigidbody;
        btRigidBody& body = *b.body;
        int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (rb.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        // Must be set before the body is added: adding it gives it the world's gravity unless this
        // flag is there.
        body.setFlags(rb.useGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
        updateMass(b);
        // Bullet keeps the fraction (1 - damping) of the velocity per second, so this form makes
        // it decay as exp(-drag * t). A drag of 1 becomes a damping of about 0.63 and leaves about
        // 37% of the speed after a second. A negative drag counts as 0.
        body.setDamping(1.0f - std::exp(-std::max(rb.drag(), 0.0f)),
                        1.0f - std::exp(-std::max(rb.angularDrag(), 0.0f)));
        body.setAngularFactor(rb.freezeRotation() ? 0.0f : 1.0f);
        world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // The flag stops Bullet from giving new gravity but does not clear what the body had
        // before, which matters when refreshBody brings back a body whose gravity was just
        // switched off.
        if (!rb.useGravity()) body.setGravity(btVector3(0, 0, 0));
        // A kinematic body is kept awake for good, so its pairs with sleeping triggers go on being
        // tested even while it stands still.
        body.forceActivationState(rb.isKinematic() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body.activate(true);
    }

    // The colliders already in the world that belong to a body that just joined.
    void adoptColliders(GameObject& o, BodyEntry& b) {
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            auto* c = dynamic_cast<Collider*>(o.component(i));
            if (!c || c->physicsId() < 0) continue;
            ColliderEntry& e = *colliders[c->physicsId()];
            // A trigger keeps its own ghost object. Noting the body is enough for the pair filter
            // to ignore the two of them and for events to reach the body's object.
            if (c->isTrigger()) {
                e.body = &b;
                continue;
            }
            // The collider was static scenery until now. Its own object has to go, or the body
            // would collide with a copy of its own shape left in place.
            removeOwnObject(e);
            attachToBody(e, b);
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            GameObject& child = *o.child(i);
            Rigidbody* own = child.getComponent<Rigidbody>();
            // A child with its own body in the world keeps its colliders, and so does everything
            // below it. Otherwise the descent goes on, to match what bodyFor finds from the bottom
            // up.
            if (!own || !own->physicsEntry()) adoptColliders(child, b);
        }
    }

    // --- the step -------------------------------------------------------------------

    void syncCollider(ColliderEntry& e) {
        const Transform& t = e.collider->transform();
        // The transform's count tells whether anything changed since the last visit, so an entry
        // listed without a real change costs one comparison.
        if (t.changeCount() == e.seenChange) return;
        e.seenChange = t.changeCount();
        glm::vec3 scale = t.lossyScale();
        const bool rescaled = scale != e.seenScale;
        if (rescaled) {
            e.seenScale = scale;
            e.shape->setLocalScaling(shapeScaling(e.collider->shape(), scale));
        }
        if (e.object) {
            e.object->setWorldTransform(colliderPlacement(*e.collider));
            // The object sleeps, so the step would not refresh its bounds. For a trigger the new
            // bounds must be in place before wakeOverlapping reads the overlap list.
            world.updateSingleAabb(e.object.get());
            if (e.collider->isTrigger()) wakeOverlapping(*e.object);
            return;
        }
        // A collider on the body's own object sits where its centre and scale put it, however
        // the body moves.
        if (&e.collider->gameObject() == &e.body->rigidbody->gameObject() && !rescaled) return;
        // From here on the collider is a solid part of a body: a child object that may have moved
        // relative to it, or a part whose scale changed. In the test below, a quaternion and its
        // negative are the same rotation, hence the absolute value of the dot product.
        btTransform local = childPlacement(e, *e.body);
        const btTransform& now = e.body->shape->getChildTransform(e.childIndex);
        // The offset is worked out from world placements, so rounding alone must not count as
        // a move (the body's own motion raises the child's change count every step).
        bool moved = (local.getOrigin() - now.getOrigin()).length2() > kOffsetTolerance2 ||
                     std::abs(local.getRotation().dot(now.getRotation())) < 1.0f - 1e-7f;
        if (rescaled || moved) {
            e.body->shape->updateChildTransform(e.childIndex, local, true);
            refreshBodyShape(*e.body);
        }
    }

    // A body moved by code wakes; the step that follows recomputes the bounds of every awake
    // body, so only a cast before it needs them at once.
    void syncBody(BodyEntry& b, bool boundsNow) {
        const Transform& t = b.rigidbody->transform();
        // writeBack records the count after its own writes, so a difference here means that other
        // code moved the transform and not the last step.
        if (t.changeCount() == b.seenChange) return;
        b.seenChange = t.changeCount();
        btTransform where = bodyPlacement(*b.rigidbody);
        b.body->setWorldTransform(where);
        // Bullet derives a kinematic body's velocity from the distance between these two
        // transforms. Setting both makes the move a jump with no velocity.
        b.body->setInterpolationWorldTransform(where);
        b.body->activate();
        if (boundsNow) world.updateSingleAabb(b.body.get());
    }

    // Objects moved by code since the world last caught up carry their bodies and colliders
    // along; nothing else is visited.
    void syncTransforms(bool boundsNow) {
        // Bodies go first and colliders second: a changed collider may refresh its body's bounds,
        // and these are worked out from the body's place in Bullet, which must be the new one by
        // then.
        for (int i : moved) {
            Watched& w = watched[std::size_t(i)];
            // The transform was released after it was listed. Its collider list is empty too, so
            // the second loop needs no such test.
            if (!w.transform) continue;
            w.transform->caughtUp();
            if (w.body) syncBody(*w.body, boundsNow);
        }
        for (int i : moved)
            for (ColliderEntry* e : watched[std::size_t(i)].colliders)
                syncCollider(*e);
        moved.clear();
    }

    void writeBack() {
        for (auto& b : bodies) {
            Rigidbody& rb = *b->rigidbody;
            // A kinematic body takes its place from the transform, so there is nothing to copy
            // back, and a sleeping body has not moved.
            if (rb.isKinematic() || !b->body->isActive()) continue;
            const btTransform& where = b->body->getWorldTransform();
            btQuaternion q = where.getRotation();
            Transform& t = rb.transform();
            t.setPosition(toGlm(where.getOrigin()));
            t.setRotation(glm::quat(q.w(), q.x(), q.y(), q.z()));
            // Writing the transform raised its change count. Recording the new value here keeps
            // the next sync from taking the simulation's own motion for a move by code, which
            // would wake the body again and again. Colliders on the same object share that
            // transform, so theirs is recorded too; those on child objects are caught by the
            // offset test in syncCollider.
            b->seenChange = t.changeCount();
            for (ColliderEntry* child : b->children)
                if (&child->collider->gameObject() == &rb.gameObject())
                    child->seenChange = t.changeCount();
        }
    }

    void collectContacts() {
        found.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                // The distance is negative where the shapes overlap. A point 0.005 apart counts as
                // touching and one 0.015 apart does not.
                if (pt.getDistance() > kContactOffset) continue;
                int a = colliderIdOf(m->getBody0(), pt.m_index0);
                int b = colliderIdOf(m->getBody1(), pt.m_index1);
                if (a < 0 || b < 0 || a == b) continue;
                bool trigger =
                    colliders[a]->collider->isTrigger() || colliders[b]->collider->isTrigger();
                glm::vec3 point = toGlm(pt.getPositionWorldOnB());
                glm::vec3 normal = toGlm(pt.m_normalWorldOnB);  // from body 1 toward body 0
                // Stores the smaller id as a and keeps the normal pointing toward it. If Bullet's
                // body 0 is collider 7 and body 1 is collider 3, the pair is stored as 3 and 7
                // with the normal reversed.
                if (a < b)
                    found.push_back({pairKey(a, b), a, b, trigger, point, normal});
                else
                    found.push_back({pairKey(b, a), b, a, trigger, point, -normal});
            }
        }
        auto byKey = [](const Contact& x, const Contact& y) { return x.key < y.key; };
        std::sort(found.begin(), found.end(), byKey);
        // Keeps one point for each pair. Points with equal keys are in no set order after the
        // sort, so which one survives is not defined.
        found.erase(std::unique(found.begin(), found.end(),
                                [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                    found.end());
    }

    void diffContacts() {
        // Walks both lists together, which works because both are sorted by key without
        // duplicates. With old keys 3, 5 and new keys 5, 8, it queues an exit for 3, passes over 5
        // and queues an enter for 8.
        std::size_t i = 0, j = 0;
        while (i < contacts.size() || j < found.size()) {
            if (j == found.size() || (i < contacts.size() && contacts[i].key < found[j].key)) {
                queue(false, contacts[i++]);
            } else if (i == contacts.size() || found[j].key < contacts[i].key) {
                queue(true, found[j++]);
            } else {
                ++i;
                ++j;
            }
        }
        contacts.swap(found);
    }

    // Uses the velocity saved before the step, since by now the solver has already taken the
    // impact out of the current one. Spin is not counted, and a collider without a body counts as
    // standing still.
    glm::vec3 velocityOf(const ColliderEntry& e) const {
        return e.body ? e.body->velocityBeforeStep : glm::vec3(0.0f);
    }

    static ObjectRef bodyObject(const ColliderEntry& e) {
        return e.body ? ObjectRef(&e.body->rigidbody->gameObject()) : ObjectRef();
    }

    void queue(bool enter, const Contact& c) {
        // Both ids must still be in use here: the entries are read now, and the event needs none
        // of them later.
        const ColliderEntry& a = *colliders[c.a];
        const ColliderEntry& b = *colliders[c.b];
        events.push_back({enter, c.trigger, a.collider->handle(), b.collider->handle(),
                          bodyObject(a), bodyObject(b), velocityOf(b) - velocityOf(a), c.point,
                          c.normal});
    }

    // Handlers may disable colliders, which queues more exits: those are delivered in the
    // same pass, after the ones already waiting.
    void flush() {
        // A handler that removes a collider ends up here again. Its events are already in the
        // list, and the loop of the outer call will reach them.
        if (delivering) return;
        delivering = true;
        // The size is read again on each turn because handlers may add events. Each event is
        // copied before delivery, since a push may move the vector's storage under a reference.
        for (std::size_t i = 0; i < events.size(); ++i)
            deliver(ContactEvent(events[i]));
        events.clear();
        delivering = false;
    }

    static void deliver(const ContactEvent& ev) {
        if (ev.trigger) {
            deliverTrigger(ev.enter, ev.a, ev.bodyA, ev.b);
            deliverTrigger(ev.enter, ev.b, ev.bodyB, ev.a);
        } else {
            deliverCollision(ev.enter, ev.a, ev.bodyA, ev.b, ev.relativeVelocity, ev.point,
                             ev.normal);
            // The second side sees the contact mirrored: the other's velocity relative to its own
            // and the normal toward itself are both the negatives of the first side's.
            deliverCollision(ev.enter, ev.b, ev.bodyB, ev.a, -ev.relativeVelocity, ev.point,
                             -ev.normal);
        }
    }

    static void deliverTrigger(bool enter, Handle self, ObjectRef body, Handle other) {
        Collider* own = colliderAt(self);
        // If either collider is gone, this side gets no event. The other one is looked up again
        // before each component, since the previous handler may have removed it.
        if (!own || !colliderAt(other)) return;
        sendToSide(*own, body, [&](Component& c) {
            if (Collider* o = colliderAt(other)) enter ? c.onTriggerEnter(*o) : c.onTriggerExit(*o);
        });
    }

    static void deliverCollision(bool enter, Handle self, ObjectRef body, Handle other,
                                 const glm::vec3& relativeVelocity, const glm::vec3& point,
                                 const glm::vec3& normal) {
        Collider* own = colliderAt(self);
        if (!own || !colliderAt(other)) return;
        sendToSide(*own, body, [&](Component& c) {
            Collider* o = colliderAt(other);
            if (!o) return;
            Collision collision{
                o, &o->gameObject(), o->attachedRigidbody(), relativeVelocity, point, normal};
            enter ? c.onCollisionEnter(collision) : c.onCollisionExit(collision);
        });
    }

    // --- casts ----------------------------------------------------------------------

    RaycastHit hitOf(int id, const glm::vec3& point, const glm::vec3& normal, float distance) {
        Collider* c = colliders[id]->collider;
        return {c, &c->gameObject(), c->attachedRigidbody(), point, normal, distance};
    }
};

namespace {

// Bullet's convex ray test errs by centimetres and tilts the normal against a box a few hundred
// metres long, and misses thin ones (a road) altogether; static boxes, which the ground and the
// buildings are made of, are tested here exactly instead. The result lives in mutable members
// because Bullet asks which objects to test through a const call.
struct ClosestRay : btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Impl& world;
    std::uint32_t mask;
    bool triggers;
    btVector3 from, to;
    // The nearest hit so far, as a fraction of the way from `from` to `to`; 1 is the full length.
    // An id of -1 means that nothing was hit.
    mutable btScalar fraction = 1;
    mutable int id = -1;
    mutable btVector3 normal{0, 0, 0};

    ClosestRay(const PhysicsWorld::Impl& w, std::uint32_t m, bool t, btVector3 a, btVector3 b)
        : world(w), mask(m), triggers(t), from(a), to(b) {
        // Shapes that are not tested here go through Bullet's convex cast; this flag chooses its
        // GJK version over the faster approximate one.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto& o = *static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!world.mayHitObject(o, mask, triggers)) return false;
        // A box that belongs to a body is not a collider entry, so it stays with Bullet's test. A
        // trigger box has its own object and is tested here when triggers are asked for.
        if (o.getUserIndex() != kColliderEntry ||
            o.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE)
            return true;
        // The hit is recorded at once, and false then tells Bullet to leave this object out of its
        // own test.
        hitBox(o);
        return false;
    }

    // A ray that starts inside a box does not see it, as with Bullet's own test.
    void hitBox(const btCollisionObject& o) const {
        // Works in the box's own frame, where its sides lie along the axes. The placement holds no
        // scale, so a fraction of the ray is the same in both frames.
        const btTransform inverse = o.getWorldTransform().inverse();
        const btVector3 half =
            static_cast<const btBoxShape*>(o.getCollisionShape())->getHalfExtentsWithMargin();
        const btVector3 a = inverse * from, b = inverse * to;
        // An outcode of 0 means that the start lies within all six sides.
        if (btOutcode(a, half) == 0) return;
        // btRayAabb takes the farthest fraction allowed and gives back the one where the ray
        // enters, so a box behind the nearest hit so far is rejected inside the call.
        btScalar at = fraction;
        btVector3 n;
        if (!btRayAabb(a, b, -half, half, at, n) || at >= fraction) return;
        // btRayAabb's normal points into the box.
        record(at, static_cast<const ColliderEntry*>(o.getUserPointer())->id,
               o.getWorldTransform().getBasis() * -n);
    }

    void record(btScalar at, int hit, const btVector3& worldNormal) const {
        fraction = at;
        id = hit;
        normal = worldNormal;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        int hit = world.colliderIdOf(r.m_collisionObject, child);
        // hitBox does not update Bullet's m_closestHitFraction, so Bullet may still report hits
        // behind a box already found; comparing with `fraction` drops them. Returning the old
        // closest fraction leaves the search range as it was, so a filtered collider does not hide
        // what lies behind it.
        if (hit < 0 || !world.mayHitCollider(hit, mask, triggers) || r.m_hitFraction >= fraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        record(r.m_hitFraction, hit,
               inWorldSpace
                   ? r.m_hitNormalLocal
                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        return r.m_hitFraction;
    }
};

// Keeps the nearest accepted hit of a moving sphere. Here Bullet tests every shape itself, so its
// own closest fraction is the one in use.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld::Impl& world;
    std::uint32_t mask;
    bool triggers;
    int id = -1;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};

    // Colliders on exactly this object are ignored, but not those on its parents or children. Null
    // ignores none.
    const GameObject* passThrough;

    ClosestSweep(const PhysicsWorld::Impl& w, std::uint32_t m, bool t, const GameObject* p)
        : world(w), mask(m), triggers(t), passThrough(p) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world.mayHitObject(*static_cast<btCollisionObject*>(proxy->m_clientObject), mask,
                                  triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        int hit = world.colliderIdOf(r.m_hitCollisionObject, child);
        if (hit < 0 || !world.mayHitCollider(hit, mask, triggers) ||
            &world.colliders[hit]->collider->gameObject() == passThrough)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        id = hit;
        point = r.m_hitPointLocal;  // Bullet gives the point in world space
        normal = inWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Keeps the end point finite when a caller asks for an unlimited distance.
constexpr float kLongestCast = 1e6f;

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// Defined here because destroying impl_ needs the full definition of Impl.
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::gravity() const {
    return toGlm(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
    impl_->world.setGravity(toBullet(g));
    // Bullet passes new gravity on to awake bodies alone. The loop reaches the sleeping ones too
    // and wakes them, so that a resting object reacts to the change.
    for (auto& b : impl_->bodies) {
        if (!b->rigidbody->useGravity()) continue;
        b->body->setGravity(toBullet(g));
        b->body->activate();
    }
}

// Turning off 3 against 5 clears bit 5 in the mask of layer 3 and bit 3 in the mask of layer 5, so
// the filter gives one answer whichever object comes first.
void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    auto set = [&](int x, int y) {
        std::uint32_t bit = 1u << (y & 31);
        impl_->layerMasks[x & 31] =
            collide ? impl_->layerMasks[x & 31] | bit : impl_->layerMasks[x & 31] & ~bit;
    };
    set(a, b);
    set(b, a);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return impl_->layersCollide(a, b);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                bool hitTriggers) {
    // The direction need not be of unit length, but it must not be near zero, as it is normalized
    // below. The negated comparison also turns away a distance that is not a number.
    if (glm::dot(direction, direction) < 1e-12f || !(maxDistance > 0)) return std::nullopt;
    impl_->syncTransforms(true);
    float reach = std::min(maxDistance, kLongestCast);
    glm::vec3 end = origin + glm::normalize(direction) * reach;
    ClosestRay result(*impl_, layerMask, hitTriggers, toBullet(origin), toBullet(end));
    impl_->world.rayTest(result.from, result.to, result);
    if (result.id < 0) return std::nullopt;
    // With a reach of 50, a fraction of 0.2 is a hit 10 metres from the origin.
    float f = result.fraction;
    return impl_->hitOf(result.id, origin + (end - origin) * f,
                        glm::normalize(toGlm(result.normal)), f * reach);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const glm::vec3& origin, float radius,
                                                   const glm::vec3& direction, float maxDistance,
                                                   std::uint32_t layerMask, bool hitTriggers,
                                                   const GameObject* passThrough) {
    if (glm::dot(direction, direction) < 1e-12f || !(maxDistance > 0) || !(radius > 0))
        return std::nullopt;
    impl_->syncTransforms(true);
    float reach = std::min(maxDistance, kLongestCast);
    glm::vec3 end = origin + glm::normalize(direction) * reach;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), toBullet(origin));
    btTransform to(btQuaternion::getIdentity(), toBullet(end));
    ClosestSweep result(*impl_, layerMask, hitTriggers, passThrough);
    impl_->world.convexSweepTest(&sphere, from, to, result);
    if (result.id < 0) return std::nullopt;
    // The distance is how far the sphere's centre travels before it touches, not how far away the
    // contact point is. A sphere of radius 0.5 cast 10 metres down from 5 above flat ground stops
    // at a fraction of 0.45, a distance of 4.5.
    float f = result.m_closestHitFraction;
    return impl_->hitOf(result.id, toGlm(result.point), glm::normalize(toGlm(result.normal)),
                        f * reach);
}

// From now until a scene starts or the next step runs, colliders of this scene are removed without
// exit events, so its handlers are not called while it is being taken apart.
void PhysicsWorld::sceneEnding(Scene& scene) {
    impl_->endingScene = &scene;
}

void PhysicsWorld::sceneStarted(Scene&) {
    impl_->endingScene = nullptr;
}

void PhysicsWorld::physicsStep(float step) {
    Impl& w = *impl_;
    w.endingScene = nullptr;
    w.syncTransforms(false);
    // Saved after the sync and before the solver changes them; the contact events of this step
    // report these velocities.
    for (auto& b : w.bodies)
        b->velocityBeforeStep = toGlm(b->body->getLinearVelocity());
    // With zero substeps allowed, Bullet runs one step of exactly this length and does no
    // interpolation, so the caller must pass steps of a steady size.
    w.world.stepSimulation(step, 0, step);
    w.writeBack();
    w.collectContacts();
    w.diffContacts();
    // Handlers run last, when Bullet is idle and the transforms and contact list are up to date,
    // so they may move objects or add and remove colliders.
    w.flush();
}

std::size_t PhysicsWorld::contactCount() const {
    return impl_->contacts.size();
}

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.physicsId() >= 0) return;
    Impl& w = *impl_;
    ColliderEntry& e = w.newEntry(collider);
    ColliderShape shape = collider.shape();
    e.shape = makeShape(shape);
    const Transform& t = collider.transform();
    e.seenScale = t.lossyScale();
    e.shape->setLocalScaling(shapeScaling(shape, e.seenScale));
    // Scale and count are recorded as they are now, so the first sync does not repeat the work
    // unless the object changes again.
    e.seenChange = t.changeCount();
    w.watchedFor(collider.transform()).colliders.push_back(&e);
    BodyEntry* body = w.bodyFor(collider.gameObject());
    if (body && !collider.isTrigger()) {
        w.attachToBody(e, *body);
    } else {
        // Reached by triggers and by colliders without a body. A trigger below a body remembers it
        // here; for scenery this is null.
        e.body = body;
        w.addOwnObject(e);
    }
}

void PhysicsWorld::removeCollider(Collider& collider, bool reportExits) {
    Impl& w = *impl_;
    const int id = collider.physicsId();
    if (id < 0) return;
    if (w.endingScene && collider.gameObject().scene() == w.endingScene) reportExits = false;
    // Has to come before the detaching below, as the exit events read the body's object and
    // velocity through the entry.
    w.endContactsOf(id, reportExits);
    ColliderEntry& e = *w.colliders[id];
    w.unwatchCollider(e);
    if (e.object) {
        w.removeOwnObject(e);
    } else {
        w.detachFromBody(e);
    }
    // The entry goes before its exit events are delivered. They hold handles to the components,
    // not entries, so that is no loss.
    w.colliders[id].reset();
    w.freeIds.push_back(id);
    collider.setPhysicsId(-1);
    // Last, because a handler may come back into this class and must find the collider fully gone.
    // In a removal made from within a handler, the pass already running delivers these events.
    if (reportExits) w.flush();
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.physicsEntry()) return;
    Impl& w = *impl_;
    auto entry = std::make_unique<BodyEntry>();
    BodyEntry& b = *entry;
    b.rigidbody = &rb;
    b.shape = std::make_unique<btCompoundShape>();
    // The mass of 0 is a placeholder; updateMass sets the real one once colliders are attached and
    // again in addToWorld.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b.shape.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyEntry);
    b.body->setUserPointer(&b);
    btTransform where = Impl::bodyPlacement(rb);
    b.body->setWorldTransform(where);
    b.body->setInterpolationWorldTransform(where);
    b.body->setLinearVelocity(toBullet(rb.velocity()));
    b.body->setAngularVelocity(toBullet(rb.angularVelocity()));
    b.seenChange = rb.transform().changeCount();
    w.bodies.push_back(std::move(entry));
    rb.setPhysicsEntry(&b);
    w.watchedFor(rb.transform()).body = &b;
    // The colliders are gathered before the body joins the world, so that it enters with its final
    // shape, inertia and bounds.
    w.adoptColliders(rb.gameObject(), b);
    w.addToWorld(b);
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    BodyEntry* entry = rb.physicsEntry();
    if (!entry) return;
    Impl& w = *impl_;
    // Read while the Bullet body still exists and handed back to the component below, so that a
    // body added again later starts with the same motion.
    glm::vec3 v = toGlm(entry->body->getLinearVelocity());
    glm::vec3 spin = toGlm(entry->body->getAngularVelocity());
    w.world.removeRigidBody(entry->body.get());
    rb.setPhysicsEntry(nullptr);
    w.unwatchBody(rb);
    rb.setVelocity(v);
    rb.setAngularVelocity(spin);
    // Its colliders stay in the world as static scenery.
    while (!entry->children.empty()) {
        // Taking children from the back means that none of the others changes its index. Bullet's
        // body is already out of the world, so the shape refresh in each detach has no pairs or
        // bounds to touch.
        ColliderEntry& child = *entry->children.back();
        w.detachFromBody(child);
        w.addOwnObject(child);
    }
    // What still points at the body now are its triggers, which were not children of its shape.
    // They stay in the world without a body.
    for (auto& e : w.colliders)
        if (e && e->body == entry) e->body = nullptr;
    // Destroys the entry together with its Bullet body and compound shape, so it must come after
    // the last use of `entry`.
    std::erase_if(w.bodies, [entry](const auto& b) { return b.get() == entry; });
}

void PhysicsWorld::refreshBody(Rigidbody& rb) {
    BodyEntry* entry = rb.physicsEntry();
    if (!entry) return;
    // The same Bullet body is taken out and put back so that addToWorld can apply changed
    // settings. Its colliders stay attached.
    impl_->world.removeRigidBody(entry->body.get());
    impl_->addToWorld(*entry);
}

}  // namespace sky
