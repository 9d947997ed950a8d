/*
 * Checks the strip builder by itself, then line and trail renderers on real game objects. The
 * builder tests look through one fixed camera matrix, so the expected camera-space vertices can be
 * worked out by hand. The renderer tests share a fixture that registers classes and message
 * handlers, fills empty manager slots and undoes both afterwards. Trail tests set the clock and
 * the object's position themselves and then update the trail, either directly through Step or
 * through the pass over the dirty renderers, so a point's age is judged against times the test
 * chose.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The world-to-camera matrix of a camera at (10, 0, 0) looking down -x: camera x = world -z,
// camera y = world y, camera z (backwards) = world x.
Matrix4x4f CameraOnTheXAxis()
{
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 0) = 0.0f;
    m.Get(0, 2) = -1.0f;
    m.Get(2, 2) = 0.0f;
    m.Get(2, 0) = 1.0f;
    // Puts the world origin 10 units in front of the camera: the world point (0, 0, 1) becomes
    // (-1, 0, -10).
    m.Get(2, 3) = -10.0f;
    return m;
}

// The parameters come by value, so pointing output at the local buffer leaves the caller's copy
// alone, while bounds still points at the caller's box. The builder needs at least two points.
std::vector<StripVertex> Strip(LineParameters params, const std::vector<Vector3f>& points)
{
    std::vector<StripVertex> out(2 * points.size());
    params.output = out.data();
    BuildCameraFacingStrip(params, points.data(), static_cast<int>(points.size()));
    return out;
}

// Game objects with line and trail renderers, managers in their slots when none are there, and
// the message handler table restored afterwards.
class StripRendererTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        // Saved before the registrations below change the table, so that TearDown can put the
        // earlier one back.
        m_SavedHandler = GetMessageHandler();
        GameObject::InitializeMessageIdentifiers();
        Renderer::InitializeClass();
        TrailRenderer::InitializeClass();
        GameObject::InitializeMessageHandlers();
        Fill(ManagerContext::kTimeManager, kClassIDTimeManager);
        Fill(ManagerContext::kDelayedCallManager, kClassIDDelayedCallManager);
    }
    void TearDown() override
    {
        // Looked up by ID because a test may already have destroyed the object, as the
        // autodestruct test does. The managers stay in their slots until the game objects are
        // gone.
        for (int id : m_GameObjectIDs)
            if (GameObject* gameObject = ObjectDynamicCast<GameObject>(LookupObjectByInstanceIdNoLock(id)))
                DestroyGameObjectHierarchy(*gameObject);
        for (std::pair<int, Object*> filled : m_Filled)
        {
            GetManagerContext().SetManager(filled.first, nullptr);
            DestroyEngineObject(filled.second);
        }
        GetMessageHandler() = m_SavedHandler;
    }
    // Records just the managers it made, so TearDown leaves alone one that was already in its
    // slot.
    void Fill(int slot, int classID)
    {
        if (GetManagerPtrFromContext(slot) != nullptr)
            return;
        Object* manager = CreateObjectFromClassId(classID, 0, nullptr, kCreateObjectDefault);
        GetManagerContext().SetManager(slot, static_cast<GameManager*>(manager));
        m_Filled.push_back(std::make_pair(slot, manager));
    }
    // className has to name T's class, since the component is looked up by T's class ID and then
    // dereferenced.
    template <class T> T& Make(const char* className)
    {
        GameObject* gameObject = CreateGameObject("Strip", {className});
        m_GameObjectIDs.push_back(gameObject->GetInstanceID());
        return *static_cast<T*>(gameObject->FindComponentDerivedFrom(T::kClassID));
    }
    // One recording step at the given time with the object at x.
    static void Step(TrailRenderer& trail, double time, float x)
    {
        // Time and position are set before the update, which goes by both when it records a point
        // and drops old ones.
        GetTimeManager().SetTime(time);
        GetTransformOf(*trail.GetGameObjectPtr())->SetPosition(Vector3f(x, 0, 0));
        trail.UpdateSceneRegistration();
    }

    MessageHandler m_SavedHandler;
    std::vector<std::pair<int, Object*>> m_Filled;
    std::vector<int> m_GameObjectIDs;
};
} // namespace

TEST(LineStripTest, FacesTheCameraWithWidthsFromFirstToLast)
{
    LineParameters params;
    params.matrix = CameraOnTheXAxis();
    params.startWidth = 1.0f;
    params.endWidth = 2.0f;
    MinMaxAABB bounds;
    params.bounds = &bounds;
    // Point i gives vertices 2i and 2i + 1. Width 1 at the first point puts them at y = 0.5 and
    // -0.5, width 2 at the last at y = 1 and -1.
    const std::vector<StripVertex> out = Strip(params, {Vector3f(0, 0, 0), Vector3f(0, 0, 1)});
    EXPECT_EQ(Vector3f(0, 0.5f, -10), out[0].position);
    EXPECT_EQ(Vector3f(0, -0.5f, -10), out[1].position);
    EXPECT_EQ(Vector3f(-1, 1, -10), out[2].position);
    EXPECT_EQ(Vector3f(-1, -1, -10), out[3].position);
    EXPECT_EQ(0.0f, out[0].u);
    EXPECT_EQ(1.0f, out[0].v);
    EXPECT_EQ(1.0f, out[3].u);
    EXPECT_EQ(0.0f, out[3].v);
    EXPECT_EQ(Vector3f(0, 0, 0), bounds.m_Min); // the untransformed points
    EXPECT_EQ(Vector3f(0, 0, 1), bounds.m_Max);
}

TEST(LineStripTest, ColoursComeFromTheGradientOrTheEndColours)
{
    const ColorRGBA32 keys[5] = {{0, 0, 0, 0}, {10, 10, 10, 10}, {20, 20, 20, 20}, {30, 0, 0, 0}, {255, 255, 255, 255}};
    // 0x18000 >> 16 is key 1 and (0x18000 >> 8) & 255 is 0x80, so the colour lies about halfway
    // between keys 1 and 2.
    EXPECT_EQ(LerpColorRGBA32(keys[1], keys[2], 0x80), GradientColorAt(keys, 0x18000));
    LineParameters params;
    params.matrix = CameraOnTheXAxis();
    params.gradient = keys;
    const std::vector<StripVertex> out = Strip(params, {Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 2)});
    // The last point sits at 262143 (0x3FFFF), which is key 3 with weight 255, so the blend never
    // reads past the fifth key.
    EXPECT_EQ(LerpColorRGBA32(keys[3], keys[4], 255), out[4].color);
    // Half of 262143 is cut to 131071 (0x1FFFF): key 1 with weight 255, one step short of key 2.
    EXPECT_EQ(GradientColorAt(keys, static_cast<unsigned>(0.5f * 262143.0f)), out[2].color);

    params.gradient = nullptr;
    params.startColor = ColorRGBA32(0, 0, 0, 255);
    params.endColor = ColorRGBA32(255, 100, 0, 255);
    const std::vector<StripVertex> plain = Strip(params, {Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 2)});
    // Without a gradient the middle point takes the halfway colour: 127.5 comes out as 128, and
    // 100 as 50.
    EXPECT_EQ(ColorRGBA32(128, 50, 0, 255), plain[2].color);
}

TEST(LineStripTest, RepeatedPointsGiveAZeroOffset)
{
    LineParameters params;
    params.matrix = CameraOnTheXAxis();
    // The first point has no direction to its twin, so both its vertices fall on it; the second
    // still gets a width from the point after it.
    const std::vector<StripVertex> out = Strip(params, {Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 1)});
    EXPECT_EQ(out[0].position, out[1].position);
    EXPECT_NE(out[2].position, out[3].position);
}

TEST_F(StripRendererTest, LinePositionsAreCheckedAndCountsSetVisibility)
{
    LogCapture log;
    LineRenderer& line = Make<LineRenderer>("LineRenderer");
    EXPECT_EQ(2u, line.GetPositions().size());
    EXPECT_TRUE(line.IsRenderableAndActive());
    line.SetPosition(-1, Vector3f(1, 1, 1));
    line.SetPosition(2, Vector3f(1, 1, 1));
    EXPECT_EQ((std::vector<std::string>(2, "LineRenderer.SetPosition index out of bounds!")), log.Take());
    line.SetPosition(1, Vector3f(4, 5, 6));
    EXPECT_EQ(Vector3f(4, 5, 6), line.GetPositions()[1]);
    line.SetVertexCount(1);
    EXPECT_FALSE(line.IsRenderableAndActive());
    // Growing from one position to three makes new zero positions at 1 and 2, so the value stored
    // at 1 earlier does not come back.
    line.SetVertexCount(3);
    EXPECT_EQ(Vector3f(0, 0, 0), line.GetPositions()[2]);
    EXPECT_TRUE(line.IsRenderableAndActive());
    // Refused with one logged error, and the three positions stay.
    line.SetVertexCount(-1);
    EXPECT_EQ(1u, log.Take().size());
    EXPECT_EQ(3u, line.GetPositions().size());

    AABB bounds;
    line.SetPosition(2, Vector3f(-2, 0, 0));
    line.GetWorldAABB(bounds);
    EXPECT_EQ(Vector3f(-1, 0, 0), bounds.m_Center); // (4, 5, 6) went with the count of 1
    // The positions now count as local to the object, so moving it to x = 10 shifts the box centre
    // from -1 to 9.
    line.SetUseWorldSpace(false);
    GetTransformOf(*line.GetGameObjectPtr())->SetPosition(Vector3f(10, 0, 0));
    line.GetWorldAABB(bounds);
    EXPECT_EQ(Vector3f(9, 0, 0), bounds.m_Center);
}

TEST_F(StripRendererTest, TrailsRecordMovedPointsAndForgetOldOnes)
{
    TrailRenderer& trail = Make<TrailRenderer>("TrailRenderer");
    EXPECT_NE(0, trail.GetGameObjectPtr()->GetSupportedMessages() & Component::kWantsTransformChanged);
    Step(trail, 0.0, 1.0f);
    Step(trail, 0.1, 1.0f); // standing still: nothing new
    EXPECT_EQ(1u, trail.GetPoints().size());
    EXPECT_FALSE(trail.IsRenderableAndActive());
    // Distance is measured from the last recorded point, not from the last step: 1.05 is too near
    // 1.0, but 1.1 is far enough. In the same way 1.15 is skipped and 1.2 recorded.
    Step(trail, 0.2, 1.05f);
    EXPECT_EQ(1u, trail.GetPoints().size());
    Step(trail, 0.3, 1.1f);
    EXPECT_EQ(2u, trail.GetPoints().size());
    Step(trail, 0.4, 1.15f);
    Step(trail, 0.5, 1.2f);
    EXPECT_EQ(3u, trail.GetPoints().size());
    EXPECT_TRUE(trail.IsRenderableAndActive());
    // The newest point is at the front.
    EXPECT_EQ(Vector3f(1.2f, 0, 0), trail.GetPoints().front());

    Step(trail, 5.0, 1.2f); // the point of time 0 lives until 5
    EXPECT_EQ(3u, trail.GetPoints().size());
    Step(trail, 5.01, 1.2f);
    // At 5.01 the point of time 0 is too old and goes. The two left are too few for a trail to be
    // drawn, though two are enough for a line.
    EXPECT_EQ(2u, trail.GetPoints().size());
    EXPECT_FALSE(trail.IsRenderableAndActive());
    AABB bounds;
    trail.GetWorldAABB(bounds);
    // The stored box starts as the zero box and grows by every recorded point.
    EXPECT_FLOAT_EQ(0.0f, bounds.m_Center.x - bounds.m_Extent.x);
    EXPECT_FLOAT_EQ(1.2f, bounds.m_Center.x + bounds.m_Extent.x);
}

// A trail stays dirty to age its points, yet a pass over the dirty renderers updates it once and
// returns; the next pass updates it again, moved or not.
TEST_F(StripRendererTest, ATrailMarkedDirtyAgainWaitsForTheNextPass)
{
    TrailRenderer& trail = Make<TrailRenderer>("TrailRenderer");
    Transform* transform = GetTransformOf(*trail.GetGameObjectPtr());
    for (int i = 1; i <= 3; ++i)
    {
        GetTimeManager().SetTime(0.1 * i);
        transform->SetPosition(Vector3f(static_cast<float>(i), 0, 0));
        Renderer::UpdateAllDirtyRenderers();
        EXPECT_EQ(static_cast<size_t>(i), trail.GetPoints().size());
    }
    // Nothing moves before this pass, so the trail is updated just because it stayed dirty; by
    // time 100 its three points have all expired.
    GetTimeManager().SetTime(100.0);
    Renderer::UpdateAllDirtyRenderers();
    EXPECT_TRUE(trail.GetPoints().empty());
}

TEST_F(StripRendererTest, AutodestructNeedsADrawnTrail)
{
    TrailRenderer& never = Make<TrailRenderer>("TrailRenderer");
    never.SetAutodestruct(true);
    const int neverID = never.GetGameObjectPtr()->GetInstanceID();
    // Two points are never a drawable trail, so when they expire by time 9 the state is still
    // armed and the object lives on.
    Step(never, 0.0, 0.0f);
    Step(never, 0.1, 1.0f);
    Step(never, 9.0, 1.0f);
    EXPECT_EQ(TrailRenderer::kAutodestructArmed, never.GetAutodestructState());

    TrailRenderer& trail = Make<TrailRenderer>("TrailRenderer");
    trail.SetAutodestruct(true);
    // The ID is kept because the trail reference dies with the object, and the lookup below needs
    // something that outlives it.
    const int id = trail.GetGameObjectPtr()->GetInstanceID();
    for (int i = 0; i < 3; ++i)
        Step(trail, 0.1 * i, static_cast<float>(i));
    EXPECT_EQ(TrailRenderer::kAutodestructSeenTrail, trail.GetAutodestructState());
    // The point of time 0 is now 5.05 old and drops out, while that of 0.1 is 4.95 old and stays.
    // Falling below three points after having been drawable sets off the destruction.
    Step(trail, 5.05, 2.0f); // two points left
    // The destruction is a delayed call, so the object is gone only after the manager has run it.
    GetDelayedCallManager().Update(kDelayedCallFrameStart | kDelayedCallAfterUpdate);
    EXPECT_EQ(nullptr, LookupObjectByInstanceIdNoLock(id));
    EXPECT_NE(nullptr, LookupObjectByInstanceIdNoLock(neverID));
}
