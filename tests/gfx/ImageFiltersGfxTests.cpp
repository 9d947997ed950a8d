// Image filters and blits on both GLES devices: a camera's chain runs its entries in order over
// the first target and one spare, ends in the camera's own target, and returns every borrowed
// texture; blits draw a material's passes over the whole target.
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/LogCapture.h"
#include "tests/TestPaths.h"
#include "tests/gfx/GLESDeviceTestSupport.h"
#include "tests/gfx/GfxTestSupport.h"
#include "tests/gfx/ShaderSceneSupport.h"

#include <GLES2/gl2.h>

#include <array>
#include <memory>

namespace
{
// The tests run image filters and blits on a real device and check the pixels read back as well as
// the textures handed from filter to filter. FilterScene sets up shaders, the render buffer pool
// and one camera; its static callbacks find it through s_Self, since their signatures carry no
// scene. Each filter callback first records its source, its destination and the pool's lent count,
// and the tests compare these records after the frame. FilterTest calls Begin once the device is
// up and End before the device goes down.
const char* kRedShader = "Shader \"Test/Red\" { SubShader { Pass { Cull Off ZWrite Off Color (1,0,0,1) } } }";
// Each colour channel becomes one minus the texture's, so red (1, 0, 0) turns into cyan (0, 1, 1).
const char* kInvertShader = "Shader \"Test/Invert\" { Properties { _MainTex (\"\", 2D) = \"white\" {} } "
                            "SubShader { Pass { ZTest Always Cull Off ZWrite Off "
                            "SetTexture [_MainTex] { constantColor (1,1,1,1) combine constant - texture } } } }";
// Pass 0 writes (1, 0.5, 0); pass 1 halves what is there: only that order gives (0.5, 0.25, 0).
const char* kTwoPassShader = "Shader \"Test/TwoPass\" { Properties { _MainTex (\"\", 2D) = \"white\" {} } SubShader { "
                             "Pass { ZTest Always Cull Off ZWrite Off "
                             "SetTexture [_MainTex] { constantColor (1,0.5,0,1) combine constant } } "
                             "Pass { ZTest Always Cull Off ZWrite Off Blend DstColor Zero "
                             "SetTexture [_MainTex] { constantColor (0.5,0.5,0.5,1) combine constant } } } }";

// One filter call as seen from inside it. The pointers are kept for comparison only: by the time a
// test reads them the pool may have its textures back.
struct FilterCall
{
    RenderTexture* m_Source;
    RenderTexture* m_Destination;
    int m_Taken; // textures the pool had lent out during the call
};

// A camera over a red screen-filling quad, with the Data folder's built-in shaders.
class FilterScene
{
public:
    void Begin()
    {
        // Set first, because the draw function and the filters reach the scene through this
        // pointer.
        s_Self = this;
        // A copy by value, taken before Initialize changes the global table; End assigns it back
        // so that later tests find the table as it was.
        m_SavedTable = GetBuiltinResourceManager();
        m_Shaders.Begin();
        m_Shaders.LoadData(ORVIK_DATA_DIR);
        GetBuiltinResourceManager().Initialize();
        m_Red = m_Shaders.AddMaterial(m_Shaders.AddShader(kRedShader));
        m_Invert = m_Shaders.AddMaterial(m_Shaders.AddShader(kInvertShader));
        m_TwoPass = m_Shaders.AddMaterial(m_Shaders.AddShader(kTwoPassShader));
        InitializeRenderBufferManager();
        Camera::SetDefaultDrawFunction(&DrawRed);
        m_Scope.reset(new CameraTestScope());
        m_Camera = m_Scope->MakeCamera("Main");
        m_Camera->SetClearFlags(kClearSolidColor);
        // Blue tells a missing quad apart: inverted, the background would come out yellow instead
        // of cyan.
        m_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
    }
    void End()
    {
        // Users go before what they use: no target stays active, then the camera goes with its
        // scope, and only then are the pool's textures and the targets destroyed.
        RenderTexture::SetActive(nullptr);
        m_Scope.reset();
        GetRenderBufferManager().ReleaseAll();
        for (RenderTexture* texture : m_Targets)
            DestroyEngineObject(texture);
        m_Targets.clear();
        m_Calls.clear();
        m_Orders.clear();
        ImageFilters::ReleaseCopyMaterial();
        Camera::SetDefaultDrawFunction(nullptr);
        m_Shaders.End();
        GetBuiltinResourceManager() = m_SavedTable;
        s_Self = nullptr;
    }

