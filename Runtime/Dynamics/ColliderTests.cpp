/*
 * Exercises the colliders through real game objects and reads the outcome back from the kit: shape
 * descriptors, flags, groups, material slots and ray hits. A typical test builds an object with
 * Make, changes it through a component setter or its transform, and then looks at the shape the
 * collider holds. The cases share the fixture's manager and the current dynamics scene, and
 * materials and meshes created by class id are handed to Keep. Several expectations depend on the
 * order of calls, because some setters push a single kit value while Create and Recreate work out
 * the whole descriptor again.
 */
#include "Runtime/Dynamics/Collider.h"

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Math/Ray.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
class ColliderTest : public DynamicsTest
{
protected:
    // The object is built first and scaled afterwards, so the expected dimensions have to arrive
    // through the transform change as well as through creation.
    GameObject& Scaled(const char* component, const Vector3f& scale)
    {
        GameObject& gameObject = Make("Shape", {component}, Vector3f(0, 0, 0));
        TransformOf(gameObject).SetLocalScale(scale);
        return gameObject;
    }
};
} // namespace

TEST_F(ColliderTest, ScaleIsBakedIntoTheKitDimensions)
{
    struct SphereCase
    {
        Vector3f scale;
        float kitRadius;
    };
    // The kit radius is the default 0.5 times the largest absolute scale component: 0.5 * 3 = 1.5,
    // and 0.5 * |-2| = 1.0. The negative scale shows that the sign is dropped before the maximum
    // is taken.
    const SphereCase spheres[] = {{Vector3f(1, 3, 2), 1.5f}, {Vector3f(-2, 1, 1), 1.0f}};
    for (const SphereCase& c : spheres)
    {
        GameObject& gameObject = Scaled("SphereCollider", c.scale);
        ASSERT_TRUE(ColliderOf<SphereCollider>(gameObject).GetShape());
        EXPECT_FLOAT_EQ(c.kitRadius, ColliderOf<SphereCollider>(gameObject).GetShape()->GetDesc().radius);
    }

    struct CapsuleCase
    {
        float height, radius;
        int direction;
        Vector3f scale;
        float kitRadius, kitHeight;
    };
    // The kit height is the straight part, the scaled height less two scaled radii. A height of 1
    // with radius 0.5 leaves nothing and is raised to 1e-5; 3 - 2 * 0.5 gives 2. In the last case
    // the radius is 0.25 * 4 = 1 and the height 3 * 1 - 2 * 1 = 1. Direction 0 does not switch the
    // length to the x scale, which would have given 11.5.
    const CapsuleCase capsules[] = {
        {1.0f, 0.5f, 1, Vector3f(1, 1, 1), 0.5f, 1e-5f},
        {3.0f, 0.5f, 1, Vector3f(1, 1, 1), 0.5f, 2.0f},
        {3.0f, 0.25f, 0, Vector3f(4, 1, 1), 1.0f, 1.0f}, // length from y, radius from max(|x|, |z|)
    };
    for (const CapsuleCase& c : capsules)
    {
        GameObject& gameObject = Scaled("CapsuleCollider", c.scale);
        CapsuleCollider& capsule = ColliderOf<CapsuleCollider>(gameObject);
        capsule.SetDirection(c.direction);
        capsule.SetHeight(c.height);
        capsule.SetRadius(c.radius);
        // The rebuild brings radius and height into line with one another. Without it the last
        // case would keep the height pushed while the radius was still 0.5: 3 - 2 * 2 is negative
        // and ends as 1e-5, not 1.
        capsule.Recreate();
        ASSERT_TRUE(capsule.GetShape());
        EXPECT_FLOAT_EQ(c.kitRadius, capsule.GetShape()->GetDesc().radius);
        EXPECT_FLOAT_EQ(c.kitHeight, capsule.GetShape()->GetDesc().height);
    }

    GameObject& box = Make("Box", {"BoxCollider"}, Vector3f(0, 0, 0));
    // Half extents are half the absolute size, so -2 becomes 1. The halves are exact in binary,
    // which is why plain equality is enough below.
    ColliderOf<BoxCollider>(box).SetSize(Vector3f(-2, 1, 1));
    const KitVec3 half = ColliderOf<BoxCollider>(box).GetShape()->GetDesc().halfExtents;
    EXPECT_EQ(1.0f, half.x);
    EXPECT_EQ(0.5f, half.y);
    EXPECT_EQ(0.5f, half.z);
}

