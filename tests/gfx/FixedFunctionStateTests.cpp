// Fixed-function keys: building from device state and the three cache orderings.
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"
#include "tests/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace
{
// Checks how device state is turned into a fixed-function key and how the three comparators order
// such keys. The build tests start from this plain state, change a few fields and pass it to
// BuildFixedFunctionState with the fog mode as a separate argument. The comparison tests edit keys
// directly instead, so they can isolate one field or use values the builder need not produce.
// Equivalent connects them to the caches: an ordered map treats two keys as one entry when neither
// is less than the other.
FixedFunctionDeviceStateGLES20 PlainDeviceState()
{
    FixedFunctionDeviceStateGLES20 state{};
    state.m_VertexColors = true;
    state.m_AlphaFunc = -1;
    return state;
}

// Map 0 compares with the vertex ordering, 1 with the fragment ordering and any other number with
// the program ordering.
bool Equivalent(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b, int map)
{
    switch (map)
    {
    case 0:
        return !FixedFunctionVertexLess()(a, b) && !FixedFunctionVertexLess()(b, a);
    case 1:
        return !FixedFunctionFragmentLess()(a, b) && !FixedFunctionFragmentLess()(b, a);
    default:
        return !FixedFunctionProgramLess()(a, b) && !FixedFunctionProgramLess()(b, a);
    }
}
} // namespace

TEST(FixedFunctionStateGLES20, FreshKeyHasUnsetWordsAndSeparateSpecular)
{
    // The builder's handling of disabled features depends on these defaults: what it leaves alone
    // must look the same in each key. Combiner words start as all ones, so an unset unit differs
    // from one whose word is zero.
    const FixedFunctionStateGLES20 key;
    EXPECT_EQ(key.m_ColorCombiner[3], 0xFFFFFFFFu);
    EXPECT_EQ(key.m_AlphaCombiner[7], 0xFFFFFFFFu);
    EXPECT_EQ(key.m_SeparateSpecular, 1);
    EXPECT_EQ(key.m_Lighting, 0);
    EXPECT_EQ(key.m_UnitEnabled[0], 0);
}

TEST(FixedFunctionStateGLES20, LightCountAndDirectionality)
{
    struct Case
    {
        int count;
        int types[4];
        int expectedCount;
        int expectedAllDirectional;
    };
    // A set holding a light that is not directional is keyed with a count of 4, even for the
    // single spot light, while purely directional sets keep their exact count. No lights at all
    // counts as all directional.
    const Case cases[] = {
        {4, {kLightPoint, kLightPoint, kLightPoint, kLightDirectional}, 4, 0},
        {2, {kLightDirectional, kLightDirectional}, 2, 1},
        {0, {}, 0, 1},
        {1, {kLightSpot}, 4, 0},
        {3, {kLightDirectional, kLightDirectional, kLightDirectional}, 3, 1},
    };
    for (const Case& c : cases)
    {
        FixedFunctionDeviceStateGLES20 state = PlainDeviceState();
        state.m_Lighting = true;
        state.m_SeparateSpecular = false;
        state.m_LightCount = c.count;
        // The state holds a pointer to the case's array, so the array must stay alive until the
        // key is built.
        state.m_LightTypes = c.types;
        const FixedFunctionStateGLES20 key = BuildFixedFunctionState(state, 0);
        EXPECT_EQ(key.m_Lighting, 1);
        EXPECT_EQ(key.m_LightCount, c.expectedCount) << c.count;
        EXPECT_EQ(key.m_AllLightsDirectional, c.expectedAllDirectional) << c.count;
        EXPECT_EQ(key.m_SeparateSpecular, 0);
    }
}

TEST(FixedFunctionStateGLES20, LightingOffKeepsFreshLightingBytes)
{
    FixedFunctionDeviceStateGLES20 state = PlainDeviceState();
    const int types[2] = {kLightPoint, kLightPoint};
    // Lights, specular and colour material are all moved off their defaults to show that they are
    // ignored while lighting is off. If they leaked into the key, unlit draws that look the same
    // would get different keys.
    state.m_LightCount = 2;
    state.m_LightTypes = types;
    state.m_SeparateSpecular = false;
    state.m_ColorMaterialMode = 2;
    const FixedFunctionStateGLES20 key = BuildFixedFunctionState(state, 0);
    EXPECT_EQ(key.m_Lighting, 0);
    EXPECT_EQ(key.m_LightCount, 0);
    EXPECT_EQ(key.m_SeparateSpecular, 1);
    EXPECT_EQ(key.m_ColorMaterialAmbientDiffuse, 0);
}

