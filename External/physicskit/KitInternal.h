// The kit's Bullet side, shared by its .cpp files only. Main thread per scene.
#pragma once

#include "External/physicskit/PhysicsKit.h"

#include <btBulletDynamicsCommon.h>

#include <unordered_map>
#include <unordered_set>
#include <vector>

// Mixing in a double-precision build changes every Bullet layout without a link error.
static_assert(sizeof(btScalar) == 4, "the kit needs Bullet's single-precision build");

inline btVector3 ToBt(const KitVec3& v)
{
    return btVector3(v.x, v.y, v.z);
}

inline btQuaternion ToBt(const KitQuat& q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}

inline btTransform ToBt(const KitPose& pose)
{
    return btTransform(ToBt(pose.rotation), ToBt(pose.position));
}

inline KitVec3 FromBt(const btVector3& v)
{
    return KitVec3{v.x(), v.y(), v.z()};
}

inline KitQuat FromBt(const btQuaternion& q)
{
    return KitQuat{q.x(), q.y(), q.z(), q.w()};
}

inline KitPose FromBt(const btTransform& t)
{
    return KitPose{FromBt(t.getOrigin()), FromBt(t.getRotation())};
}

struct KitPairHash
{
    size_t operator()(const std::pair<const void*, const void*>& p) const
    {
        return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
    }
};

inline std::pair<const void*, const void*> OrderedPair(const void* a, const void* b)
{
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// What one touching actor pair showed in the last step.
struct KitTouchState
{
    KitActor* actors[2];
    bool touching;
};

// The scene's world. Before the solver resolves a step's contacts it keeps each moving actor's
// velocity: the reports give the velocities the bodies met with, not what the solver left.
class KitWorld : public btDiscreteDynamicsWorld
{
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // The kinematic actors, each knowing its index (KitActor::m_KinematicIndex): a kinematic body
    // has no mass, which keeps it out of Bullet's list of moving bodies, and walking every
    // collision object for the few kinematic ones cost a pass over the static scene each step.
    // Kept by actor creation, release and SetKinematic.
    std::vector<KitActor*> kinematicActors;
    void AddKinematic(KitActor* actor);
    void RemoveKinematic(KitActor* actor);

protected:
    void solveConstraints(btContactSolverInfo& solverInfo) override;
};

struct KitSceneInternals
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    KitWorld world;
    btOverlapFilterCallback* filter = nullptr;

    std::unordered_set<std::pair<const void*, const void*>, KitPairHash> ignoredPairs;
    std::unordered_set<KitActor*> dirty;
    // Touching actor pairs of the last step (ordered pair of actors).
    std::unordered_map<std::pair<const void*, const void*>, KitTouchState, KitPairHash> touching;
    // Trigger overlaps of the last step: (trigger shape, other shape).
    std::unordered_set<std::pair<const void*, const void*>, KitPairHash> triggerOverlaps;
    std::vector<KitShape*> triggerShapes;
    // Reports owed to released objects, delivered at the next step.
    struct EndedContact
    {
        KitActor* actors[2]; // null once released
        int groups[2];       // the actors' groups when the contact ended
        KitContactPoint point; // shapes and deleted flags only
    };
    std::vector<EndedContact> endedContacts;
    struct EndedTrigger
    {
        KitShape* trigger;
        KitShape* other;
    };
    std::vector<EndedTrigger> endedTriggers;
    std::vector<KitContactPoint> pointScratch;
    std::unordered_map<std::pair<const void*, const void*>, size_t, KitPairHash> currentIndex;

    KitSceneInternals()
        : configuration(PoolSizes()), dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration)
    {
    }
    // Contact manifolds and pair algorithms come from pools sized for a busy scene; beyond them
    // from the heap. Bullet's default pools (4,096 of each, 4.4 MB) are written through when the
    // scene is made, which was a tenth of the player's start-up.
    static btDefaultCollisionConstructionInfo PoolSizes()
    {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    static KitSceneInternals& Of(const KitScene* scene);

    // Whether the two shapes may make contact (trigger shapes never do).
    static bool ShapesCollide(const KitShape* a, const KitShape* b);
    // Trigger pairs: the filters, minus the trigger rule for the trigger side.
    static bool TriggerMayReport(const KitShape* trigger, const KitShape* other);

    static KitShape* ShapeOf(const btCollisionShape* shape)
    {
        return static_cast<KitShape*>(shape->getUserPointer());
    }
    static KitActor* ActorOf(const btCollisionObject* object)
    {
        return static_cast<KitActor*>(object->getUserPointer());
    }
    static btRigidBody* BodyOf(const KitActor* actor) { return static_cast<btRigidBody*>(actor->m_Body); }
    static KitVec3& VelocityBeforeSolve(KitActor* actor) { return actor->m_VelocityBeforeSolve; }
    static size_t& KinematicIndex(KitActor* actor) { return actor->m_KinematicIndex; }
    static btCollisionShape* CollisionShapeOf(const KitShape* shape)
    {
        return static_cast<btCollisionShape*>(shape->m_CollisionShape);
    }
    // The shape of actor hit through a query's child index (-1 or the compound child).
    static KitShape* ShapeAt(const btCollisionObject* object, int childIndex);
    static btTransform ShapeWorldTransform(const KitShape* shape);
};

// Reports a refusal through the installed handler.
void KitReportError(const char* message);

// Kit meshes live while a shape uses them, also past their release.
struct KitMeshLife
{
    static void AddUser(KitTriangleMesh* mesh) { ++mesh->m_References; }
    static void AddUser(KitConvexMesh* mesh) { ++mesh->m_References; }
    template <class Mesh> static void RemoveUser(Mesh* mesh)
    {
        if (--mesh->m_References == 0 && mesh->m_Released)
            delete mesh;
    }
    template <class Mesh> static void Release(Mesh* mesh)
    {
        if (!mesh)
            return;
        if (mesh->m_References > 0)
            mesh->m_Released = true;
        else
            delete mesh;
    }
};

// Exact test of one shape against a world-placed convex shape: the deepest separation, or false
// when they are apart.
bool KitShapesOverlap(btCollisionWorld& world, btCollisionShape* shape, const btTransform& transform,
                      const KitShape* other);