TEST_F(ColliderTest, CapsuleSettersPushOnlyTheirOwnKitValue)
{
    GameObject& gameObject = Make("Capsule", {"CapsuleCollider"}, Vector3f(0, 0, 0));
    CapsuleCollider& capsule = ColliderOf<CapsuleCollider>(gameObject);
    capsule.SetHeight(4.0f); // kit height 4 - 1 = 3
    capsule.SetRadius(1.0f); // the kit height keeps 3 until the height is pushed again
    EXPECT_FLOAT_EQ(1.0f, capsule.GetShape()->GetDesc().radius);
    EXPECT_FLOAT_EQ(3.0f, capsule.GetShape()->GetDesc().height);
    // The value is the same as before, yet the setter has to push it again: with the radius now 1
    // the kit height becomes 4 - 2 * 1 = 2. An early return on an unchanged height would leave 3.
    capsule.SetHeight(4.0f);
    EXPECT_FLOAT_EQ(2.0f, capsule.GetShape()->GetDesc().height);
}

TEST_F(ColliderTest, IllegalParametersLeaveNoShape)
{
    GameObject& gameObject = Make("Sphere", {"SphereCollider"}, Vector3f(0, 0, 0));
    SphereCollider& sphere = ColliderOf<SphereCollider>(gameObject);
    LogCapture log;
    // NaN stands for any dimension the kit cannot accept. The log is compared as a whole list, so
    // the setter and the rebuild together may report exactly one message.
    sphere.SetRadius(std::numeric_limits<float>::quiet_NaN());
    // A rebuild cleans up before it creates, so a rejected descriptor leaves the collider with a
    // null shape and not with the previous one. Code that uses GetShape has to allow for that.
    sphere.Recreate();
    EXPECT_EQ(nullptr, sphere.GetShape());
    EXPECT_EQ(std::vector<std::string>{"This collider has some illegal parameters. Choose 'Reset' in the component popup "
                                       "menu to fix it."},
              log.Take());
}

TEST_F(ColliderTest, ShapesWithoutABodyAreStaticAtTheirCentre)
{
    GameObject& gameObject = Make("Box", {"BoxCollider"}, Vector3f(1, 2, 3));
    BoxCollider& box = ColliderOf<BoxCollider>(gameObject);
    // The centre is an offset in the collider's own frame, so the static actor has to move
    // although the transform did not. The world centre becomes (1, 2 + 1, 3).
    box.SetCenter(Vector3f(0, 1, 0));
    ASSERT_TRUE(box.GetShape());
    EXPECT_FALSE(box.GetShape()->GetActor()->IsDynamic());
    EXPECT_EQ(nullptr, box.GetRigidbody());
    AABB bounds;
    box.GetBounds(bounds);
    EXPECT_NEAR(3.0f, bounds.m_Center.y, 1e-4f);

    RaycastHit hit;
    // An infinite distance must be accepted as a ray length. The box top lies at 3 + 0.5 = 3.5, so
    // a ray falling from 10 travels 6.5.
    EXPECT_TRUE(box.Raycast(Ray(Vector3f(1, 10, 3), Vector3f(0, -1, 0)), std::numeric_limits<float>::infinity(), hit));
    EXPECT_NEAR(6.5f, hit.distance, 1e-3f);
    EXPECT_EQ(&box, hit.collider);
    // The box spans x from 0.5 to 1.5, so a ray at x = 5 passes beside it.
    EXPECT_FALSE(box.Raycast(Ray(Vector3f(5, 10, 3), Vector3f(0, -1, 0)), 100.0f, hit));
}

