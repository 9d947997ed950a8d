/*
 * Checks clip playback end to end: blending and layers, curve binding, wrapping, fades, play
 * modes, queued clones, manager lists and visibility culling. The fixture builds a two-object
 * hierarchy and clips whose keys lie at 0 and 1, so expected values can be worked out by hand.
 * Tests either set states directly and call Sample, or start them with Play and pass
 * UpdateAnimation an absolute time counted from the time manager's clock. Results are read back
 * from the transforms, materials or components the curves drive. Clips must be added to the
 * Animation before their states are looked up, and the managers must exist before the objects and
 * outlive them.
 */
#include "Runtime/Animation/Animation.h"

#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/AnimationTestSupport.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Filters/Misc/Renderer.h"
#include "Runtime/GameCode/BehaviourTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A root "Root" (Transform, Animation) with a child "Arm", the managers an animation uses, and
// clips made in code.
class AnimationPlayTest : public ::testing::Test
{
protected:
    // The managers come first because creating and playing an Animation uses their slots. Root is
    // made before Arm so that Arm can be parented to it.
    void SetUp() override
    {
        m_Managers.reset(new AnimationManagersScope());
        m_Root = Make("Root", {"Transform", "Animation"});
        m_Arm = Make("Arm", {"Transform"}, m_Root);
        m_Animation = static_cast<Animation*>(m_Root->FindComponentDerivedFrom(kClassIDAnimation));
    }
    void TearDown() override
    {
        // Root comes first in the list and takes its children with it, so a later ID may no longer
        // resolve. Looking each object up again by instance ID skips those already gone, which a
        // stored pointer could not do.
        for (int instanceID : m_GameObjectIDs)
        {
            GameObject* gameObject = ObjectDynamicCast<GameObject>(LookupObjectByInstanceIdNoLock(instanceID));
            if (gameObject != nullptr && !gameObject->IsBeingDestroyed())
                DestroyGameObjectHierarchy(*gameObject);
        }
        // Clips go after the game objects, so the states that played them are no longer there to
        // be told of the loss.
        for (int instanceID : m_ClipIDs)
            if (Object* clip = LookupObjectByInstanceIdNoLock(instanceID))
                DestroyEngineObject(clip);
        // Must stay last: animations join the animation manager's lists, so that manager has to be
        // present while they are destroyed.
        m_Managers.reset();
    }

    // Records the ID for TearDown before parenting. Without a parent the object stays a root of
    // its own.
    GameObject* Make(const char* name, const std::vector<std::string>& components, GameObject* parent = nullptr)
    {
        GameObject* gameObject = CreateGameObject(name, components);
        m_GameObjectIDs.push_back(gameObject->GetInstanceID());
        if (parent != nullptr)
            Tr(*gameObject).SetParent(&Tr(*parent));
        return gameObject;
    }
    static Transform& Tr(GameObject& gameObject)
    {
        return *static_cast<Transform*>(gameObject.FindComponentDerivedFrom(kClassIDTransform));
    }

    // The clip is recorded for TearDown but not added to the Animation; the caller adds it once
    // the curves are in place, or hands it to SampleAnimation without adding it.
    AnimationClip* NewClip(const char* name, int wrapMode = 0)
    {
        AnimationClip* clip =
            static_cast<AnimationClip*>(CreateObjectFromClassId(kClassIDAnimationClip, 0, nullptr, kCreateObjectDefault));
        clip->SetName(name);
        clip->SetWrapMode(wrapMode);
        m_ClipIDs.push_back(clip->GetInstanceID());
        return clip;
    }
    // x of the position of `path` from (t0, x0) to (t1, x1), linear.
    static void AddPositionX(AnimationClip& clip, const char* path, float t0, float x0, float t1, float x1)
    {
        AnimationClip::Vector3Curve record;
        record.path = path;
        record.curve.AddKey(t0, Vector3f(x0, 0.0f, 0.0f));
        record.curve.AddKey(t1, Vector3f(x1, 0.0f, 0.0f));
        clip.GetPositionCurves().push_back(record);
        // The record went straight into the clip's own vector, which the clip cannot notice, so it
        // has to be told that its curves changed.
        clip.NotifyChanged();
    }
    // Holds the same rotation at 0 and 1. The second key matters: a curve with one key is bound
    // but drives nothing, as the one-key case in the binding test shows.
    static void AddRotation(AnimationClip& clip, const char* path, const Quaternionf& q)
    {
        AnimationClip::QuaternionCurve record;
        record.path = path;
        record.curve.AddKey(0.0f, q);
        record.curve.AddKey(1.0f, q);
        clip.GetRotationCurves().push_back(record);
        clip.NotifyChanged();
    }
    // Both keys hold x, so the sampled value does not depend on the state's time and a blend
    // result shows the weights alone. The clip's name becomes the state's name.
    AnimationClip* ConstantClip(const char* name, float x, const char* path = "Arm")
    {
        AnimationClip* clip = NewClip(name);
        AddPositionX(*clip, path, 0.0f, x, 1.0f, x);
        m_Animation->AddClip(*clip);
        return clip;
    }
    // The name must be that of a clip already added to m_Animation; the expectation names the
    // missing state in the test output.
    AnimationState& State(const char* name)
    {
        AnimationState* state = m_Animation->GetState(name);
        EXPECT_NE(nullptr, state) << name;
        return *state;
    }
    // Goes around Play, so no other state is stopped and no fade starts. The layer is written on
    // every call, which puts a state back on layer 0 when an earlier case had moved it.
    void Enable(const char* name, float weight, int layer = 0)
    {
        AnimationState& state = State(name);
        state.SetEnabled(true);
        state.SetWeight(weight);
        state.SetLayer(layer);
    }
    float ArmX() { return Tr(*m_Arm).GetLocalPosition().x; }
    float RootX() { return Tr(*m_Root).GetLocalPosition().x; }