    // Entries render by their key's order value; the keys are the scene's own markers.
    void AddFilter(int index, ImageFilter::RenderFunction render)
    {
        // A std::map keeps its elements in place when others are inserted, so the address Marker
        // takes stays valid as a key while further filters are added. Adding the same index again
        // gives the same key.
        m_Orders[index] = index;
        m_Camera->GetImageFilters().AddImageFilter(ImageFilter{Marker(index), render, &OrderOf});
    }
    void Frame()
    {
        // A camera with a target texture is drawn by the first call and one without by the second,
        // so tests can use Frame for both and still see each filter run once.
        m_Scope->m_RenderManager->RenderOffscreenCameras();
        m_Scope->m_RenderManager->RenderCameras();
    }
    RenderTexture* MakeTarget()
    {
        RenderTexture* texture = static_cast<RenderTexture*>(
            CreateObjectFromClassId(kClassIDRenderTexture, 0, nullptr, kCreateObjectDefault));
        texture->SetWidth(64);
        texture->SetHeight(64);
        texture->AfterLoad(kAfterLoadMadeByCode);
        // The scene owns the texture from here on; End destroys it, after the camera that may
        // still point at it.
        m_Targets.push_back(texture);
        return texture;
    }
    static std::array<int, 4> Pixel(int x, int y)
    {
        // Reads the framebuffer bound at the time, so a test must call this straight after the
        // drawing it checks. As in GL, y counts from the bottom.
        unsigned char rgba[4] = {};
        GetGLES().PixelStorei(GL_PACK_ALIGNMENT, 1);
        GetGLES().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    // Native entries.
    static void Invert(Object*, RenderTexture* source, RenderTexture* destination)
    {
        s_Self->Record(source, destination);
        Graphics::Blit(source, destination, s_Self->m_Invert, 0);
    }
    static void Copy(Object*, RenderTexture* source, RenderTexture* destination)
    {
        s_Self->Record(source, destination);
        Graphics::BlitCopy(source, destination);
    }
    // Draws nothing, so the destination's pixels mean nothing afterwards; it serves tests that
    // check only which textures are passed on.
    static void Note(Object*, RenderTexture* source, RenderTexture* destination)
    {
        s_Self->Record(source, destination);
    }

    static FilterScene* s_Self;
    std::unique_ptr<CameraTestScope> m_Scope;
    Camera* m_Camera = nullptr;
    Material* m_Red = nullptr;
    Material* m_Invert = nullptr;
    Material* m_TwoPass = nullptr;
    std::vector<FilterCall> m_Calls;
    std::vector<RenderTexture*> m_Targets;

private:
    void Record(RenderTexture* source, RenderTexture* destination)
    {
        // The count has to be taken during the call, because it is back to 0 once the chain has
        // returned its textures.
        m_Calls.push_back({source, destination, GetRenderBufferManager().GetTakenCount()});
    }
    // The key is really the address of an int in m_Orders, which OrderOf casts back to read. It
    // must never be used as an Object; the filters here ignore that argument.
    static Object* Marker(int index) { return reinterpret_cast<Object*>(&s_Self->m_Orders[index]); }
    static int OrderOf(Object* object) { return *reinterpret_cast<int*>(object); }
    // Stands in for the camera's scene drawing. With all three matrices set to identity the
    // vertices are already clip coordinates, so the quad from -1 to 1 covers any target whatever
    // the camera's placement.
    static void DrawRed(Camera&, VisibleSlotList&, Shader*, const std::string&)
    {
        GfxDevice& device = GetGfxDevice();
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetProjectionMatrix(identity);
        device.SetViewMatrix(identity);
        device.SetWorldMatrix(identity);
        s_Self->m_Red->SetPass(0);
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateVertex(-1, -1, 0);
        device.ImmediateVertex(-1, 1, 0);
        device.ImmediateVertex(1, 1, 0);
        device.ImmediateVertex(1, -1, 0);
        device.ImmediateEnd();
    }

    BuiltinResourceManager m_SavedTable;
    ShaderScene m_Shaders;
    std::map<int, int> m_Orders;
};
FilterScene* FilterScene::s_Self = nullptr;

template <class DeviceTest> class FilterTest : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        m_Scene.Begin();
    }
    void TearDown() override
    {
        m_Scene.End();
        DeviceTest::TearDown();
    }
    // Inverted by a material blit, then copied to the screen: red becomes cyan.
    void ExpectInvertThenCopyLeavesCyan()
    {
        m_Scene.AddFilter(2, &FilterScene::Copy);
        m_Scene.AddFilter(1, &FilterScene::Invert);
        LogCapture log;
        m_Scene.Frame();
        EXPECT_EQ((std::array<int, 4>{0, 255, 255, 255}), FilterScene::Pixel(160, 240));
        // A second point near the corner shows that the blits cover the whole screen and not just
        // its middle.
        EXPECT_EQ((std::array<int, 4>{0, 255, 255, 255}), FilterScene::Pixel(3, 3));
        ASSERT_EQ(2u, m_Scene.m_Calls.size());
        EXPECT_EQ(m_Scene.m_Calls[0].m_Destination, m_Scene.m_Calls[1].m_Source);
        // The camera has no target texture here, and a null destination stands for the screen.
        EXPECT_EQ(nullptr, m_Scene.m_Calls[1].m_Destination);
        EXPECT_EQ(0, GetRenderBufferManager().GetTakenCount());
        EXPECT_TRUE(log.Take().empty());
    }
    FilterScene m_Scene;
};
using ImageFiltersGLES20Test = FilterTest<GfxDeviceTest>;
using ImageFiltersGLES11Test = FilterTest<GLESDeviceTest>;
} // namespace