TEST_F(ColliderTest, SphereAndCapsuleBoundsNeedNoShape)
{
    GameObject& gameObject = Make("Shapes", {"SphereCollider", "CapsuleCollider", "BoxCollider"}, Vector3f(0, 5, 0));
    // Deactivating the object takes the shapes away, so the bounds below must come from the
    // components' own fields and the transform.
    gameObject.Deactivate(DeactivateMode::kByScript);
    AABB bounds;
    ColliderOf<SphereCollider>(gameObject).GetBounds(bounds);
    EXPECT_EQ(Vector3f(0.5f, 0.5f, 0.5f), bounds.m_Extent);
    // The setter has to work without a shape to push to. The new height still shows in the bounds:
    // half of 3 is 1.5 along y, with the radius 0.5 across.
    ColliderOf<CapsuleCollider>(gameObject).SetHeight(3.0f);
    ColliderOf<CapsuleCollider>(gameObject).GetBounds(bounds);
    EXPECT_NEAR(1.5f, bounds.m_Extent.y, 1e-5f);
    EXPECT_NEAR(0.5f, bounds.m_Extent.x, 1e-5f);
    // The box uses the fallback for a collider without a shape, a box of zero extent at the
    // transform, while the sphere and the capsule work out real extents.
    ColliderOf<BoxCollider>(gameObject).GetBounds(bounds);
    EXPECT_EQ(Vector3f(0, 5, 0), bounds.m_Center);
    EXPECT_EQ(Vector3f(0, 0, 0), bounds.m_Extent);
}

TEST_F(ColliderTest, TriggersAreHiddenFromRaysOnlyWhenTheManagerSaysSo)
{
    GameObject& gameObject = Make("Trigger", {"BoxCollider"}, Vector3f(0, 0, 0));
    BoxCollider& box = ColliderOf<BoxCollider>(gameObject);
    m_Manager->SetRaycastsHitTriggers(false);
    box.SetIsTrigger(true);
    EXPECT_TRUE(box.GetShape()->GetFlags() & kKitShapeDisableRaycasting);
    m_Manager->SetRaycastsHitTriggers(true);
    // The trigger value is already true, but the call has to reach the shape flags again after the
    // manager's setting changed. A setter that skipped equal values could leave raycasting
    // disabled.
    box.SetIsTrigger(true);
    EXPECT_FALSE(box.GetShape()->GetFlags() & kKitShapeDisableRaycasting);
    EXPECT_TRUE(box.GetShape()->IsTrigger());
}

TEST_F(ColliderTest, LayerChangesReachTheShapeGroup)
{
    GameObject& gameObject = Make("Box", {"BoxCollider"}, Vector3f(0, 0, 0));
    // The layer number is used unchanged as the shape's group, so the kit's group filters can be
    // indexed by layer.
    gameObject.SetLayer(5);
    EXPECT_EQ(5, ColliderOf<BoxCollider>(gameObject).GetShape()->GetGroup());
}