TEST(FixedFunctionStateGLES20, ColorMaterialModes)
{
    ConsoleCapture capture;
    FixedFunctionDeviceStateGLES20 state = PlainDeviceState();
    state.m_Lighting = true;
    state.m_ColorMaterialMode = 1;
    FixedFunctionStateGLES20 key = BuildFixedFunctionState(state, 0);
    EXPECT_EQ(key.m_ColorMaterialEmission, 1);
    EXPECT_EQ(key.m_ColorMaterialAmbientDiffuse, 0);
    // The same state is reused, so the emission flag going back to 0 shows that a key depends on
    // the current mode alone.
    state.m_ColorMaterialMode = 2;
    key = BuildFixedFunctionState(state, 0);
    EXPECT_EQ(key.m_ColorMaterialEmission, 0);
    EXPECT_EQ(key.m_ColorMaterialAmbientDiffuse, 1);
    // Discards what was logged so far, so that the message looked for below has to come from mode
    // 3.
    capture.Take();
    state.m_ColorMaterialMode = 3;
    key = BuildFixedFunctionState(state, 0);
    // A sum of 0 means that neither flag is set: an unsupported mode is reported and then treated
    // as no colour material.
    EXPECT_EQ(key.m_ColorMaterialEmission + key.m_ColorMaterialAmbientDiffuse, 0);
    bool logged = false;
    for (const std::string& text : capture.Take())
        logged = logged || text.find("Unsupported color material mode") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(FixedFunctionStateGLES20, FogAlphaColourAndUnits)
{
    FixedFunctionDeviceStateGLES20 state = PlainDeviceState();
    // Each pair is the mode passed in and the mode expected in the key; -1 becomes 0, so both
    // share a key.
    const int fogCases[][2] = {{-1, 0}, {0, 0}, {1, 1}, {3, 3}};
    for (const auto& c : fogCases)
        EXPECT_EQ(BuildFixedFunctionState(state, c[0]).m_FogMode, c[1]);
    // Disabled, never, always and -1 all fold to 0, while greater and less keep their own value.
    const int alphaCases[][2] = {{-1, 0},          {kFuncDisabled, 0},           {kFuncNever, 0},
                                 {kFuncAlways, 0}, {kFuncGreater, kFuncGreater}, {kFuncLess, kFuncLess}};
    for (const auto& c : alphaCases)
    {
        state.m_AlphaFunc = c[0];
        EXPECT_EQ(BuildFixedFunctionState(state, 0).m_AlphaFunc, c[1]) << c[0];
    }
    EXPECT_EQ(BuildFixedFunctionState(state, 0).m_UseConstantColor, 0);
    state.m_VertexColors = false;
    EXPECT_EQ(BuildFixedFunctionState(state, 0).m_UseConstantColor, 1);

    state.m_Units[0] = {true, kTexDimCube, 0x01010103u, 0x01000001u, kTexGenCubeReflect};
    // Unit 1 is disabled but filled with real values, so the checks below can show that none of
    // them reach the key.
    state.m_Units[1] = {false, kTexDim2D, 0x01010103u, 0x01010103u, kTexGenSphereMap};
    const FixedFunctionStateGLES20 key = BuildFixedFunctionState(state, 0);
    EXPECT_EQ(key.m_UnitEnabled[0], 1);
    EXPECT_EQ(key.m_UnitCube[0], 1);
    EXPECT_EQ(key.m_TexGen[0], kTexGenCubeReflect);
    EXPECT_EQ(key.m_ColorCombiner[0], 0x01010103u);
    EXPECT_EQ(key.m_AlphaCombiner[0], 0x01000001u);
    EXPECT_EQ(key.m_UnitEnabled[1], 0);
    EXPECT_EQ(key.m_TexGen[1], 0);
    EXPECT_EQ(key.m_ColorCombiner[1], 0xFFFFFFFFu);
}

// Which fields each map sees: a difference in a field splits an entry only where it is compared.
TEST(FixedFunctionStateGLES20, EachMapComparesItsOwnFields)
{
    // Unit 0 is enabled so that a change to its combiner or texgen is compared at all; the other
    // units stay disabled.
    FixedFunctionStateGLES20 base;
    base.m_UnitEnabled[0] = 1;
    base.m_ColorCombiner[0] = 0x01010103u;
    base.m_AlphaCombiner[0] = 0x01010103u;
    struct Case
    {
        const char* name;
        void (*change)(FixedFunctionStateGLES20&);
        bool vertex, fragment, program; // the change splits the entry
    };
    // In each row the program ordering splits exactly when the vertex or the fragment ordering
    // does, since a program pairs one shader of each kind. A new row should keep to that.
    const Case cases[] = {
        {"alpha function", [](FixedFunctionStateGLES20& k) { k.m_AlphaFunc = kFuncGreater; }, false, true, true},
        {"combiner", [](FixedFunctionStateGLES20& k) { k.m_ColorCombiner[0] = 0x01010101u; }, false, true, true},
        {"lighting", [](FixedFunctionStateGLES20& k) { k.m_Lighting = 1; }, true, false, true},
        {"light count", [](FixedFunctionStateGLES20& k) { k.m_LightCount = 4; }, true, false, true},
        {"constant colour", [](FixedFunctionStateGLES20& k) { k.m_UseConstantColor = 1; }, true, false, true},
        {"fog", [](FixedFunctionStateGLES20& k) { k.m_FogMode = 1; }, true, true, true},
        {"texgen", [](FixedFunctionStateGLES20& k) { k.m_TexGen[0] = kTexGenSphereMap; }, true, true, true},
        {"disabled unit leftovers",
         [](FixedFunctionStateGLES20& k)
         {
             // Unit 3 is disabled in the base key, so whatever remains in its fields must not
             // create a second entry in any map.
             k.m_UnitCube[3] = 1;
             k.m_TexGen[3] = 2;
             k.m_ColorCombiner[3] = 5;
         },
         false, false, false},
        {"unit enabled", [](FixedFunctionStateGLES20& k) { k.m_UnitEnabled[2] = 1; }, true, true, true},
    };
    for (const Case& c : cases)
    {
        FixedFunctionStateGLES20 changed = base;
        c.change(changed);
        // Equivalent says that the keys share an entry and the table says that they split, hence
        // the negation.
        EXPECT_EQ(!Equivalent(base, changed, 0), c.vertex) << c.name;
        EXPECT_EQ(!Equivalent(base, changed, 1), c.fragment) << c.name;
        EXPECT_EQ(!Equivalent(base, changed, 2), c.program) << c.name;
    }
}

// Signedness: the light count, fog and alpha function order as signed, bytes and words unsigned.
TEST(FixedFunctionStateGLES20, OrderingSignedness)
{
    FixedFunctionStateGLES20 low, high;
    // Read as an unsigned byte, -1 would be 255 and sort after 2.
    low.m_AlphaFunc = -1;
    high.m_AlphaFunc = 2;
    EXPECT_TRUE(FixedFunctionProgramLess()(low, high));
    EXPECT_TRUE(FixedFunctionFragmentLess()(low, high));
    // Both keys are reset so that the next field is the sole difference between them.
    low = high = FixedFunctionStateGLES20();
    low.m_LightCount = -1;
    high.m_LightCount = 1;
    EXPECT_TRUE(FixedFunctionVertexLess()(low, high));
    low = high = FixedFunctionStateGLES20();
    // Combiner words are compared for enabled units only, so without this the two keys would be
    // equal.
    low.m_UnitEnabled[0] = high.m_UnitEnabled[0] = 1;
    low.m_ColorCombiner[0] = 1;
    // As a signed word this would be negative and sort before 1. Both directions are checked for
    // the fragment ordering.
    high.m_ColorCombiner[0] = 0x80000000u;
    EXPECT_TRUE(FixedFunctionFragmentLess()(low, high));
    EXPECT_FALSE(FixedFunctionFragmentLess()(high, low));
    EXPECT_TRUE(FixedFunctionProgramLess()(low, high));
    low = high = FixedFunctionStateGLES20();
    low.m_ColorMaterialEmission = 1;
    // As a signed byte 200 would be -56 and sort before 1.
    high.m_ColorMaterialEmission = 200;
    EXPECT_TRUE(FixedFunctionVertexLess()(low, high));
}