    std::unique_ptr<AnimationManagersScope> m_Managers;
    // Instance IDs rather than pointers, since a test or a parent's destruction may remove an
    // object before TearDown reaches it.
    std::vector<int> m_GameObjectIDs;
    std::vector<int> m_ClipIDs;
    GameObject* m_Root = nullptr;
    GameObject* m_Arm = nullptr;
    // Owned by m_Root and gone with it.
    Animation* m_Animation = nullptr;
};

Quaternionf AnimTestRotationZ(float degrees)
{
    // A quaternion holds half the angle, in radians: degrees * pi / 180 / 2. For 20 degrees that
    // is about 0.1745, giving z = 0.174 and w = 0.985.
    const float half = degrees * 3.14159265f / 360.0f;
    return Quaternionf(0.0f, 0.0f, std::sin(half), std::cos(half));
}
} // namespace

TEST_F(AnimationPlayTest, WeightsNormalizePerCurveAndCascadeFromHigherLayers)
{
    struct Case
    {
        const char* what;
        float weightA;
        int layerA;
        float weightB;
        int layerB;
        float expected; // A drives x = 3, B drives x = 6
    };
    // Within a layer the weights are divided by their sum, and a lower layer gets what the higher
    // one left over. Layer 1 at 0.5 leaves 0.5, so 3 * 0.5 + 6 * 0.5 = 4.5. In the last case the
    // sum is 0.75, so the shares are 2/3 and 1/3 and x = 2 + 2 = 4.
    const Case cases[] = {
        {"alone at 0.2 the full value", 0.2f, 0, 0.0f, 0, 3.0f},
        {"layer 1 at 1 hides layer 0", 1.0f, 1, 1.0f, 0, 3.0f},
        {"layer 1 at 0.5 over layer 0 at 1: half each", 0.5f, 1, 1.0f, 0, 4.5f},
        {"0.5 and 0.25 in one layer: 2/3 and 1/3", 0.5f, 0, 0.25f, 0, 3.0f * 2.0f / 3.0f + 6.0f / 3.0f},
    };
    ConstantClip("A", 3.0f);
    ConstantClip("B", 6.0f);
    for (const Case& c : cases)
    {
        // Disables both states but keeps their weights and layers from the previous case, which is
        // why the lines below write them again.
        m_Animation->Stop();
        Enable("A", c.weightA, c.layerA);
        if (c.weightB > 0.0f)
            Enable("B", c.weightB, c.layerB);
        else
            State("B").SetWeight(0.0f);
        m_Animation->Sample();
        EXPECT_NEAR(c.expected, ArmX(), 1e-5f) << c.what;
    }
}

TEST_F(AnimationPlayTest, ALowerLayerStillDrivesTheCurvesOnlyItHas)
{
    AnimationClip* top = ConstantClip("Top", 3.0f);
    AnimationClip* bottom = NewClip("Bottom");
    AddPositionX(*bottom, "Arm", 0.0f, 6.0f, 1.0f, 6.0f);
    // The empty path is the object that holds the Animation, here Root. Top has no such curve.
    AddPositionX(*bottom, "", 0.0f, 9.0f, 1.0f, 9.0f);
    m_Animation->AddClip(*bottom);
    (void)top;
    Enable("Top", 1.0f, 1);
    Enable("Bottom", 1.0f, 0);
    m_Animation->Sample();
    // Top uses up the whole weight on Arm's curve, so Bottom adds nothing there. The leftover is
    // counted per curve, so Root's curve still has its full weight for Bottom.
    EXPECT_FLOAT_EQ(3.0f, ArmX());
    EXPECT_FLOAT_EQ(9.0f, RootX());
}

