#include "Runtime/Dynamics/Collider.h"

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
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
        capsule.Recreate();
        ASSERT_TRUE(capsule.GetShape());
        EXPECT_FLOAT_EQ(c.kitRadius, capsule.GetShape()->GetDesc().radius);
        EXPECT_FLOAT_EQ(c.kitHeight, capsule.GetShape()->GetDesc().height);
    }

    GameObject& box = Make("Box", {"BoxCollider"}, Vector3f(0, 0, 0));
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
    capsule.SetHeight(4.0f);
    EXPECT_FLOAT_EQ(2.0f, capsule.GetShape()->GetDesc().height);
}

TEST_F(ColliderTest, IllegalParametersLeaveNoShape)
{
    GameObject& gameObject = Make("Sphere", {"SphereCollider"}, Vector3f(0, 0, 0));
    SphereCollider& sphere = ColliderOf<SphereCollider>(gameObject);
    LogCapture log;
    sphere.SetRadius(std::numeric_limits<float>::quiet_NaN());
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
    box.SetCenter(Vector3f(0, 1, 0));
    ASSERT_TRUE(box.GetShape());
    EXPECT_FALSE(box.GetShape()->GetActor()->IsDynamic());
    EXPECT_EQ(nullptr, box.GetRigidbody());
    AABB bounds;
    box.GetBounds(bounds);
    EXPECT_NEAR(3.0f, bounds.m_Center.y, 1e-4f);

    RaycastHit hit;
    EXPECT_TRUE(box.Raycast(Ray(Vector3f(1, 10, 3), Vector3f(0, -1, 0)), std::numeric_limits<float>::infinity(), hit));
    EXPECT_NEAR(6.5f, hit.distance, 1e-3f);
    EXPECT_EQ(&box, hit.collider);
    EXPECT_FALSE(box.Raycast(Ray(Vector3f(5, 10, 3), Vector3f(0, -1, 0)), 100.0f, hit));
}

TEST_F(ColliderTest, SphereAndCapsuleBoundsNeedNoShape)
{
    GameObject& gameObject = Make("Shapes", {"SphereCollider", "CapsuleCollider", "BoxCollider"}, Vector3f(0, 5, 0));
    gameObject.Deactivate(kDeactivateByScript);
    AABB bounds;
    ColliderOf<SphereCollider>(gameObject).GetBounds(bounds);
    EXPECT_EQ(Vector3f(0.5f, 0.5f, 0.5f), bounds.m_Extent);
    ColliderOf<CapsuleCollider>(gameObject).SetHeight(3.0f);
    ColliderOf<CapsuleCollider>(gameObject).GetBounds(bounds);
    EXPECT_NEAR(1.5f, bounds.m_Extent.y, 1e-5f);
    EXPECT_NEAR(0.5f, bounds.m_Extent.x, 1e-5f);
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
    box.SetIsTrigger(true);
    EXPECT_FALSE(box.GetShape()->GetFlags() & kKitShapeDisableRaycasting);
    EXPECT_TRUE(box.GetShape()->IsTrigger());
}

TEST_F(ColliderTest, LayerChangesReachTheShapeGroup)
{
    GameObject& gameObject = Make("Box", {"BoxCollider"}, Vector3f(0, 0, 0));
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
    material->AfterLoad(kAfterLoadDefault);
    KitMaterialDesc desc;
    GetDynamicsScene()->GetMaterial(material->GetMaterialIndex(), desc);
    EXPECT_EQ(1.0f, desc.restitution);
    material->SetBounciness(1.5f);
    GetDynamicsScene()->GetMaterial(material->GetMaterialIndex(), desc);
    EXPECT_EQ(1.5f, desc.restitution);
    EXPECT_EQ(1.5f, material->GetBounciness());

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
    PhysicMaterial* copy = PhysicMaterial::GetInstance(material, &box);
    Keep(*copy);
    EXPECT_STREQ("Rubber (Instance)", copy->GetName());
    EXPECT_EQ(copy, PhysicMaterial::GetInstance(copy, &box));
    EXPECT_NE(material->GetMaterialIndex(), copy->GetMaterialIndex());

    PhysicMaterial* fresh = PhysicMaterial::GetInstance(nullptr, &box);
    Keep(*fresh);
    EXPECT_STREQ("Default (Instance)", fresh->GetName());
    EXPECT_EQ(0.4f, fresh->GetDynamicFriction());
    EXPECT_EQ(0.4f, fresh->GetStaticFriction());

    // A destroyed material's shapes use the scene default.
    const int index = material->GetMaterialIndex();
    DestroyEngineObject(material);
    KitMaterialDesc fallback, scene0;
    GetDynamicsScene()->GetMaterial(index, fallback);
    GetDynamicsScene()->GetMaterial(0, scene0);
    EXPECT_EQ(scene0.dynamicFriction, fallback.dynamicFriction);
}

TEST_F(ColliderTest, PrimitivesGetTheirFittedColliders)
{
    GameObject* cube = CreatePrimitive(3);
    ASSERT_TRUE(cube);
    m_GameObjectIDs.push_back(cube->GetInstanceID());
    std::vector<std::string> names;
    for (int i = 0; i < cube->GetComponentCount(); ++i)
        names.push_back(ClassIdToName(cube->GetComponentClassIdAtIndex(i)));
    EXPECT_EQ((std::vector<std::string>{"Transform", "MeshFilter", "BoxCollider", "MeshRenderer"}), names);
    EXPECT_EQ(Vector3f(1, 1, 1), ColliderOf<BoxCollider>(*cube).GetSize());
}