TEST_F(ColliderTest, MaterialsClampOnLoadCopyPerOwnerAndFallBackWhenDestroyed)
{
    PhysicMaterial* material =
        static_cast<PhysicMaterial*>(CreateObjectFromClassId(kClassIDPhysicMaterial, 0, nullptr, kCreateObjectDefault));
    Keep(*material);
    material->Reset();
    material->SetName("Rubber");
    material->SetBounciness(1.5f);
    // Loading limits the bounciness to 1 before it reaches the kit. The setter called afterwards
    // does not: the same 1.5 arrives there unchanged and is also what the getter returns.
    material->AfterLoad(kAfterLoadDefault);
    KitMaterialDesc desc;
    GetDynamicsScene()->GetMaterial(material->GetMaterialIndex(), desc);
    EXPECT_EQ(1.0f, desc.restitution);
    material->SetBounciness(1.5f);
    GetDynamicsScene()->GetMaterial(material->GetMaterialIndex(), desc);
    EXPECT_EQ(1.5f, desc.restitution);
    EXPECT_EQ(1.5f, material->GetBounciness());

    // A direction as short as 0.05 counts as no direction: the anisotropic flag stays clear and
    // the kit gets a zero vector. The longer (0, 3, 0) below sets the flag and is normalised to
    // (0, 1, 0).
    material->SetFrictionDirection2(Vector3f(0.05f, 0, 0));
    GetDynamicsScene()->GetMaterial(material->GetMaterialIndex(), desc);
    EXPECT_FALSE(desc.flags & kKitMaterialAnisotropic);
    EXPECT_EQ(0.0f, desc.directionOfAnisotropy.x);
    material->SetFrictionDirection2(Vector3f(0, 3, 0));
    GetDynamicsScene()->GetMaterial(material->GetMaterialIndex(), desc);
    EXPECT_TRUE(desc.flags & kKitMaterialAnisotropic);
    EXPECT_EQ(1.0f, desc.directionOfAnisotropy.y);

    GameObject& gameObject = Make("Box", {"BoxCollider"}, Vector3f(0, 0, 0));
    BoxCollider& box = ColliderOf<BoxCollider>(gameObject);
    box.SetMaterial(PPtr<PhysicMaterial>(material));
    EXPECT_EQ(material->GetMaterialIndex(), box.GetShape()->GetMaterialIndex());
    // The collider gets a copy of its own with a separate kit index, so changing the copy leaves
    // other users of the original alone. Asking again with that copy and the same owner returns it
    // as it is, with no further copy.
    PhysicMaterial* copy = PhysicMaterial::GetInstance(material, &box);
    Keep(*copy);
    EXPECT_STREQ("Rubber (Instance)", copy->GetName());
    EXPECT_EQ(copy, PhysicMaterial::GetInstance(copy, &box));
    EXPECT_NE(material->GetMaterialIndex(), copy->GetMaterialIndex());

    // Without a source material the owner gets a new one with default values, named as an instance
    // of "Default".
    PhysicMaterial* fresh = PhysicMaterial::GetInstance(nullptr, &box);
    Keep(*fresh);
    EXPECT_STREQ("Default (Instance)", fresh->GetName());
    EXPECT_EQ(0.4f, fresh->GetDynamicFriction());
    EXPECT_EQ(0.4f, fresh->GetStaticFriction());

    // A destroyed material's shapes use the scene default.
    const int index = material->GetMaterialIndex();
    // The index was read beforehand because the material cannot be asked once it is destroyed.
    // Shapes may still carry that index, so its slot has to go on answering with usable values.
    DestroyEngineObject(material);
    KitMaterialDesc fallback, scene0;
    GetDynamicsScene()->GetMaterial(index, fallback);
    GetDynamicsScene()->GetMaterial(0, scene0);
    EXPECT_EQ(scene0.dynamicFriction, fallback.dynamicFriction);
}

