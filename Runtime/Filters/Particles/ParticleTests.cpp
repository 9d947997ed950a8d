/*
 * Checks the particle components against hand-computed results: random draws and colour bytes
 * first, then emission, script records, mesh placement, animation, collision, and the renderer's
 * frames and bounds. Most cases build real game objects through the ParticleTest fixture and call
 * the update methods directly with a chosen time step, so no frame loop runs and the numbers can
 * be followed by hand. The fixture tracks the objects and meshes it makes and undoes its changes
 * to global state after each case. Collisions run against a stub floor instead of the physics
 * scene, and the messages they cause land in a file-level list that the collision test clears
 * first.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Particles/MeshParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Filters/Particles/WorldParticleCollider.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Rand.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Game objects with particle components, a time manager in its slot when none is there, and the
// message handler table restored afterwards.
class ParticleTest : public testing::Test
{
protected:
    // The time manager is created only when its slot is empty, so m_TimeManager stays null when
    // another one was already there and TearDown then leaves that one alone.
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        // Copied before a test can register handlers; TearDown writes this copy back over the
        // global table.
        m_SavedHandler = GetMessageHandler();
        if (GetManagerPtrFromContext(ManagerContext::kTimeManager) == nullptr)
        {
            m_TimeManager = CreateObjectFromClassId(kClassIDTimeManager, 0, nullptr, kCreateObjectDefault);
            GetManagerContext().SetManager(ManagerContext::kTimeManager, static_cast<GameManager*>(m_TimeManager));
        }
    }
    void TearDown() override
    {
        // The raycast override is a static pointer that outlives the fixture, so it is cleared
        // here even when a test stops early on a failed ASSERT.
        WorldParticleCollider::SetRaycastFunction(nullptr);
        // Objects are found again by instance ID rather than by kept pointer, so one that is
        // already gone is skipped instead of being destroyed twice.
        for (int instanceID : m_GameObjectIDs)
            if (GameObject* gameObject = ObjectDynamicCast<GameObject>(LookupObjectByInstanceIdNoLock(instanceID)))
                DestroyGameObjectHierarchy(*gameObject);
        // Meshes go after the game objects, whose emitters may still refer to them.
        for (Mesh* mesh : m_Meshes)
            DestroyEngineObject(mesh);
        if (m_TimeManager != nullptr)
        {
            // The slot is emptied before the manager is destroyed, so the context never holds a
            // pointer to a dead object.
            GetManagerContext().SetManager(ManagerContext::kTimeManager, nullptr);
            DestroyEngineObject(m_TimeManager);
        }
        GetMessageHandler() = m_SavedHandler;
    }

    // The ID is recorded at once, which hands the cleanup to TearDown; a test must not keep the
    // reference beyond its own body.
    GameObject& Make(const std::vector<std::string>& components)
    {
        GameObject* gameObject = CreateGameObject("Particles", components);
        m_GameObjectIDs.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }
    // The lookup result is dereferenced unchecked, so T must be among the components the object
    // was made with.
    template <class T> static T& Get(GameObject& gameObject)
    {
        return *static_cast<T*>(gameObject.FindComponentDerivedFrom(T::kClassID));
    }
    // With strip set, the indices are read as one triangle strip, where each index after the
    // second closes a triangle with the two before it; otherwise they are separate groups of
    // three.
    Mesh& MakeMesh(const std::vector<Vector3f>& vertices, const std::vector<uint32_t>& triangles, bool strip = false)
    {
        Mesh* mesh = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
        m_Meshes.push_back(mesh);
        mesh->SetVertices(vertices.data(), static_cast<int>(vertices.size()));
        mesh->SetTriangles(triangles.data(), static_cast<int>(triangles.size()), 0, strip);
        return *mesh;
    }
    // The position given is where the particle stands after the frame's move, because the collider
    // works back from it by velocity × dt.
    static Particle MovingParticle(const Vector3f& position, const Vector3f& velocity)
    {
        Particle p;
        p.position = position;
        p.velocity = velocity;
        p.size = 0.2f;
        p.rotation = p.angularVelocity = 0.0f;
        p.energy = p.startEnergy = 3.0f;
        p.color = ColorRGBA32(255, 255, 255, 255);
        return p;
    }

    MessageHandler m_SavedHandler;
    Object* m_TimeManager = nullptr;
    std::vector<int> m_GameObjectIDs;
    std::vector<Mesh*> m_Meshes;
};

// Each record carries its own index as x, so a test can tell which ones survived a filter. The
// start energy is fixed at 1, so an energy above 1 exercises the rule that raises it.
std::vector<ManagedParticle> ManagedParticles(const std::vector<float>& energies)
{
    std::vector<ManagedParticle> records;
    for (size_t i = 0; i < energies.size(); ++i)
    {
        // The empty braces zero the fields not set below, rotation and angular velocity among
        // them.
        ManagedParticle r = {};
        r.position = Vector3f(static_cast<float>(i), 0, 0);
        r.velocity = Vector3f::zero;
        r.size = 1.0f;
        r.energy = energies[i];
        r.startEnergy = 1.0f;
        r.color = ColorRGBAf(1, 0.5f, 0, 1);
        records.push_back(r);
    }
    return records;
}
} // namespace

// Pins exact values for seed 5, so a change to the generator or to the mapping onto a range shows
// up here.
TEST(ParticleRandomTest, DrawsMatchTheEngineGenerator)
{
    Rand seeded(5);
    EXPECT_EQ(0x86D46DA7u, seeded.Get());
    // A second generator is needed because the draw above has already moved the first one on.
    Rand fresh(5);
    EXPECT_FLOAT_EQ(13.404036f, RangedRandomFloat(fresh, 10.0f, 20.0f));
}

// The weight runs from 0 to 255 and both ends must give the inputs back exactly, without rounding
// loss.
TEST(ParticleColorTest, LerpAndByteConversion)
{
    const ColorRGBA32 a(0, 100, 255, 10), b(255, 200, 0, 255);
    EXPECT_EQ(a, LerpColorRGBA32(a, b, 0));
    EXPECT_EQ(b, LerpColorRGBA32(a, b, 255));
    EXPECT_EQ(ColorRGBA32(128, 150, 127, 132), LerpColorRGBA32(a, b, 128));
    // Clamped, then c × 255 + 0.5 truncated.
    EXPECT_EQ(ColorRGBA32(255, 0, 128, 2), ParticleColorToBytes(ColorRGBAf(2.0f, -1.0f, 0.5f, 0.0078f)));
}

// At 0.016 s a frame should add 0.8 particles, a rate of 50 per second. Rounding each frame on its
// own would drift by 0.2 or 0.8 per frame and soon leave the tolerance of 1, so the fraction has
// to carry over. The 180 frames span 2.88 s, less than the 3 s minimum life the shell test
// expects, so nothing dies and the live count equals the emitted total.
TEST_F(ParticleTest, RateEmissionKeepsItsFraction)
{
    GameObject& go = Make({"EllipsoidParticleEmitter"});
    auto& emitter = Get<EllipsoidParticleEmitter>(go);
    for (int frame = 1; frame <= 180; ++frame)
    {
        emitter.UpdateParticleSystem(0.016f);
        EXPECT_NEAR(0.8 * frame, emitter.GetParticleCount(), 1.0) << "frame " << frame;
    }
}

TEST_F(ParticleTest, CapacityIsCappedAndExplicitParticlesStopThere)
{
    GameObject& go = Make({"EllipsoidParticleEmitter"});
    auto& emitter = Get<EllipsoidParticleEmitter>(go);
    // A million particles in the one-second step is far above the cap, so the count must stop at
    // 16250 and the reserved capacity must not exceed it.
    emitter.m_MinEmission = emitter.m_MaxEmission = 1e6f;
    emitter.UpdateParticleSystem(1.0f);
    EXPECT_EQ(16250u, emitter.GetParticles().capacity());
    EXPECT_EQ(16250, emitter.GetParticleCount());
    emitter.UpdateParticleSystem(1.0f);
    // The list is already full, so this explicit particle must be dropped rather than replace
    // another or grow the array.
    emitter.Emit3(Vector3f::zero, Vector3f::zero, 1, 1, ColorRGBA32(0, 0, 0, 0), 0, 0);
    EXPECT_EQ(16250, emitter.GetParticleCount());
}

TEST_F(ParticleTest, ScriptRecordsAreCheckedAndConverted)
{
    GameObject& go = Make({"EllipsoidParticleEmitter"});
    auto& emitter = Get<EllipsoidParticleEmitter>(go);
    LogCapture log;
    std::vector<ManagedParticle> records = ManagedParticles(std::vector<float>(16251, 1.0f));
    // One record over the limit: the first 16250 are still taken and the surplus is reported, not
    // treated as a failure of the whole call.
    emitter.SetParticles(records.data(), 16251);
    EXPECT_EQ(16250, emitter.GetParticleCount());
    EXPECT_EQ(std::vector<std::string>{"You are assigning more than 16250 particles"}, log.Take());

    // Energy 0 or less is dropped, later records move up; startEnergy rises to the energy.
    records = ManagedParticles({1.0f, 0.0f, 2.0f, -1.0f});
    records[0].rotation = 90.0f;
    // Records 0 and 2 survive, so the one with x = 2 moves to slot 1, and its start energy goes
    // from 1 to 2. Green 0.5 becomes 0.5 × 255 + 0.5 = 128 as a byte.
    emitter.SetParticles(records.data(), 4);
    ASSERT_EQ(2, emitter.GetParticleCount());
    EXPECT_EQ(Vector3f(2, 0, 0), emitter.GetParticles()[1].position);
    EXPECT_EQ(2.0f, emitter.GetParticles()[1].startEnergy);
    EXPECT_EQ(ColorRGBA32(255, 128, 0, 255), emitter.GetParticles()[0].color);

    ManagedParticle out[2] = {};
    // The way back: 90 degrees must survive the trip through radians, while green returns as
    // 128/255 and not 0.5, because the byte form has lost the difference.
    emitter.GetParticles(out, 0, 2);
    EXPECT_FLOAT_EQ(90.0f, out[0].rotation);
    EXPECT_FLOAT_EQ(128.0f / 255.0f, out[0].color.g);
    ManagedParticle untouched[3] = {};
    // Two records from index 1 would need three particles and only two exist. The whole read is
    // refused, so even the valid particle 1 is not copied and the output stays zeroed.
    emitter.GetParticles(untouched, 1, 2);
    EXPECT_EQ(std::vector<std::string>{"Reading out of bounds particles"}, log.Take());
    EXPECT_EQ(0.0f, untouched[0].size);
}

TEST_F(ParticleTest, ListMembershipFollowsTheGameObject)
{
    GameObject& go = Make({"EllipsoidParticleEmitter"});
    auto& emitter = Get<EllipsoidParticleEmitter>(go);
    EXPECT_TRUE(emitter.IsInList());
    go.Deactivate(DeactivateMode::kByScript);
    EXPECT_FALSE(emitter.IsInList());
    go.Activate();
    // Emptying the emitter must not take it off the list; only the game object's deactivation did
    // that above.
    emitter.ClearParticles();
    EXPECT_TRUE(emitter.IsInList());

    // A disabled emitter keeps its particles frozen.
    emitter.SetEnabled(false);
    // Half a second at the default 50 per second would add 25 particles if the emitter were
    // enabled.
    emitter.UpdateParticleSystem(0.5f);
    EXPECT_EQ(0, emitter.GetParticleCount());
}

TEST_F(ParticleTest, EllipsoidShellAndTangentVelocity)
{
    GameObject& go = Make({"EllipsoidParticleEmitter"});
    auto& emitter = Get<EllipsoidParticleEmitter>(go);
    // A minimum range of 1 leaves only the surface of the ellipsoid, which with the default radii
    // is the unit sphere.
    emitter.m_MinEmitterRange = 1.0f;
    emitter.m_TangentVelocity = Vector3f(0, 0, 2);
    emitter.EmitCount(50);
    ASSERT_EQ(50, emitter.GetParticleCount());
    for (const Particle& p : emitter.GetParticles())
    {
        EXPECT_NEAR(1.0f, Magnitude(p.position), 1e-5f);
        // Outward at the tangent speed.
        EXPECT_NEAR(2.0f, Dot(p.velocity, p.position), 1e-4f);
        EXPECT_GE(p.energy, 3.0f);
    }
}

// The walk position has to outlive both ClearParticles and the end of each EmitCount. Three
// particles a frame over four vertices give 0 1 2, then 3 0 1, then 2 3 0, wrapping in the middle
// of a frame.
TEST_F(ParticleTest, SystematicMeshEmitterWalksTheVertices)
{
    GameObject& go = Make({"MeshParticleEmitter"});
    auto& emitter = Get<MeshParticleEmitter>(go);
    const std::vector<Vector3f> vertices = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(3, 0, 0)};
    emitter.SetMesh(PPtr<Mesh>(&MakeMesh(vertices, {0, 1, 2, 1, 2, 3})));
    emitter.m_Systematic = true;
    std::vector<int> used;
    for (int frame = 0; frame < 3; ++frame)
    {
        emitter.ClearParticles();
        emitter.EmitCount(3);
        for (const Particle& p : emitter.GetParticles())
            used.push_back(static_cast<int>(std::lround(p.position.x)));
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}), used);
}

// Three cases where no position can be found: no mesh, no triangle with an area, and an index
// format the emitter does not read. Each must leave the list empty rather than add particles at a
// default place.
TEST_F(ParticleTest, MeshEmittersThatCannotPlaceParticlesAddNone)
{
    GameObject& go = Make({"MeshParticleEmitter"});
    auto& emitter = Get<MeshParticleEmitter>(go);
    emitter.EmitCount(3); // no mesh
    EXPECT_EQ(0, emitter.GetParticleCount());

    // A strip of degenerate triangles only: nothing to place on.
    emitter.SetMesh(PPtr<Mesh>(&MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, {0, 0, 1, 1}, true)));
    emitter.m_InterpolateTriangles = true;
    emitter.EmitCount(3);
    EXPECT_EQ(0, emitter.GetParticleCount());

    std::vector<Vector3f> vertices(3, Vector3f(1, 1, 1));
    Mesh& wide = MakeMesh(vertices, {0, 1, 2});
    // The same triangle in 32-bit indices, as a loaded mesh may hold them.
    const uint32_t indices[] = {0, 1, 2};
    // The flag and the buffer are changed together, since the flag tells how the 12 bytes assigned
    // below are to be read.
    wide.m_Use16BitIndices = 0;
    wide.m_IndexBuffer.assign(reinterpret_cast<const uint8_t*>(indices), reinterpret_cast<const uint8_t*>(indices + 3));
    emitter.SetMesh(PPtr<Mesh>(&wide));
    LogCapture log;
    emitter.EmitCount(2);
    // The second call shows that the message is logged for each attempt, not just once per mesh.
    emitter.EmitCount(2);
    EXPECT_EQ(0, emitter.GetParticleCount());
    const std::string line = "Mesh particle emitter requires 16 bit index buffers. Please use a mesh with fewer vertices.";
    EXPECT_EQ((std::vector<std::string>{line, line}), log.Take());
}

TEST_F(ParticleTest, MeshTrianglesAndNormalVelocity)
{
    GameObject& go = Make({"MeshParticleEmitter"});
    auto& emitter = Get<MeshParticleEmitter>(go);
    // The strip yields the triangles 012, 123, 233, 330, 301 and 012. The two that repeat vertex 3
    // have no area; the others are faces of the tetrahedron at the origin.
    Mesh& mesh = MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0)}, {0, 1, 2, 3, 3, 0, 1, 2},
                          true);
    // With all four normals equal, interpolation gives the same normal at any point, so the
    // velocity can be compared exactly.
    const Vector3f up[4] = {Vector3f(0, 1, 0), Vector3f(0, 1, 0), Vector3f(0, 1, 0), Vector3f(0, 1, 0)};
    mesh.SetNormals(up, 4);
    emitter.SetMesh(PPtr<Mesh>(&mesh));
    emitter.m_InterpolateTriangles = true;
    emitter.m_MinNormalVelocity = emitter.m_MaxNormalVelocity = 1.0f;
    emitter.EmitCount(40);
    ASSERT_EQ(40, emitter.GetParticleCount());
    for (const Particle& p : emitter.GetParticles())
    {
        EXPECT_EQ(Vector3f(0, 1, 0), p.velocity);
        EXPECT_GE(p.position.x + p.position.z, -1e-6f);
        // The slanted face lies on x + y + z = 1 and the others lie below it, so a larger sum
        // means the point left its triangle.
        EXPECT_LE(p.position.x + p.position.z + p.position.y, 1.0f + 1e-5f);
    }
}

TEST_F(ParticleTest, AnimatorColoursDampsAndKills)
{
    GameObject& go = Make({"EllipsoidParticleEmitter", "ParticleAnimator"});
    auto& emitter = Get<EllipsoidParticleEmitter>(go);
    auto& animator = Get<ParticleAnimator>(go);
    // Stops the emitter from adding particles of its own, so index 0 stays the one emitted by
    // hand.
    emitter.m_Emit = false;
    emitter.Emit3(Vector3f::zero, Vector3f::zero, 1, 3, ColorRGBA32(0, 0, 0, 0), 0, 0);
    ParticleSystemInfo& info = emitter.GetInfo();
    // A step of zero seconds ages nothing but still recolours, which replaces the transparent
    // colour passed to Emit3. Of the 3 s of life, 1.5 remain after the next step, then 0.0001, and
    // the last step takes it below zero and removes it.
    animator.UpdateAnimator(emitter.GetParticles(), info, 0.0f);
    EXPECT_EQ(10, emitter.GetParticles()[0].color.a); // birth
    animator.UpdateAnimator(emitter.GetParticles(), info, 1.5f);
    EXPECT_EQ(255, emitter.GetParticles()[0].color.a); // mid-life
    animator.UpdateAnimator(emitter.GetParticles(), info, 1.4999f);
    EXPECT_EQ(10, emitter.GetParticles()[0].color.a); // just before death
    animator.UpdateAnimator(emitter.GetParticles(), info, 0.01f);
    EXPECT_EQ(0, emitter.GetParticleCount());

    // Damping 0.5 halves the speed per second at any frame rate.
    animator.m_Damping = 0.5f;
    for (int fps : {30, 60})
    {
        emitter.ClearParticles();
        // Ten seconds of life keep the particle alive through the one simulated second, in which
        // the speed must fall from 8 to 4 whether it is cut into 30 or 60 steps.
        emitter.Emit3(Vector3f::zero, Vector3f(8, 0, 0), 1, 10, ColorRGBA32(0, 0, 0, 0), 0, 0);
        for (int frame = 0; frame < fps; ++frame)
            animator.UpdateAnimator(emitter.GetParticles(), info, 1.0f / fps);
        EXPECT_NEAR(4.0f, emitter.GetParticles()[0].velocity.x, 1e-3f) << fps;
    }
    animator.m_SizeGrow = 1.0f;
    info.maxSize = 0.5f;
    info.maxEnergy = 3.0f;
    // Again a zero step: the bound on quad size is refreshed from the growth rate, the largest
    // size and the longest life set above, without any ageing.
    animator.UpdateAnimator(emitter.GetParticles(), info, 0.0f);
    EXPECT_FLOAT_EQ(8.5f, info.maxParticleSize);
}

TEST_F(ParticleTest, AutodestructWaitsForParticlesOfAnEmitterThatEmitted)
{
    GameObject& go = Make({"EllipsoidParticleEmitter", "ParticleAnimator"});
    auto& emitter = Get<EllipsoidParticleEmitter>(go);
    auto& animator = Get<ParticleAnimator>(go);
    animator.SetAutodestruct(true);
    // A local info is used in place of the emitter's so that its flags can be set by hand.
    ParticleSystemInfo info;
    // Never emitted and empty: never destroyed.
    info.hadEverEmitted = false;
    EXPECT_FALSE(animator.ShouldAutodestruct(info));
    info.hadEverEmitted = true;
    info.isEmitting = true;
    // Emission has been flagged, but the animator has not yet met a particle in an update, so an
    // empty list at this point does not count as finished.
    EXPECT_FALSE(animator.ShouldAutodestruct(info));
    // Once it has seen particles it goes with the last of them.
    emitter.m_Emit = false;
    emitter.Emit3(Vector3f::zero, Vector3f::zero, 1, 1, ColorRGBA32(0, 0, 0, 0), 0, 0);
    // This update meets a live particle and moves the state to kAutodestructSeenParticles, which
    // is what makes the next answer true.
    animator.UpdateAnimator(emitter.GetParticles(), info, 0.1f);
    EXPECT_EQ(ParticleAnimator::kAutodestructSeenParticles, animator.GetAutodestructState());
    EXPECT_TRUE(animator.ShouldAutodestruct(info));
}

namespace
{
// A floor at y = 0 owned by a game object, on layer 0 only.
GameObject* s_Floor = nullptr;
bool RaycastFloor(const Ray& ray, float distance, int layerMask, RaycastHitPoint& hit)
{
    if ((layerMask & 1) == 0 || ray.m_Direction.y >= 0.0f)
        return false;
    const float t = -ray.m_Origin.y / ray.m_Direction.y;
    if (t < 0.0f || t > distance)
        return false;
    hit.point = ray.m_Origin + ray.m_Direction * t;
    hit.normal = Vector3f(0, 1, 0);
    hit.gameObject = s_Floor;
    return true;
}

std::vector<std::pair<int, int>> s_CollisionMessages; // receiver, argument
// Stores instance IDs instead of pointers, so the list can be compared without touching the
// objects.
void RecordCollision(Object* receiver, int, const MessageData& data)
{
    s_CollisionMessages.push_back({static_cast<Component*>(receiver)->GetGameObjectInstanceID(),
                                   data.GetObject()->GetInstanceID()});
}
} // namespace

TEST_F(ParticleTest, ColliderBouncesOffTheFloorAndTellsBothObjects)
{
    // Both objects get a MeshFilter because messages are delivered to components, and that is the
    // class the recording handler is registered for.
    GameObject& go = Make({"EllipsoidParticleEmitter", "WorldParticleCollider", "MeshFilter"});
    GameObject& floor = Make({"MeshFilter"});
    s_Floor = &floor;
    WorldParticleCollider::SetRaycastFunction(&RaycastFloor);
    GameObject::InitializeMessageIdentifiers();
    GameObject::RegisterMessageHandler(kClassIDMeshFilter, kOnParticleCollision, &RecordCollision, kClassIDGameObject);
    GameObject::InitializeMessageHandlers();
    s_CollisionMessages.clear();

    auto& emitter = Get<EllipsoidParticleEmitter>(go);
    auto& collider = Get<WorldParticleCollider>(go);
    ParticleArray& particles = emitter.GetParticles();
    // Moved this frame from (0, 0.5, 0) to (0, -0.5, 0): through the floor.
    particles = {MovingParticle(Vector3f(0, -0.5f, 0), Vector3f(2, -10, 0))};
    particles[0].position = Vector3f(0.1f, -0.5f, 0);
    // The step is (2, -10, 0) × 0.1 = (0.2, -1, 0), so the ray starts at (-0.1, 0.5, 0) and meets
    // the floor at x = 0. Bounce 0.5 makes the velocity (1, -5, 0), and reflection about the y
    // axis makes it (1, 5, 0).
    collider.UpdateParticleCollider(particles, emitter.GetInfo(), 0.1f);
    ASSERT_EQ(1u, particles.size());
    EXPECT_EQ(Vector3f(1, 5, 0), particles[0].velocity);
    EXPECT_NEAR(0.51f * 0.2f, particles[0].position.y, 1e-6f);
    EXPECT_TRUE(s_CollisionMessages.empty());

    collider.m_SendCollisionMessage = true;
    particles[0] = MovingParticle(Vector3f(0, -0.5f, 0), Vector3f(0, -10, 0));
    collider.UpdateParticleCollider(particles, emitter.GetInfo(), 0.1f);
    // The order matters in this comparison: the collider's own object is told first, then the
    // object that was hit.
    const std::vector<std::pair<int, int>> expected = {{go.GetInstanceID(), floor.GetInstanceID()},
                                                       {floor.GetInstanceID(), go.GetInstanceID()}};
    EXPECT_EQ(expected, s_CollisionMessages);

    // No layers: no collisions. Energy loss or a kill speed end the particle.
    collider.m_CollidesWith.m_Bits = 0;
    particles[0] = MovingParticle(Vector3f(0, -0.5f, 0), Vector3f(0, -10, 0));
    collider.UpdateParticleCollider(particles, emitter.GetInfo(), 0.1f);
    EXPECT_EQ(Vector3f(0, -10, 0), particles[0].velocity);
    collider.m_CollidesWith.m_Bits = 1;
    collider.m_MinKillVelocity = 6.0f;
    // The particle was left unchanged by the masked call, so it hits now. Its speed after the
    // bounce is 5, under the kill speed of 6, so it is removed although it has energy left.
    collider.UpdateParticleCollider(particles, emitter.GetInfo(), 0.1f);
    EXPECT_TRUE(particles.empty());
    // TearDown destroys the floor object, so the stub must not keep pointing at it.
    s_Floor = nullptr;
}

TEST_F(ParticleTest, RendererFramesRunLeftToRightTopToBottom)
{
    GameObject& go = Make({"EllipsoidParticleEmitter", "ParticleRenderer"});
    auto& renderer = Get<ParticleRenderer>(go);
    renderer.m_UVAnimation.xTile = 4;
    renderer.m_UVAnimation.yTile = 2;
    renderer.UpdateUVFrames();
    ASSERT_EQ(8u, renderer.GetUVFrames().size());
    const Rectf& f0 = renderer.GetUVFrames()[0];
    const Rectf& f4 = renderer.GetUVFrames()[4];
    // Texture v grows upwards, so the top row of two starts at y = 0.5, and frame 4, the first of
    // the second row, starts at y = 0.
    EXPECT_EQ((std::vector<float>{0, 0.5f, 0.25f, 0.5f}), (std::vector<float>{f0.x, f0.y, f0.width, f0.height}));
    EXPECT_EQ((std::vector<float>{0, 0, 0.25f, 0.5f}), (std::vector<float>{f4.x, f4.y, f4.width, f4.height}));
    renderer.m_UVAnimation.xTile = renderer.m_UVAnimation.yTile = 1;
    renderer.UpdateUVFrames();
    // A single tile needs no table; an empty one stands for the whole texture.
    EXPECT_TRUE(renderer.GetUVFrames().empty());

    LogCapture log;
    // The product of the tile counts is 2^40, too large for a 32-bit int. The request must be
    // refused with one message and no table, not with a wrapped size.
    renderer.m_UVAnimation.xTile = renderer.m_UVAnimation.yTile = 1 << 20;
    renderer.UpdateUVFrames();
    EXPECT_TRUE(renderer.GetUVFrames().empty());
    EXPECT_EQ(1u, log.Take().size());
}

TEST_F(ParticleTest, RendererBoundsGrowByHalfTheLargestQuadDiagonal)
{
    GameObject& go = Make({"EllipsoidParticleEmitter", "ParticleRenderer"});
    auto& emitter = Get<EllipsoidParticleEmitter>(go);
    auto& renderer = Get<ParticleRenderer>(go);
    emitter.m_Emit = false;
    emitter.Emit3(Vector3f(1, 2, 3), Vector3f(0, 0, -1), 1, 1, ColorRGBA32(0, 0, 0, 0), 0, 0);
    // Set by hand because there is no animator here to compute it. One particle gives a box
    // without extent, so the whole extent comes from the quad: 2 × 0.7071 = 1.414.
    emitter.GetInfo().maxParticleSize = 2.0f;
    AABB bounds;
    renderer.GetWorldAABB(bounds);
    EXPECT_EQ(Vector3f(1, 2, 3), bounds.m_Center);
    EXPECT_FLOAT_EQ(2.0f * 0.70710677f, bounds.m_Extent.x);
    // Stretched particles include their velocity tails.
    renderer.m_StretchParticles = kParticleStretched;
    renderer.GetWorldAABB(bounds);
    // The tail runs against the velocity, from z = 3 to z = 5, so the centre moves to 4 and the
    // half-length adds 1 to the quad's share.
    EXPECT_FLOAT_EQ(4.0f, bounds.m_Center.z);
    EXPECT_FLOAT_EQ(1.0f + 2.0f * 0.70710677f, bounds.m_Extent.z);
}