TEST_F(AnimationPlayTest, QuaternionsBlendTheShortWayAndAdditiveWeightsClampToOne)
{
    AnimationClip* a = NewClip("A");
    AddRotation(*a, "Arm", AnimTestRotationZ(10.0f));
    m_Animation->AddClip(*a);
    AnimationClip* b = NewClip("B");
    // Added as they stand, the two quaternions would nearly cancel and normalize to a turn of 200
    // degrees. Only flipping one into the other's hemisphere first gives the 20 degrees halfway
    // between 10 and 30.
    AddRotation(*b, "Arm", -AnimTestRotationZ(30.0f)); // the same rotation from the other hemisphere
    m_Animation->AddClip(*b);
    Enable("A", 0.5f);
    Enable("B", 0.5f);
    m_Animation->Sample();
    const Quaternionf q = Tr(*m_Arm).GetLocalRotation();
    const Quaternionf expected = AnimTestRotationZ(20.0f);
    // q and -q are the same rotation, so the dot product may come out as 1 or -1; the absolute
    // value accepts both.
    EXPECT_NEAR(1.0f, std::fabs(Dot(q, expected)), 1e-5f);

    // Additive: (sample − first key) added, the weight clamped into [0, 1].
    AnimationClip* base = ConstantClip("Base", 1.0f);
    AnimationClip* add = NewClip("Add");
    AddPositionX(*add, "Arm", 0.0f, 1.0f, 1.0f, 3.0f);
    m_Animation->AddClip(*add);
    (void)base;
    // At time 0.5 the additive clip reads 2 and its first key is 1, so it adds 1 times its weight
    // to the base of 1. Weight 2 is clamped to 1 and gives 2, not 3.
    const struct
    {
        float weight;
        float expected;
    } additive[] = {{2.0f, 1.0f + 1.0f}, {0.5f, 1.0f + 0.5f}, {0.0f, 1.0f}};
    for (const auto& c : additive)
    {
        m_Animation->Stop();
        Enable("Base", 1.0f);
        AnimationState& state = State("Add");
        state.SetBlendMode(AnimationState::kAdditive);
        state.SetEnabled(true);
        state.SetWeight(c.weight);
        state.SetTime(0.5);
        m_Animation->Sample();
        EXPECT_NEAR(c.expected, ArmX(), 1e-5f) << c.weight;
    }
}

TEST_F(AnimationPlayTest, ThirtyThreeStatesBlendAsThirtyTwoWould)
{
    for (int count : {32, 33})
    {
        m_Animation->Stop();
        for (int i = 0; i < count; ++i)
        {
            const std::string name = "S" + std::to_string(i);
            // The second round finds S0 to S31 from the first and creates only S32.
            if (m_Animation->GetState(name) == nullptr)
                ConstantClip(name.c_str(), float(i));
        }
        for (int i = 0; i < count; ++i)
            Enable(("S" + std::to_string(i)).c_str(), 1.0f);
        m_Animation->Sample();
        // Equal weights give the mean of 0 to count - 1: 15.5 for 32 states and 16 for 33. Losing
        // the 33rd state would leave 15.5 in the second round.
        EXPECT_NEAR((count - 1) / 2.0f, ArmX(), 1e-4f) << count;
    }
}

TEST_F(AnimationPlayTest, NothingContributingLeavesThePoseAlone)
{
    ConstantClip("A", 3.0f);
    // 7 is neither the origin nor the clip's 3, so it shows both a reset to a default and a sample
    // of the disabled state.
    Tr(*m_Arm).SetLocalPosition(Vector3f(7.0f, 0.0f, 0.0f));
    m_Animation->Sample();
    EXPECT_FLOAT_EQ(7.0f, ArmX());
}