TEST_F(ImageFiltersGLES20Test, InvertThenCopyLeavesCyan)
{
    ExpectInvertThenCopyLeavesCyan();
}

TEST_F(ImageFiltersGLES11Test, InvertThenCopyLeavesCyan)
{
    ExpectInvertThenCopyLeavesCyan();
}

TEST_F(ImageFiltersGLES20Test, EntriesAlternateBetweenTheFirstTargetAndOneSpareAndGiveBothBack)
{
    // One filter needs no spare, while two and three end on different textures of the pair; both
    // kinds of destination are covered.
    const struct
    {
        int m_Filters;
        bool m_Target;
    } cases[] = {{1, false}, {3, false}, {2, true}, {3, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Filters << " filters, target " << c.m_Target);
        ImageFilters& chain = m_Scene.m_Camera->GetImageFilters();
        // All cases share one camera, so the filters of the case before have to go first.
        while (chain.HasImageFilter())
            chain.RemoveImageFilter(chain.GetFilters()[0]);
        RenderTexture* target = c.m_Target ? m_Scene.MakeTarget() : nullptr;
        m_Scene.m_Camera->SetTargetTexture(target);
        for (int i = 0; i < c.m_Filters; ++i)
            m_Scene.AddFilter(i, &FilterScene::Note);
        LogCapture log;
        // The second frame starts with whatever the first left in the pool and must show the same
        // hand-over.
        for (int frame = 0; frame < 2; ++frame)
        {
            m_Scene.m_Calls.clear();
            m_Scene.Frame();
            const std::vector<FilterCall>& calls = m_Scene.m_Calls;
            ASSERT_EQ(static_cast<size_t>(c.m_Filters), calls.size());
            RenderTexture* first = calls[0].m_Source;
            ASSERT_NE(nullptr, first);
            EXPECT_EQ(c.m_Filters == 1 ? 1 : 2, calls.back().m_Taken) << "one filter takes no spare";
            // With a single filter there is no spare, and the null here still differs from first,
            // which was checked to be non-null.
            RenderTexture* spare = calls.size() > 1 ? calls[0].m_Destination : nullptr;
            EXPECT_NE(first, spare);
            for (size_t i = 0; i + 1 < calls.size(); ++i)
            {
                // With three filters, entry 0 goes from first to spare, entry 1 from spare back to
                // first, and entry 2 from first to the camera's target. The loop stops before the
                // last entry, whose destination is checked on its own.
                EXPECT_EQ(i % 2 == 0 ? spare : first, calls[i].m_Destination) << "entry " << i;
                EXPECT_EQ(calls[i].m_Destination, calls[i + 1].m_Source) << "entry " << i;
            }
            EXPECT_EQ(target, calls.back().m_Destination);
            EXPECT_EQ(0, GetRenderBufferManager().GetTakenCount());
        }
        EXPECT_TRUE(log.Take().empty());
    }
}

