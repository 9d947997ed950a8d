/*
 * Checks the built-in requirement table through its two query functions, with one case per class,
 * covering rows inherited from a base class and the flag that is not inherited.
 */
#include "Runtime/BaseClasses/ComponentRequirement.h"

#include "Runtime/BaseClasses/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ComponentRequirementTest, RowsApplyToSubclassesAndMultiplesAreExactClasses)
{
    // Classes have to be registered before the first query, because the table is expanded over the
    // hierarchy only once.
    RegisterEngineClassesForTests();
    struct Case
    {
        int m_ClassID;
        std::vector<int> m_Required;
        bool m_AllowsMultiple;
    };
    // Requirements are direct ones: HingeJoint inherits Rigidbody from the Joint row, but not the
    // Transform that Rigidbody itself requires.
    const Case cases[] = {
        {kClassIDHingeJoint, {kClassIDRigidbody}, true},
        {kClassIDSpringJoint, {kClassIDRigidbody}, false},
        {kClassIDJoint, {kClassIDRigidbody}, false},
        {kClassIDMeshRenderer, {kClassIDTransform}, false},
        {kClassIDCharacterController, {kClassIDTransform}, false},
        {kClassIDGUILayer, {kClassIDCamera}, false},
        {kClassIDAudioHighPassFilter, {kClassIDAudioBehaviour}, false},
        {kClassIDAudioSource, {kClassIDTransform}, true},
        {kClassIDTransform, {}, false},
        {kClassIDMeshParticleEmitter, {}, false},
        {kClassIDMonoBehaviour, {}, true},
        {kClassIDNetworkView, {}, true},
    };
    // Twice: the second query must not register the table again.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.m_Required, GetRequiredComponents(c.m_ClassID)) << c.m_ClassID;
            EXPECT_EQ(c.m_AllowsMultiple, DoesComponentAllowMultiple(c.m_ClassID)) << c.m_ClassID;
        }
    }
}
