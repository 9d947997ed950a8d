/*
 * Checks drawing order, hit testing and delayed registration of GUI elements through a real
 * GUILayer on a test camera. A stub element with a fixed rectangle appends its name to a shared
 * list when drawn, so the tests read the drawing order from that list. The registry and the list
 * are static and outlive a single test, so the fixture clears the list and flushes queued changes
 * at the start, and destroys its elements and flushes again at the end. Each test has to render
 * once before its new elements can be hit.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Graphics/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string>& DrawnElements()
{
    static std::vector<std::string> s_Drawn;
    return s_Drawn;
}

// An element with a fixed pixel rectangle that records its draws.
class RectElement : public GUIElement
{
public:
    typedef GUIElement Super;
    static constexpr int kClassID = 175;
    RectElement(BaseAllocator* allocator, ObjectCreationMode mode) : GUIElement(allocator, mode) {}
    int GetInstanceClassID() const override { return kClassID; }
    // The name of the game object identifies the draw, so each element in a test needs a distinct
    // one.
    void RenderGUIElement() override { DrawnElements().push_back(GetGameObjectPtr()->GetName()); }
    Rectf GetScreenRect(const Camera*) override { return m_Rect; }

    Rectf m_Rect = Rectf(0, 0, 0, 0);

protected:
    ~RectElement() override {}
};

class GUILayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The class has to be registered before MakeElement can create elements by its class ID.
        RegisterTestClass<RectElement>("RectElement");
        m_Camera = m_Scope.MakeCamera("Camera");
        m_Layer = static_cast<GUILayer*>(CreateObjectFromClassId(kClassIDGUILayer, 0, nullptr, kCreateObjectDefault));
        m_Scope.m_Objects.push_back(m_Layer);
        m_Camera->GetGameObjectPtr()->AttachComponent(*m_Layer);
        // Changes still queued from earlier are applied here, so they cannot mix with those of the
        // test about to run.
        GUIElement::ApplyPendingChanges();
        DrawnElements().clear();
    }
    void TearDown() override
    {
        // Destroying the elements queues their removal, and the flush after it takes their IDs out
        // of the shared registry before the next test.
        for (RectElement* element : m_Elements)
            m_Scope.DestroyComponent(element);
        GUIElement::ApplyPendingChanges();
    }
    RectElement& MakeElement(const char* name, const Rectf& rect, float z)
    {
        // Only z matters to these tests: it becomes the local z that the layer sorts by, while x
        // and y have no effect on the stub's fixed rectangle.
        GameObject* gameObject = m_Scope.MakeGameObject(name, Vector3f(0.5f, 0.5f, z));
        RectElement* element =
            static_cast<RectElement*>(CreateObjectFromClassId(RectElement::kClassID, 0, nullptr, kCreateObjectDefault));
        element->m_Rect = rect;
        gameObject->AttachComponent(*element);
        gameObject->Activate();
        m_Elements.push_back(element);
        return *element;
    }

    CameraTestScope m_Scope;
    Camera* m_Camera = nullptr;
    GUILayer* m_Layer = nullptr;
    std::vector<RectElement*> m_Elements;
};
} // namespace

TEST_F(GUILayerTest, ElementsDrawByLocalZAndJoinOnlyWhenALayerRenders)
{
    EXPECT_EQ(nullptr, m_Layer->HitTest(Vector2f(10, 10)));
    m_Layer->Render();
    EXPECT_TRUE(DrawnElements().empty());
    RectElement& top = MakeElement("Top", Rectf(0, 0, 100, 100), 2.0f);
    MakeElement("Bottom", Rectf(0, 0, 100, 100), -1.0f);
    EXPECT_EQ(nullptr, m_Layer->HitTest(Vector2f(10, 10))); // not drawn yet
    m_Layer->Render();
    EXPECT_EQ((std::vector<std::string>{"Bottom", "Top"}), DrawnElements());
    EXPECT_EQ(&top, m_Layer->HitTest(Vector2f(10, 10)));
    top.SetEnabled(false);
    EXPECT_EQ(&top, m_Layer->HitTest(Vector2f(10, 10))); // still until the next render
    m_Layer->Render();
    // Bottom covers the same point and is still enabled, so the check rules out Top and does not
    // ask for null.
    EXPECT_NE(&top, m_Layer->HitTest(Vector2f(10, 10)));
}

TEST_F(GUILayerTest, HitTestsTakeLeftAndBottomEdgesAndTheSmallerIDAmongEquals)
{
    RectElement& first = MakeElement("First", Rectf(10, 20, 30, 40), 0.0f);
    RectElement& second = MakeElement("Second", Rectf(10, 20, 30, 40), 0.0f);
    m_Layer->Render();
    // The test does not assume that IDs grow in creation order, so it works out which element has
    // the smaller one.
    RectElement& smaller = first.GetInstanceID() < second.GetInstanceID() ? first : second;
    EXPECT_EQ(&smaller, m_Layer->HitTest(Vector2f(10, 20)));
    // The right edge is 10 + 30 = 40 and the top edge, tested next, is 20 + 40 = 60. Both lie just
    // outside the rectangle.
    EXPECT_EQ(nullptr, m_Layer->HitTest(Vector2f(40, 30)));
    EXPECT_EQ(nullptr, m_Layer->HitTest(Vector2f(20, 60)));
    EXPECT_EQ(nullptr, m_Layer->HitTest(Vector2f(-1, 30)));  // outside the camera
    EXPECT_EQ(nullptr, m_Layer->HitTest(Vector2f(20, 500))); // outside the camera

    // Layer 2 draws but never takes hits.
    first.GetGameObjectPtr()->SetLayer(2);
    second.GetGameObjectPtr()->SetLayer(2);
    // The earlier render already recorded two names, which would make the count below 4 instead of
    // 2.
    DrawnElements().clear();
    m_Layer->Render();
    EXPECT_EQ(2u, DrawnElements().size());
    EXPECT_EQ(nullptr, m_Layer->HitTest(Vector2f(10, 20)));
}

TEST_F(GUILayerTest, PointsOutsideAPartialCameraHitNothing)
{
    // The camera takes the left half of the window; its viewport is stretched over the window for
    // the elements, and this one reaches past the window's right edge.
    m_Camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    RectElement& whole = MakeElement("Whole", Rectf(0, 0, 1000, 480), 0.0f);
    m_Layer->Render();
    EXPECT_EQ(&whole, m_Layer->HitTest(Vector2f(100, 100)));
    // Doubled by the stretch, x 200 becomes 400, which is still inside the 1000-pixel element.
    // Only the viewport check in HitTest can reject this point.
    EXPECT_EQ(nullptr, m_Layer->HitTest(Vector2f(200, 100))); // on screen, outside the camera
}