TEST_F(ColliderTest, MaterialsKeepTheirKitIndicesAcrossASceneRebuild)
{
    auto makeMaterial = [this](float friction) {
        PhysicMaterial* material = static_cast<PhysicMaterial*>(
            CreateObjectFromClassId(kClassIDPhysicMaterial, 0, nullptr, kCreateObjectDefault));
        Keep(*material);
        material->Reset();
        material->SetDynamicFriction(friction);
        material->AfterLoad(kAfterLoadDefault);
        return material;
    };
    // The two frictions differ so that a value read back by index shows which material it belongs
    // to. Destroying the first leaves a free index, which a rebuild that renumbered the materials
    // could fill with the second.
    PhysicMaterial* gone = makeMaterial(0.1f);
    PhysicMaterial* kept = makeMaterial(0.9f);
    const int goneIndex = gone->GetMaterialIndex();
    const int keptIndex = kept->GetMaterialIndex();
    DestroyEngineObject(gone);

    // A filter setting the old scene had and a new one does not shows the rebuild.
    GetDynamicsScene()->SetActorGroupPairFlags(9, 9, 14);
    // The rebuild puts a new scene in place, so a scene pointer taken earlier must not be kept;
    // the test calls GetDynamicsScene afresh each time. The box is made after the rebuild.
    m_Manager->RebuildEmptyPhysicsScene();
    // An assertion, because the material checks below would prove nothing if the old scene were
    // still in use.
    ASSERT_EQ(0u, GetDynamicsScene()->GetActorGroupPairFlags(9, 9));
    KitMaterialDesc desc;
    EXPECT_EQ(keptIndex, kept->GetMaterialIndex());
    ASSERT_TRUE(GetDynamicsScene()->IsMaterialUsed(keptIndex));
    GetDynamicsScene()->GetMaterial(keptIndex, desc);
    EXPECT_EQ(0.9f, desc.dynamicFriction);
    // The destroyed material's index is free again, and the kept one still reaches new shapes.
    EXPECT_FALSE(GetDynamicsScene()->IsMaterialUsed(goneIndex));
    // The new material takes the index the destroyed one gave up, so the free slot is known to the
    // new scene too.
    EXPECT_EQ(goneIndex, makeMaterial(0.5f)->GetMaterialIndex());
    GameObject& gameObject = Make("Box", {"BoxCollider"}, Vector3f(0, 0, 0));
    ColliderOf<BoxCollider>(gameObject).SetMaterial(PPtr<PhysicMaterial>(kept));
    EXPECT_EQ(keptIndex, ColliderOf<BoxCollider>(gameObject).GetShape()->GetMaterialIndex());
}

TEST_F(ColliderTest, PrimitivesGetTheirFittedColliders)
{
    GameObject* cube = CreatePrimitive(3);
    ASSERT_TRUE(cube);
    // The object did not come from Make, so its id is entered in the fixture's list by hand.
    m_GameObjectIDs.push_back(cube->GetInstanceID());
    std::vector<std::string> names;
    for (int i = 0; i < cube->GetComponentCount(); ++i)
        names.push_back(ClassIdToName(cube->GetComponentClassIdAtIndex(i)));
    // The list is compared in order, so the sequence in which the components are added counts as
    // well as which ones are present.
    EXPECT_EQ((std::vector<std::string>{"Transform", "MeshFilter", "BoxCollider", "MeshRenderer"}), names);
    EXPECT_EQ(Vector3f(1, 1, 1), ColliderOf<BoxCollider>(*cube).GetSize());
}

namespace
{
// A unit cube with its corner, not its centre, at the origin: an object at x = 5 covers x from 5
// to 6. Corner 6 is (1, 1, 1), which makes it handy for checking a scale.
const Vector3f kMeshColliderCorners[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0),
                                         Vector3f(0, 0, 1), Vector3f(1, 0, 1), Vector3f(1, 1, 1), Vector3f(0, 1, 1)};
// Two triangles for each of the six faces, 36 indices in all. They are wound so that (b - a) x (c
// - a) points out of the cube; 0, 2, 1 gives (0, 0, -1). The hit normals tested below rest on this
// winding.
const uint32_t kMeshColliderTriangles[] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                           3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
} // namespace

