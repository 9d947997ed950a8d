/*
 * Checks the wind formulas against values worked out by hand, then the path from a zone through a
 * Tree into its renderer's property block. The fixture creates real game objects, records their
 * instance IDs and destroys them after each test. That cleanup matters because SumWindAtBounds
 * reads a process-wide list, where a leftover zone would change the sums of later tests.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Filters/Misc/MeshRenderer.h"
#include "Runtime/Filters/Misc/Tree.h"
#include "Runtime/Filters/Misc/WindZone.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
class WindTest : public testing::Test
{
protected:
    void SetUp() override { RegisterEngineClassesForTests(); }
    void TearDown() override
    {
        // Going through the ID rather than a stored pointer skips objects that a test has already
        // destroyed.
        for (int id : m_GameObjectIDs)
            if (GameObject* gameObject = ObjectDynamicCast<GameObject>(LookupObjectByInstanceIdNoLock(id)))
                DestroyGameObjectHierarchy(*gameObject);
    }
    WindZone& MakeZone(const Vector3f& position, int mode = 0)
    {
        GameObject* gameObject = CreateGameObject("Wind", {"Transform", "WindZone"});
        m_GameObjectIDs.push_back(gameObject->GetInstanceID());
        GetTransformOf(*gameObject)->SetPosition(position);
        WindZone& zone = *static_cast<WindZone*>(gameObject->FindComponentDerivedFrom(kClassIDWindZone));
        // Setting the mode after creation is enough, since the wind calculation reads it on each
        // call.
        zone.m_Mode = mode;
        return zone;
    }

    std::vector<int> m_GameObjectIDs;
};

// A box without size at the origin makes the position part of the phase 0 and puts the aim point
// on the centre.
const AABB kAtOrigin(Vector3f(0, 0, 0), Vector3f(0, 0, 0));

void ExpectWind(const Vector4f& expected, const Vector4f& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.z, actual.z);
    EXPECT_FLOAT_EQ(expected.w, actual.w);
}
} // namespace

TEST_F(WindTest, DirectionalZonesBlowAlongTheirForwardAxis)
{
    WindZone& zone = MakeZone(Vector3f(5, 5, 5));
    // At phase 0 the three cosines are 1, so the pulse is 1 + 3 * 0.333 * 0.5 = 1.4995. The zone's
    // position plays no part in directional mode.
    ExpectWind({0, 0, 1.4995f, 1.4995f}, zone.GetWindAtBounds(kAtOrigin, 0.0f));
    // The sum takes the level time itself, so this match needs that time to be 0 or very close to
    // it.
    ExpectWind({0, 0, 1.4995f, 1.4995f}, SumWindAtBounds(kAtOrigin));
    // Magnitude 0 fixes the pulse at 1, so neither the box's centre nor time 12 affects the
    // result: strength 2 along z and turbulence 3.
    zone.m_WindPulseMagnitude = 0.0f;
    zone.m_WindMain = 2.0f;
    zone.m_WindTurbulence = 3.0f;
    ExpectWind({0, 0, 2.0f, 3.0f}, zone.GetWindAtBounds(AABB(Vector3f(7, 1, 3), Vector3f(1, 1, 1)), 12.0f));
}

TEST_F(WindTest, SphericalZonesFadeWithDistanceFromTheBox)
{
    WindZone& far = MakeZone(Vector3f(0, 0, 25), 1);
    // Distance 25 exceeds the default radius 20: 1 - 625/400 is negative, which gives zero wind
    // and zero turbulence.
    ExpectWind({0, 0, 0, 0}, far.GetWindAtBounds(kAtOrigin, 0.0f));
    WindZone& near = MakeZone(Vector3f(0, 0, 10), 1);
    // At distance 10 the attenuation is 1 - 100/400 = 0.75.
    const float pulse = 1.4995f * 0.75f;
    ExpectWind({0, 0, -pulse, pulse}, near.GetWindAtBounds(kAtOrigin, 0.0f));
    // On its aim point a zone has no direction (and no NaN).
    WindZone& inside = MakeZone(Vector3f(0, 0, 0), 1);
    ExpectWind({0, 0, 0, 1.4995f}, inside.GetWindAtBounds(kAtOrigin, 0.0f));
    // The far zone adds nothing, the near one both wind and turbulence, and the one at the origin
    // turbulence alone.
    ExpectWind({0, 0, -pulse, pulse + 1.4995f}, SumWindAtBounds(kAtOrigin));
    // Disabling must take the zone off the active list, leaving the turbulence of the zone at the
    // origin.
    near.SetEnabled(false);
    ExpectWind({0, 0, 0, 1.4995f}, SumWindAtBounds(kAtOrigin));
}

TEST_F(WindTest, TreesKeepOneWindRecordInTheirRenderersBlock)
{
    MakeZone(Vector3f(0, 0, 0));
    GameObject* gameObject = CreateGameObject("Tree", {"Transform", "MeshRenderer", "Tree"});
    m_GameObjectIDs.push_back(gameObject->GetInstanceID());
    Tree& tree = *static_cast<Tree*>(gameObject->FindComponentDerivedFrom(kClassIDTree));
    EXPECT_EQ(Component::kWantsWillRenderObject, tree.GetSupportedMessagesMask());
    MeshRenderer& renderer = *static_cast<MeshRenderer*>(gameObject->FindComponentDerivedFrom(kClassIDMeshRenderer));
    // An unrelated property goes in first, so the checks below also show that the tree replaces
    // the block's contents instead of appending to them.
    renderer.GetPropertyBlock().AddFloat(ShaderPropertyName("_Other"), 1.0f);
    tree.OnWillRenderObject();
    tree.OnWillRenderObject();
    MaterialPropertyBlock& block = renderer.GetPropertyBlock();
    // One record is two 32-bit words and four floats, 8 + 16 = 24 bytes. Two calls must not leave
    // two records, and the assert stops the test before memcpy could read past a shorter block.
    ASSERT_EQ(24, block.GetUsed());
    uint32_t record[6];
    std::memcpy(record, block.GetData(), sizeof(record));
    EXPECT_EQ(static_cast<uint32_t>(ShaderPropertyName("_Wind").index), record[0]);
    float wind[4];
    std::memcpy(wind, &record[2], sizeof(wind));
    // Index 2 is z, the forward axis of the unrotated default zone.
    EXPECT_FLOAT_EQ(1.4995f, wind[2]);
}