TEST_F(ImageFiltersGLES20Test, ACameraWithoutFiltersBorrowsNothingAndDrawsStraightToItsTarget)
{
    m_Scene.Frame();
    EXPECT_EQ(0, GetRenderBufferManager().GetTakenCount());
    // A taken count of 0 would also follow a texture borrowed and given back; a free count of 0
    // rules that out.
    EXPECT_EQ(0, GetRenderBufferManager().GetFreeCount());
    EXPECT_EQ((std::array<int, 4>{255, 0, 0, 255}), FilterScene::Pixel(160, 240));
}

TEST_F(ImageFiltersGLES20Test, BlitDrawsOnePassEveryPassInOrderOrLogsABadPass)
{
    RenderTexture* target = m_Scene.MakeTarget();
    const float clear[4] = {0, 0, 1, 1};
    // Each call starts from a blue target, so a blit that draws nothing returns blue. The source
    // can be null because both passes combine only their constant colour.
    auto blit = [&](int pass)
    {
        RenderTexture::SetActive(target);
        GetGfxDevice().Clear(kClearAll, clear, 1.0f, 0);
        Graphics::Blit(nullptr, target, m_Scene.m_TwoPass, pass);
        return FilterScene::Pixel(32, 32);
    };
    EXPECT_TRUE(ColorNear(blit(0), 255, 128, 0));
    // Pass 1 multiplies by what pass 0 wrote: 0.5 * 1 gives 128 and 0.5 * 0.5 gives 64.
    EXPECT_TRUE(ColorNear(blit(-1), 128, 64, 0)) << "pass 0, then pass 1";
    LogCapture log;
    EXPECT_EQ((std::array<int, 4>{0, 0, 255, 255}), blit(5));
    EXPECT_EQ(std::vector<std::string>{"Invalid pass number for Graphics.Blit"}, log.Take());
    // Only -1 asks for every pass; other negative numbers are refused just as 5 is for a shader
    // with two passes. Take empties the log, so each check sees one message.
    EXPECT_EQ((std::array<int, 4>{0, 0, 255, 255}), blit(-2));
    EXPECT_EQ(std::vector<std::string>{"Invalid pass number for Graphics.Blit"}, log.Take());
}

TEST_F(ImageFiltersGLES20Test, MultiTapGivesTheFirstOffsetAndNoOffsetsGiveZero)
{
    const ShaderPropertyName blurOffsets("_BlurOffsets");
    RenderTexture* source = m_Scene.MakeTarget();
    RenderTexture* target = m_Scene.MakeTarget();
    RenderTexture::SetActive(source);
    source->UpdateTexelSize();
    const Vector2f offsets[2] = {Vector2f(2, 0), Vector2f(-2, 0)};
    Graphics::BlitMultiTap(source, target, m_Scene.m_Invert, 2, offsets);
    const ColorRGBAf first = m_Scene.m_Invert->GetColor(blurOffsets);
    // The offset arrives in pixels, 2 and not 2 / 64, with the unused components at zero. GetColor
    // is just the way to read the four floats.
    EXPECT_EQ((std::array<float, 4>{2, 0, 0, 0}), (std::array<float, 4>{first.r, first.g, first.b, first.a}));
    // The material still holds the 2 from the blit before, so a zero count must overwrite the
    // property and not skip it.
    Graphics::BlitMultiTap(source, target, m_Scene.m_Invert, 0, nullptr);
    const ColorRGBAf none = m_Scene.m_Invert->GetColor(blurOffsets);
    EXPECT_EQ((std::array<float, 4>{0, 0, 0, 0}), (std::array<float, 4>{none.r, none.g, none.b, none.a}));
}