TEST_F(ColliderTest, UnscaledMeshCollidersShareTheKitMeshScaledOnesCookTheirOwn)
{
    Mesh* mesh = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
    Keep(*mesh);
    mesh->SetVertices(kMeshColliderCorners, 8);
    mesh->SetTriangles(kMeshColliderTriangles, 36, 0, false);
    GameObject& a = Make("A", {"MeshCollider"}, Vector3f(0, 0, 0));
    GameObject& b = Make("B", {"MeshCollider"}, Vector3f(5, 0, 0));
    MeshCollider& first = ColliderOf<MeshCollider>(a);
    MeshCollider& second = ColliderOf<MeshCollider>(b);
    first.SetSharedMesh(PPtr<Mesh>(mesh));
    second.SetSharedMesh(PPtr<Mesh>(mesh));
    ASSERT_TRUE(first.GetShape() && second.GetShape());
    EXPECT_TRUE(first.UsesSharedKitMesh());
    EXPECT_EQ(first.GetShape()->GetDesc().triangleMesh, second.GetShape()->GetDesc().triangleMesh);

    // The scale is baked into vertices of the collider's own, so the shared kit mesh can no longer
    // serve: corner 6 moves from (1, 1, 1) to (2, 2, 2). Back at scale 1 the collider returns to
    // the shared mesh and its own is not needed.
    TransformOf(b).SetLocalScale(Vector3f(2, 2, 2));
    ASSERT_TRUE(second.GetShape());
    EXPECT_FALSE(second.UsesSharedKitMesh());
    EXPECT_EQ(2.0f, second.GetShape()->GetDesc().triangleMesh->GetVertices()[6].x);
    TransformOf(b).SetLocalScale(Vector3f(1, 1, 1));
    EXPECT_TRUE(second.UsesSharedKitMesh());

    // Destroying one keeps the other's shape and the shared mesh.
    KitTriangleMesh* shared = first.GetShape()->GetDesc().triangleMesh;
    // The shared kit mesh must outlive any single collider that uses it. Releasing it along with
    // the first shape would leave the second one pointing at freed data.
    DestroyObjectImmediate(&first);
    ASSERT_TRUE(second.GetShape());
    EXPECT_EQ(shared, second.GetShape()->GetDesc().triangleMesh);
    RaycastHit hit;
    EXPECT_TRUE(second.Raycast(Ray(Vector3f(5.5f, 0.5f, -5), Vector3f(0, 0, 1)), 100.0f, hit));

    // A destroyed mesh takes the shape first.
    DestroyEngineObject(mesh);
    EXPECT_EQ(nullptr, second.GetShape());
}

TEST_F(ColliderTest, MeshCollidersFollowEveryKindOfTransformChange)
{
    Mesh* mesh = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
    Keep(*mesh);
    mesh->SetVertices(kMeshColliderCorners, 8);
    mesh->SetTriangles(kMeshColliderTriangles, 36, 0, false);
    GameObject& gameObject = Make("Swept", {"MeshCollider"}, Vector3f(0, 0, 0));
    MeshCollider& collider = ColliderOf<MeshCollider>(gameObject);
    collider.SetSharedMesh(PPtr<Mesh>(mesh));
    Transform& transform = TransformOf(gameObject);
    // Whether a ray down through (x, z) hits the collider, and where.
    auto hitDown = [&collider](float x, float z, RaycastHit& hit) {
        // Starting at 50 with length 100 the ray reaches down to -50, so it also finds the
        // mirrored cube, which lies below zero.
        return collider.Raycast(Ray(Vector3f(x, 50, z), Vector3f(0, -1, 0)), 100.0f, hit);
    };
    RaycastHit hit;

    struct Change
    {
        const char* what;
        void (*apply)(Transform&);
        Vector3f inside;   // a point over the moved cube's top
        float top;         // the height of its top there
        bool sharedKitMesh; // the shape stays on the mesh's shared kit mesh
    };
    // The changes add up, since each one starts from the state the previous one left. Moved to x =
    // 10 and turned a quarter about y, the cube covers x 10 to 11 and z -1 to 0. At scale 2 it
    // covers x 10 to 12 and z -2 to 0, and (11.5, -1.5) would miss an unscaled cube. Mirrored in y
    // it spans -1 to 0, so its top is at 0.
    const Change changes[] = {
        {"position", [](Transform& t) { t.SetPosition(Vector3f(10, 0, 0)); }, Vector3f(10.5f, 0, 0.5f), 1.0f, true},
        {"rotation", [](Transform& t) { t.SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.5707964f)); },
         Vector3f(10.5f, 0, -0.5f), 1.0f, true},
        {"scale", [](Transform& t) { t.SetLocalScale(Vector3f(2, 2, 2)); }, Vector3f(11.5f, 0, -1.5f), 2.0f, false},
        {"scale back", [](Transform& t) { t.SetLocalScale(Vector3f(1, 1, 1)); }, Vector3f(10.5f, 0, -0.5f), 1.0f,
         true},
        {"mirror", [](Transform& t) { t.SetLocalScale(Vector3f(1, -1, 1)); }, Vector3f(10.5f, 0, -0.5f), 0.0f,
         false},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.what);
        change.apply(transform);
        ASSERT_TRUE(collider.GetShape());
        EXPECT_EQ(change.sharedKitMesh, collider.UsesSharedKitMesh());
        ASSERT_TRUE(hitDown(change.inside.x, change.inside.z, hit));
        EXPECT_NEAR(change.top, hit.point.y, 1e-3f);
        // The face met from outside: its normal points back along the ray.
        EXPECT_GT(hit.normal.y, 0.9f);
        // This is where the cube stood before the first change, so a shape left behind at the old
        // pose would be hit.
        EXPECT_FALSE(hitDown(0.5f, 0.5f, hit));
    }

    // A parent change rebuilds the shape where the collider now is; under a body the shape
    // moves with the child and the body's mass frame follows.
    transform.SetLocalScale(Vector3f(1, 1, 1));
    GameObject& body = Make("Carrier", {"Rigidbody"}, Vector3f(20, 0, 0));
    BodyOf(body).SetIsKinematic(true);
    // Changing the parent keeps the world pose, so the next ray still hits at (10.5, -0.5),
    // although the shape now belongs to the carrier's actor and no longer to a static one.
    transform.SetParent(&TransformOf(body));
    ASSERT_TRUE(collider.GetShape());
    EXPECT_EQ(&BodyOf(body), collider.GetRigidbody());
    ASSERT_TRUE(hitDown(10.5f, -0.5f, hit));
    const Vector3f centreBefore = BodyOf(body).GetCenterOfMass();
    // The carrier stands at x = 20, so the cube moves to x 22 to 23. Relative to the body its
    // centre goes from -9.5 to 2.5, which the centre of mass has to follow.
    transform.SetLocalPosition(Vector3f(2, 0, 0));
    ASSERT_TRUE(hitDown(22.5f, -0.5f, hit));
    EXPECT_FALSE(hitDown(10.5f, -0.5f, hit));
    EXPECT_NE(centreBefore.x, BodyOf(body).GetCenterOfMass().x);
}