TEST_F(AnimationPlayTest, MaterialAttributesParseToKindIndexAndComponent)
{
    struct Case
    {
        const char* attribute;
        bool binds;
        int type;
        int materialIndex;
        int component;
    };
    // A bracketed prefix picks the material slot, 0 without one, and must be followed by a dot, so
    // "[2]_Color" is refused. Scale and offset share one vector: scale.x is component 0, offset.x
    // is 2 and offset.y is 3. Colour components go by r, g, b, a or x, y, z, w; q is neither. A
    // bare property name binds as a float.
    const Case cases[] = {
        {"[1]._Color.a", true, kBindMaterialColor, 1, 3},
        {"_MainTex.offset.y", true, kBindMaterialScaleOffset, 0, 3},
        {"_MainTex.offset.x", true, kBindMaterialScaleOffset, 0, 2},
        {"_MainTex.scale.x", true, kBindMaterialScaleOffset, 0, 0},
        {"_MainTex.rotation", true, kBindMaterialUVRotation, 0, 0},
        {"_Color.r", true, kBindMaterialColor, 0, 0},
        {"_Color.y", true, kBindMaterialColor, 0, 1},
        {"_Shininess", true, kBindMaterialFloat, 0, 0},
        {"[2]_Color", false, 0, 0, 0},
        {"_Color.q", false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        AnimationBinder::Binding binding;
        ASSERT_EQ(c.binds, AnimationBinder::ParseMaterialAttribute(c.attribute, binding)) << c.attribute;
        // A refused attribute promises nothing about the binding's fields, so they are not
        // compared.
        if (!c.binds)
            continue;
        EXPECT_EQ(c.type, binding.type) << c.attribute;
        EXPECT_EQ(c.materialIndex, binding.materialIndex) << c.attribute;
        EXPECT_EQ(c.component, binding.component) << c.attribute;
    }
}

TEST_F(AnimationPlayTest, CurveHashesFollowTheElfHashAndAvoidZeroAndOne)
{
    EXPECT_EQ(0u, ELFHash(""));
    EXPECT_EQ(0x61u, ELFHash("a"));
    EXPECT_EQ((0x61u << 4) + 0x62u, ELFHash("ab"));
    // -23 is 0xFFFFFFE9 as 32 bits. Its top four bits, shifted down by 24, are 0xF0; E9 xor F0 is
    // 19, and clearing the top four bits leaves 0x0FFFFF19. An unsigned byte would give just 0xE9.
    EXPECT_EQ(0x0FFFFF19u, ELFHash("\xE9")); // bytes are signed: -23, whose top bits fold down
    // Empty strings hash to 0, so the xor of the three parts is the third argument itself: 0 here
    // and 1 on the next line. Both results are replaced by 2.
    EXPECT_EQ(2u, CurveID::ComputeHash("", "", 0));
    EXPECT_EQ(2u, CurveID::ComputeHash("", "", 1));
    EXPECT_EQ(ELFHash("Arm") ^ ELFHash("m_LocalPosition") ^ 4u, CurveID::ComputeHash("Arm", "m_LocalPosition", 4));
}

TEST_F(AnimationPlayTest, BindingSkipsMissingPathsSharesCurvesAndKeepsOneKeyCurvesStill)
{
    AnimationClip* a = ConstantClip("A", 3.0f);
    // No child has this path, so the curve gets no binding and does not count in the size checked
    // below.
    AddPositionX(*a, "Nowhere", 0.0f, 1.0f, 1.0f, 1.0f);
    AnimationClip::Vector3Curve oneKey;
    oneKey.curve.AddKey(0.0f, Vector3f(5.0f, 0.0f, 0.0f));
    a->GetPositionCurves().push_back(oneKey); // the root's position: bound, never driven
    a->NotifyChanged();
    ConstantClip("B", 6.0f);
    Enable("A", 1.0f);
    Enable("B", 1.0f);
    // The one-key curve holds 5; starting from -1 makes any write to Root's position visible.
    Tr(*m_Root).SetLocalPosition(Vector3f(-1.0f, 0.0f, 0.0f));
    m_Animation->Sample();
    EXPECT_EQ(2u, m_Animation->GetBoundCurves().size()); // Arm shared by both clips, and the root
    // Both clips drive the one shared binding at equal weight: (3 + 6) / 2.
    EXPECT_FLOAT_EQ(4.5f, ArmX());
    EXPECT_FLOAT_EQ(-1.0f, RootX());
    EXPECT_EQ(1, Tr(*m_Arm).GetAnimatedMark());
    // Only position curves were written, so the mask holds the position bit and nothing for
    // rotation or scale.
    EXPECT_EQ(Transform::kPositionChanged, m_Animation->GetTransformChangeMask());
}

TEST_F(AnimationPlayTest, AMixingTransformKeepsOtherBranchesOutOfThatState)
{
    AnimationClip* upper = NewClip("Upper");
    AddPositionX(*upper, "Arm", 0.0f, 3.0f, 1.0f, 3.0f);
    AddPositionX(*upper, "", 0.0f, 3.0f, 1.0f, 3.0f);
    m_Animation->AddClip(*upper);
    AnimationClip* lower = NewClip("Lower");
    AddPositionX(*lower, "Arm", 0.0f, 6.0f, 1.0f, 6.0f);
    AddPositionX(*lower, "", 0.0f, 6.0f, 1.0f, 6.0f);
    m_Animation->AddClip(*lower);
    Enable("Upper", 1.0f, 1);
    Enable("Lower", 1.0f, 0);
    // Without this, Upper on layer 1 at full weight would hide Lower on both curves. Once a mixing
    // transform is set, Upper counts only for Arm and what lies below it, so Root's curve passes
    // to Lower and reads 6.
    State("Upper").AddMixingTransform(&Tr(*m_Arm), true);
    m_Animation->Sample();
    EXPECT_FLOAT_EQ(3.0f, ArmX());
    EXPECT_FLOAT_EQ(6.0f, RootX());
}

TEST_F(AnimationPlayTest, BoolFieldsReadTheThresholdAndADestroyedTargetIsUnboundNextSample)
{
    BehaviourTestScope behaviours;
    TestBehaviour* behaviour = behaviours.MakeBehaviour(*m_Arm);
    AnimationClip* clip = ConstantClip("A", 3.0f);
    AnimationClip::FloatCurve record;
    record.path = "Arm";
    record.classID = TestBehaviour::kClassID;
    record.attribute = "m_Enabled";
    record.curve.AddKey(0.0f, 0.0005f);
    // -0.002 lies outside the threshold on the negative side, so the test is on the size of the
    // value and not on its sign.
    record.curve.AddKey(1.0f, -0.002f);
    clip->GetFloatCurves().push_back(record);
    clip->NotifyChanged();
    Enable("A", 1.0f);
    m_Animation->Sample();
    EXPECT_FALSE(behaviour->GetEnabled()); // 0.0005 is within ±0.001
    // The read at 1 must give the last key; wrapping back to 0 would read 0.0005 and leave the
    // behaviour disabled.
    State("A").SetTime(1.0);
    m_Animation->Sample();
    EXPECT_TRUE(behaviour->GetEnabled());
    EXPECT_EQ(2u, m_Animation->GetBoundCurves().size());

    // Losing a bound target drops the whole binding table at once. The next Sample rebuilds it,
    // and only Arm's position finds a target, hence one curve instead of two.
    behaviours.DestroyComponent(*behaviour);
    EXPECT_TRUE(m_Animation->GetBoundCurves().empty());
    m_Animation->Sample();
    EXPECT_EQ(1u, m_Animation->GetBoundCurves().size());
}

// A material curve writes through the renderer's own copy of the slot's material: the shared
// material and the other slot keep their values, and the copy is made once.
TEST_F(AnimationPlayTest, MaterialCurvesWriteTheRenderersOwnCopyOfTheSlot)
{
    const ShaderPropertyName color("_Color");
    GameObject* body = Make("Body", {"Transform", "MeshFilter", "MeshRenderer"}, m_Arm);
    Renderer* renderer = static_cast<Renderer*>(body->FindComponentDerivedFrom(kClassIDRenderer));
    Material* shared = Material::CreateMaterial(0);
    shared->SetName("Paint");
    shared->SetColor(color, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    // The slots have to exist before materials can be put into them.
    renderer->SetMaterialCount(2);
    renderer->SetMaterial(PPtr<Material>(shared), 0);
    // The same material sits in both slots, so a write that reached the shared one would also show
    // through slot 0.
    renderer->SetMaterial(PPtr<Material>(shared), 1);

    AnimationClip* clip = NewClip("Fade");
    AnimationClip::FloatCurve record;
    // The path runs from below Root, which holds the Animation, down to the renderer's object.
    record.path = "Arm/Body";
    record.classID = kClassIDMaterial;
    record.attribute = "[1]._Color.a";
    record.curve.AddKey(0.0f, 0.0f);
    record.curve.AddKey(1.0f, 1.0f);
    clip->GetFloatCurves().push_back(record);
    clip->NotifyChanged();
    m_Animation->AddClip(*clip);
    Enable("Fade", 1.0f);
    State("Fade").SetTime(0.5);
    m_Animation->Sample();

    Material* copy = renderer->GetMaterial(1);
    ASSERT_NE(nullptr, copy);
    ASSERT_NE(shared, copy);
    EXPECT_STREQ("Paint (Instance)", copy->GetName());
    EXPECT_EQ(shared, static_cast<Material*>(renderer->GetMaterial(0)));
    // The alpha curve runs from 0 to 1, so time 0.5 gives 0.5. The other components of the colour
    // are not driven and keep the shared material's 1.
    EXPECT_FLOAT_EQ(0.5f, copy->GetProperties().GetVector(color)[3]);
    EXPECT_FLOAT_EQ(1.0f, copy->GetProperties().GetVector(color)[0]);
    EXPECT_FLOAT_EQ(1.0f, shared->GetProperties().GetVector(color)[3]);

    State("Fade").SetTime(0.75);
    m_Animation->Sample();
    // The slot already holds the renderer's own copy, so the second sample writes into it instead
    // of copying the copy.
    EXPECT_EQ(copy, static_cast<Material*>(renderer->GetMaterial(1)));
    EXPECT_FLOAT_EQ(0.75f, copy->GetProperties().GetVector(color)[3]);

    // This call does not go through the Animation's states, yet it has to find and reuse the same
    // copy.
    SampleAnimation(*m_Root, *clip, 0.25f, kCurveWrapLoop);
    EXPECT_EQ(copy, static_cast<Material*>(renderer->GetMaterial(1)));
    EXPECT_FLOAT_EQ(0.25f, copy->GetProperties().GetVector(color)[3]);

    // Neither material is in the fixture's lists, so the test destroys both itself.
    DestroyEngineObject(copy);
    DestroyEngineObject(shared);
}

TEST_F(AnimationPlayTest, StatesSortByLayerThenNameDescending)
{
    // Added out of order, so that neither the order of adding nor ascending names would pass.
    for (const char* name : {"b", "a", "c", "d"})
        ConstantClip(name, 1.0f);
    State("a").SetLayer(1);
    State("d").SetLayer(-1);
    m_Animation->SortStates();
    std::vector<std::string> order;
    for (AnimationState* state : m_Animation->GetStatesInternal())
        order.push_back(state->GetName());
    // Layer 1 holds a, layer 0 holds c before b, and layer -1 holds d: higher layers come first,
    // and names run backwards inside a layer.
    EXPECT_EQ((std::vector<std::string>{"a", "c", "b", "d"}), order);
}

TEST_F(AnimationPlayTest, StepsWrapByModeAndOnceStopsWithItsLastPose)
{
    AnimationClip* clip = NewClip("Move");
    AddPositionX(*clip, "Arm", 0.0f, 0.0f, 1.0f, 1.0f);
    m_Animation->AddClip(*clip);
    struct Case
    {
        int wrapMode;
        double seconds;
        float wrapped;
    };
    // The clip is 1 second long. Loop keeps the remainder: 2.5 gives 0.5. Ping-pong runs back
    // during every second pass: 1.25 gives 2 - 1.25 = 0.75, and 2.25 is in its third pass,
    // forwards again, at 0.25. Clamp-forever holds the end.
    const Case cases[] = {
        {kCurveWrapLoop, 1.25, 0.25f},      {kCurveWrapLoop, 2.5, 0.5f},        {kCurveWrapPingPong, 1.25, 0.75f},
        {kCurveWrapPingPong, 2.25, 0.25f},  {kCurveWrapClampForever, 3.0, 1.0f}, {kCurveWrapDefault, 0.5, 0.5f},
    };
    for (const Case& c : cases)
    {
        AnimationState& state = State("Move");
        m_Animation->Play("Move", kStopSameLayer);
        state.SetWrapMode(c.wrapMode);
        // Play has just enabled the state, so its clock starts at this same time and the step
        // below lasts exactly c.seconds.
        const double start = GetTimeManager().GetCurTime();
        m_Animation->UpdateAnimation(start + c.seconds);
        EXPECT_NEAR(c.wrapped, state.GetWrappedTime(), 1e-5f) << c.wrapMode << " " << c.seconds;
        m_Animation->UpdateAnimation(start + c.seconds); // no elapsed time: nothing moves
        EXPECT_NEAR(c.wrapped, state.GetWrappedTime(), 1e-5f);
        // Puts the state back to disabled and time 0; the next Play then restarts its clock.
        m_Animation->Stop();
    }

    // Once, fade-out 0: the step past the end drops the weight to 0, stops, and leaves the end pose.
    AnimationState& state = State("Move");
    state.SetWrapMode(kCurveWrapOnce);
    m_Animation->Play("Move", kStopSameLayer);
    const double start = GetTimeManager().GetCurTime();
    m_Animation->UpdateAnimation(start + 0.5);
    EXPECT_NEAR(0.5f, ArmX(), 1e-5f);
    m_Animation->UpdateAnimation(start + 1.2);
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_EQ(0.0f, state.GetWeight());
    // A state that is disabled or has weight 0 does not count in a blend, so an ordinary sample
    // would leave Arm at 0.5. The end value gets there through the one extra sample taken for a
    // state its fade has just stopped.
    EXPECT_FLOAT_EQ(1.0f, ArmX());
}

TEST_F(AnimationPlayTest, FadesRunOnUnscaledTimeAndKeepTheFasterRunningFade)
{
    ConstantClip("A", 1.0f);
    AnimationState& state = State("A");
    state.SetEnabled(true);
    state.SetSpeed(0.0f); // time stands, fades still run
    // From weight 0 to 1 in 0.5 seconds is a fade speed of 2 per second, so 0.25 seconds bring the
    // weight to 0.5.
    state.SetWeightTarget(1.0f, 0.5f, false);
    const double start = GetTimeManager().GetCurTime();
    m_Animation->UpdateAnimation(start + 0.25);
    EXPECT_NEAR(0.5f, state.GetWeight(), 1e-5f);
    EXPECT_EQ(0.0, state.GetTime());

    state.SetWeightTarget(1.0f, 5.0f, false); // slower toward the same target: the running fade stays
    // The new request would need only (1 - 0.5) / 5 = 0.1 per second, less than the running 2, so
    // it is dropped.
    EXPECT_NEAR(2.0f, state.GetFadeSpeed(), 1e-5f);
    state.SetWeightTarget(0.0f, 5.0f, true);
    // A different target replaces the running fade even though it is slower: (0 - 0.5) / 5 = -0.1.
    EXPECT_NEAR(-0.1f, state.GetFadeSpeed(), 1e-5f);
    state.SetWeightImmediate(0.3f, false);
    state.SetWeightTarget(0.3f, 1.0f, false); // no change to make: a near-zero speed becomes 1000
    // The weight is already 0.3, so the computed speed is 0. A fade at that speed would never get
    // anywhere; 1000 lets it end on the next step.
    EXPECT_EQ(1000.0f, state.GetFadeSpeed());

    state.SetWeight(0.7f);
    state.Stop();
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_FLOAT_EQ(0.7f, state.GetWeight());
}

TEST_F(AnimationPlayTest, PlayModesStopTheSameLayerOrAllLayers)
{
    ConstantClip("A", 1.0f);
    ConstantClip("B", 2.0f);
    ConstantClip("C", 3.0f);
    State("C").SetLayer(1);
    m_Animation->Play("C", kStopSameLayer);
    m_Animation->Play("A", kStopSameLayer);
    m_Animation->Play("B", kStopSameLayer);
    // A and B share layer 0, so playing B stopped A, while C on layer 1 was left alone by both
    // calls.
    EXPECT_FALSE(State("A").IsEnabled());
    EXPECT_TRUE(State("B").IsEnabled());
    EXPECT_TRUE(State("C").IsEnabled());
    m_Animation->Play("A", kStopAll);
    EXPECT_TRUE(State("A").IsEnabled());
    EXPECT_FALSE(State("B").IsEnabled());
    EXPECT_FALSE(State("C").IsEnabled());

    // An unknown name logs, changes nothing and still answers true.
    LogCapture log;
    EXPECT_TRUE(m_Animation->Play("Missing", kStopSameLayer));
    EXPECT_EQ((std::vector<std::string>{
                  "The animation state Missing could not be played because it couldn't be found!\nPlease attach an "
                  "animation clip with the name 'Missing' or call this function only for existing animations."}),
              log.Take());
    // The failed lookup stops nothing, not even the states of the layer that the mode names.
    EXPECT_TRUE(State("A").IsEnabled());
}

TEST_F(AnimationPlayTest, QueuedPlaysWaitForTheLayerAndClonesGoAfterStopping)
{
    AnimationClip* a = NewClip("A", kCurveWrapOnce);
    AddPositionX(*a, "Arm", 0.0f, 0.0f, 1.0f, 1.0f);
    m_Animation->AddClip(*a);
    ConstantClip("B", 5.0f);
    m_Animation->Play("A", kStopSameLayer);
    // The clone is a state of its own beside B. Queue mode 0 makes it wait until the playing
    // animations end; mode 1, used further down, starts it at once.
    AnimationState* clone = m_Animation->QueueCrossFadeByName("B", 0.0f, 0, kStopSameLayer);
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ("B - Queued Clone", clone->GetName());
    EXPECT_FALSE(clone->IsEnabled());
    const double start = GetTimeManager().GetCurTime();
    m_Animation->UpdateAnimation(start + 0.5);
    EXPECT_FALSE(clone->IsEnabled());
    m_Animation->UpdateAnimation(start + 1.5); // A ends; the clone starts
    EXPECT_TRUE(clone->IsEnabled());
    // The clone answers to the name of the state it was made from, though B itself never starts.
    EXPECT_TRUE(m_Animation->IsPlaying("B"));
    EXPECT_FALSE(State("B").IsEnabled());

    // Two queued cross-fades at once: two clones, both gone once stopped.
    const int before = m_Animation->GetStateCount();
    m_Animation->QueueCrossFadeByName("A", 0.1f, 1, kStopSameLayer);
    m_Animation->QueueCrossFadeByName("A", 0.1f, 1, kStopSameLayer);
    EXPECT_EQ(before + 2, m_Animation->GetStateCount());
    // Stop only marks the enabled clones for destruction; they leave the list in the next
    // UpdateAnimation.
    m_Animation->Stop();
    m_Animation->UpdateAnimation(start + 2.0);
    // before counted A, B and the first clone, 3 in all. Two more made 5, and removing all three
    // clones leaves A and B, 2.
    EXPECT_EQ(before - 1, m_Animation->GetStateCount()); // the first clone went too
}

TEST_F(AnimationPlayTest, StopDropsQueuedClonesForGood)
{
    ConstantClip("A", 1.0f);
    ConstantClip("B", 2.0f);
    m_Animation->Play("A", kStopSameLayer);
    m_Animation->QueueCrossFadeByName("B", 0.0f, 0, kStopSameLayer);
    // B itself is not playing; the call reaches the waiting clone through its parent name. Without
    // that, the clone would still start later.
    m_Animation->StopByName("B");
    // Counted after the stop: the clone is still in the list until the next step removes it.
    const int withClone = m_Animation->GetStateCount();
    m_Animation->UpdateAnimation(GetTimeManager().GetCurTime() + 0.1);
    EXPECT_EQ(withClone - 1, m_Animation->GetStateCount());
}

TEST_F(AnimationPlayTest, TheManagerKeepsPhysicsAnimationsInTheFixedList)
{
    ConstantClip("A", 1.0f);
    AnimationManager& manager = *GetAnimationManagerPtr();
    m_Animation->GetStateCount(); // builds the states, which joins the manager
    EXPECT_EQ(1u, manager.GetFrameList().Count());
    // Moves the animation from one list to the other, so it is never updated by both frames and
    // fixed steps.
    m_Animation->SetAnimatePhysics(true);
    EXPECT_EQ(0u, manager.GetFrameList().Count());
    EXPECT_EQ(1u, manager.GetFixedList().Count());
    // Frames leave it alone; only a fixed step samples it.
    ASSERT_TRUE(m_Animation->Play("A", kStopSameLayer));
    TimeManager& time = GetTimeManager();
    ASSERT_FALSE(time.IsInFixedStep());
    manager.Update();
    // The manager takes its frame list outside a fixed step, and this animation is not on it, so
    // Arm still has its starting position.
    EXPECT_EQ(0.0f, ArmX());
    ASSERT_TRUE(time.StepFixedTime());
    manager.Update();
    EXPECT_EQ(1.0f, ArmX());
    // Uses up the fixed steps still due, until StepFixedTime answers false.
    while (time.StepFixedTime())
    {
    }
    m_Animation->SetEnabled(false);
    EXPECT_EQ(0u, manager.GetFixedList().Count());
}

TEST_F(AnimationPlayTest, SampleAnimationWritesOneSampleWithoutBinding)
{
    AnimationClip* clip = NewClip("Move");
    AddPositionX(*clip, "Arm", 0.0f, 0.0f, 1.0f, 1.0f);
    // The clip was never added to the Animation; the object and the clip are all the call needs.
    SampleAnimation(*m_Root, *clip, 0.25f, kCurveWrapLoop);
    EXPECT_NEAR(0.25f, ArmX(), 1e-6f);
    SampleAnimation(*m_Root, *clip, 1.25f, kCurveWrapLoop);
    EXPECT_NEAR(0.25f, ArmX(), 1e-6f);
    // The same 1.25 seconds that loop back to 0.25 stay at the end key here, so the mode passed in
    // decides and not the clip's own.
    SampleAnimation(*m_Root, *clip, 1.25f, kCurveWrapClampForever);
    EXPECT_NEAR(1.0f, ArmX(), 1e-6f);
}

TEST_F(AnimationPlayTest, VisibilityCullingClaimsRenderersOnceAndBecomingVisibleUpdatesAtOnce)
{
    GameObject* body = Make("Body", {"Transform", "MeshFilter", "MeshRenderer", "Animation"}, m_Arm);
    Renderer* renderer = static_cast<Renderer*>(body->FindComponentDerivedFrom(kClassIDRenderer));
    Animation* inner = static_cast<Animation*>(body->FindComponentDerivedFrom(kClassIDAnimation));
    ConstantClip("A", 3.0f);
    AnimationClip* innerClip = NewClip("Inner");
    AddPositionX(*innerClip, "", 0.0f, 1.0f, 1.0f, 1.0f);
    inner->AddClip(*innerClip);

    m_Animation->SetAnimateOnlyIfVisible(true);
    // Play builds the states and with them the culling: every renderer below Root is claimed,
    // including the one in Body.
    m_Animation->Play("A", kStopSameLayer);
    EXPECT_EQ(m_Animation, renderer->GetCullingAnimation());
    AnimationManager& manager = *GetAnimationManagerPtr();
    EXPECT_EQ(0u, manager.GetFrameList().Count()); // culled: nothing of it is visible

    LogCapture log;
    inner->SetAnimateOnlyIfVisible(true);
    // The renderer already belongs to the outer animation and can have only one owner, so inner
    // gives up culling and logs it, while the first claim stands.
    inner->GetStateCount(); // builds the states, which sets up culling
    EXPECT_EQ((std::vector<std::string>{"Multiple visibility culling animations in the same hierarchy, animation "
                                        "culling for animation component in Body will be turned off."}),
              log.Take());
    EXPECT_FALSE(inner->GetAnimateOnlyIfVisible());
    EXPECT_EQ(m_Animation, renderer->GetCullingAnimation());

    renderer->BecameVisible(); // joins the manager and is brought up to date in the same call
    EXPECT_TRUE(m_Animation->IsVisible());
    // No manager update runs in between, so the 3 was written inside BecameVisible. Waiting for
    // the next frame would show the old pose first.
    EXPECT_FLOAT_EQ(3.0f, ArmX());
}