TEST_F(ColliderTest, TextureCoordinatesAtAHitInterpolateTheHitTrianglesUVs)
{
    Mesh* mesh = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
    Keep(*mesh);
    mesh->SetVertices(kMeshColliderCorners, 8);
    // UVs linear in the position, so any triangle of the face gives the same value.
    Vector2f uv[8];
    for (int i = 0; i < 8; ++i)
        uv[i] = Vector2f(0.5f * kMeshColliderCorners[i].x + 0.1f, kMeshColliderCorners[i].y);
    mesh->SetUV(uv, 8);
    mesh->SetTriangles(kMeshColliderTriangles, 36, 0, false);
    GameObject& gameObject = Make("Textured", {"MeshCollider"}, Vector3f(0, 0, 0));
    MeshCollider& collider = ColliderOf<MeshCollider>(gameObject);
    collider.SetSharedMesh(PPtr<Mesh>(mesh));
    RaycastHit hit;
    // The ray meets the z = 0 face at (0.25, 0.75), so the expected coordinates are 0.5 * 0.25 +
    // 0.1 = 0.225 and 0.75.
    ASSERT_TRUE(collider.Raycast(Ray(Vector3f(0.25f, 0.75f, -5), Vector3f(0, 0, 1)), 100.0f, hit));
    const Vector2f barycentric(hit.u, hit.v);
    const Vector2f first = CalculateRaycastTexCoord(&collider, barycentric, hit.faceIndex, 0);
    EXPECT_NEAR(0.225f, first.x, 1e-5f);
    EXPECT_NEAR(0.75f, first.y, 1e-5f);
    // Without a second set, channel 1 reads the first.
    EXPECT_EQ(first, CalculateRaycastTexCoord(&collider, barycentric, hit.faceIndex, 1));

    Vector2f uv1[8];
    for (int i = 0; i < 8; ++i)
        uv1[i] = Vector2f(kMeshColliderCorners[i].y, kMeshColliderCorners[i].x);
    // The second set swaps the axes, so the same hit must now give (0.75, 0.25) on channel 1. The
    // earlier hit can be reused because the triangles have not changed.
    mesh->SetUV1(uv1, 8);
    const Vector2f second = CalculateRaycastTexCoord(&collider, barycentric, hit.faceIndex, 1);
    EXPECT_NEAR(0.75f, second.x, 1e-5f);
    EXPECT_NEAR(0.25f, second.y, 1e-5f);

    // No triangle, no mesh collider, no collider: (0, 0).
    EXPECT_EQ(Vector2f(0, 0), CalculateRaycastTexCoord(&collider, barycentric, 12, 0));
    // The cube has twelve triangles, numbered 0 to 11, so 12 and -1 are the nearest indices
    // outside the range on either side.
    EXPECT_EQ(Vector2f(0, 0), CalculateRaycastTexCoord(&collider, barycentric, -1, 0));
    GameObject& box = Make("Box", {"BoxCollider"}, Vector3f(5, 0, 0));
    EXPECT_EQ(Vector2f(0, 0), CalculateRaycastTexCoord(&ColliderOf<BoxCollider>(box), barycentric, 0, 0));
    EXPECT_EQ(Vector2f(0, 0), CalculateRaycastTexCoord(nullptr, barycentric, 0, 0));
}

TEST_F(ColliderTest, RaycastColliderLengthScalesAndItsRadiusDependsOnTheTriggerAtCreation)
{
    GameObject& gameObject = Make("Probe", {"RaycastCollider"}, Vector3f(0, 0, 0));
    RaycastCollider& probe = ColliderOf<RaycastCollider>(gameObject);
    // The length is multiplied by the absolute y scale: 1 * |-2| = 2. The radius does not scale
    // and stays at the tiny value used for a collider that is not a trigger.
    TransformOf(gameObject).SetLocalScale(Vector3f(1, -2, 1));
    ASSERT_TRUE(probe.GetShape());
    EXPECT_FLOAT_EQ(2.0f, probe.GetShape()->GetDesc().height);
    EXPECT_FLOAT_EQ(1e-5f, probe.GetShape()->GetDesc().radius);
    EXPECT_TRUE(probe.GetShape()->GetDesc().capsuleFlags & kKitCapsuleSwept);
    probe.SetIsTrigger(true);
    EXPECT_FLOAT_EQ(1e-5f, probe.GetShape()->GetDesc().radius);
    // The radius is chosen while the descriptor is filled, so switching the trigger on leaves 1e-5
    // in place until this rebuild picks 0.05.
    probe.Create(nullptr);
    EXPECT_FLOAT_EQ(0.05f, probe.GetShape()->GetDesc().radius);
    // A zero length is raised to 1e-5 so that the kit capsule keeps a positive height.
    probe.SetLength(0.0f);
    EXPECT_FLOAT_EQ(1e-5f, probe.GetShape()->GetDesc().height);
}

TEST_F(ColliderTest, AConstantForceAgainstGravityKeepsATwoKilogramBodyUp)
{
    GameObject& gameObject = Make("Body", {"Rigidbody", "SphereCollider", "ConstantForce"}, Vector3f(0, 10, 0));
    BodyOf(gameObject).SetMass(2.0f);
    ConstantForce& force = *static_cast<ConstantForce*>(gameObject.FindComponentDerivedFrom(kClassIDConstantForce));
    // The force equals the body's weight, 2 * 9.81 = 19.62, so the two cancel and the height stays
    // at 10.
    force.m_Force = Vector3f(0, 19.62f, 0);
    for (int i = 0; i < 50; ++i)
    {
        // The force has to be applied before the step it acts in, and again for every step. With
        // the two calls swapped, the first step would run under gravity alone and the body would
        // start to sink.
        GetFixedBehaviourManager().Update();
        Step();
    }
    EXPECT_NEAR(10.0f, TransformOf(gameObject).GetPosition().y, 1e-3f);
}
