// The drawing paths of text, GUI textures, lines and trails on the ES 2.0 and ES 1.1 devices, with
// build/Data's built-in font, text shader and GUI texture shader: pixel-correct and scaled GUI
// text, a text mesh drawn by its renderer, a nine-sliced GUI texture (element and immediate
// forms), a two-colour line and a recorded trail. Pixels are read back from the 320 x 480 surface
// and compared with CPU references (bilinear samples of the font atlas for glyphs) within
// RGB565 rounding plus 3.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/MeshRenderer.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIQuadBatch.h"
#include "Runtime/GUI/GUIState.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GUI/GUITestFont.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ScreenManagerIPhone.h"
#include "Runtime/Shaders/Material.h"
#include "tests/TestPaths.h"
#include "tests/gfx/GLCallRecorder.h"
#include "tests/gfx/GLESDeviceTestSupport.h"
#include "tests/gfx/GfxTestSupport.h"
#include "tests/gfx/ShaderSceneSupport.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr int kTextSurfaceWidth = 320;
constexpr int kTextSurfaceHeight = 480;

struct TextProbeColor
{
    double r, g, b; // 0..255
};

// A quad on screen in pixels (y up) and the atlas rectangle it shows, in texels (rows up).
struct TextGlyphQuad
{
    double x0, y0, x1, y1;
    double s0, t0, s1, t1;
};

// build/Data's script mapper and default resources, the built-in table over them, cameras and
// game objects, on whichever device the fixture made; the frame is the back buffer.
class TextAndStripsScene
{
public:
    void Begin()
    {
        m_Scene.Begin();
        m_Scene.LoadData(ORVIK_DATA_DIR);
        m_SavedTable = GetBuiltinResourceManager();
        GetBuiltinResourceManager().Initialize();
        std::vector<Object*> materials;
        Object::FindObjectsOfClass(kClassIDMaterial, &materials);
        for (Object* material : materials)
            m_MaterialsBefore.insert(material->GetInstanceID());

        m_Scope.reset(new CameraTestScope());
        m_SavedHandler = GetMessageHandler();
        GameObject::InitializeMessageIdentifiers();
        Renderer::InitializeClass();
        TrailRenderer::InitializeClass();
        TextMesh::InitializeClass();
        GameObject::InitializeMessageHandlers();

        GameObject* camera = Make("Camera", {"Transform", "Camera", "GUILayer"});
        m_Camera = static_cast<Camera*>(camera->FindComponentDerivedFrom(kClassIDCamera));
        m_Layer = static_cast<GUILayer*>(camera->FindComponentDerivedFrom(kClassIDGUILayer));
        m_Scope->m_RenderManager->SetCurrentCamera(m_Camera);

        GfxDevice& device = GetGfxDevice();
        device.SetRenderTargets(nullptr, nullptr, 0);
        device.SetViewport(0, 0, kTextSurfaceWidth, kTextSurfaceHeight);
        const float black[4] = {0, 0, 0, 1};
        device.Clear(kClearColor | kClearDepth, black, 1.0f, 0);
    }

    void End()
    {
        for (int id : m_GameObjectIDs)
            if (GameObject* gameObject = ObjectDynamicCast<GameObject>(LookupObjectByInstanceIdNoLock(id)))
                DestroyGameObjectHierarchy(*gameObject);
        GUIElement::ApplyPendingChanges();
        for (Texture2D* texture : m_Textures)
            DestroyEngineObject(texture);
        m_Scope.reset();
        // The GUI texture's shared material was made from the built-in shader these tests loaded.
        std::vector<Object*> materials;
        Object::FindObjectsOfClass(kClassIDMaterial, &materials);
        for (Object* material : materials)
            if (m_MaterialsBefore.count(material->GetInstanceID()) == 0 && material->GetHideFlags() != 0)
                DestroyEngineObject(material);
        GUITexture::CleanupClass();
        GetMessageHandler() = m_SavedHandler;
        GetBuiltinResourceManager() = m_SavedTable;
        m_Scene.End();
    }

    // An active game object of these components, destroyed at the end.
    GameObject* Make(const char* name, const std::vector<std::string>& components)
    {
        GameObject* gameObject = CreateGameObject(name, components);
        m_GameObjectIDs.push_back(gameObject->GetInstanceID());
        return gameObject;
    }
    template <class T> T* MakeComponent(const char* name, const std::vector<std::string>& components)
    {
        return static_cast<T*>(Make(name, components)->FindComponentDerivedFrom(T::kClassID));
    }

    // The whole frame, rows from the bottom.
    void ReadFrame()
    {
        m_Frame.assign(static_cast<size_t>(kTextSurfaceWidth) * kTextSurfaceHeight * 4, 0);
        GetGLES().PixelStorei(GL_PACK_ALIGNMENT, 1);
        GetGLES().ReadPixels(0, 0, kTextSurfaceWidth, kTextSurfaceHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_Frame.data());
    }
    int Red(int x, int y) const { return m_Frame[(static_cast<size_t>(y) * kTextSurfaceWidth + x) * 4]; }
    void ExpectPixel(int x, int y, const TextProbeColor& expected, const char* what) const
    {
        const uint8_t* p = &m_Frame[(static_cast<size_t>(y) * kTextSurfaceWidth + x) * 4];
        const double tolerances[3] = {255.0 / 31.0 + 3.0, 255.0 / 63.0 + 3.0, 255.0 / 31.0 + 3.0};
        const double wanted[3] = {expected.r, expected.g, expected.b};
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(wanted[channel], p[channel], tolerances[channel])
                << what << " channel " << channel << " at (" << x << ", " << y << ")";
    }

    Font& BuiltinFont()
    {
        Font* font = GetBuiltinFontResource();
        EXPECT_NE(nullptr, font);
        return *font;
    }
    // The glyph of a character placed with its pen at (penX, penY) pixels, font pixels scaled
    // by (sx, sy).
    TextGlyphQuad Glyph(int character, double penX, double penY, double sx, double sy)
    {
        Font& font = BuiltinFont();
        Rectf vert, uv;
        bool flipped = false;
        font.GetCharacterRenderInfo(character, 0, 0, vert, uv, flipped);
        Texture* atlas = font.GetTexture();
        const double w = atlas->GetDataWidth(), h = atlas->GetDataHeight();
        return {penX + sx * vert.x,
                penY + sy * (vert.y + vert.height),
                penX + sx * (vert.x + vert.width),
                penY + sy * vert.y,
                uv.x * w,
                uv.y * h,
                (uv.x + uv.width) * w,
                (uv.y + uv.height) * h};
    }
    // Every pixel whose centre lies inside the quad, a pixel in from its edges, against the white
    // text over black at the atlas's bilinear sample.
    void ExpectGlyph(const TextGlyphQuad& q, const char* what)
    {
        Texture2D* atlas = ObjectDynamicCast<Texture2D>(BuiltinFont().GetTexture());
        ASSERT_NE(nullptr, atlas);
        const auto texel = [&](int x, int y)
        {
            x = std::min(std::max(x, 0), atlas->GetDataWidth() - 1);
            y = std::min(std::max(y, 0), atlas->GetDataHeight() - 1);
            return 255.0 * atlas->GetPixel(0, x, y).a;
        };
        int probes = 0;
        for (int y = static_cast<int>(std::ceil(q.y0)) + 1; y + 0.5 < q.y1 - 1; ++y)
            for (int x = static_cast<int>(std::ceil(q.x0)) + 1; x + 0.5 < q.x1 - 1; ++x)
            {
                const double s = q.s0 + (x + 0.5 - q.x0) / (q.x1 - q.x0) * (q.s1 - q.s0) - 0.5;
                const double t = q.t0 + (y + 0.5 - q.y0) / (q.y1 - q.y0) * (q.t1 - q.t0) - 0.5;
                const int si = static_cast<int>(std::floor(s)), ti = static_cast<int>(std::floor(t));
                const double fs = s - si, ft = t - ti;
                const double a = (texel(si, ti) * (1 - fs) + texel(si + 1, ti) * fs) * (1 - ft) +
                                 (texel(si, ti + 1) * (1 - fs) + texel(si + 1, ti + 1) * fs) * ft;
                ExpectPixel(x, y, {a, a, a}, what);
                ++probes;
            }
        EXPECT_GT(probes, 20) << what;
    }

    // An 8 x 8 texture with nearest filtering: a 2-texel frame of one colour round another.
    // A frame 2 texels wide around the inside colour.
    Texture2D* FramedTexture(const ColorRGBAf& frame, const ColorRGBAf& inside, int width = 8, int height = 8)
    {
        Texture2D* texture =
            static_cast<Texture2D*>(CreateObjectFromClassId(kClassIDTexture2D, 0, nullptr, kCreateObjectDefault));
        m_Textures.push_back(texture);
        EXPECT_TRUE(texture->AllocateImage(width, height, kTexFormatRGBA32, false, 1));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                texture->SetPixel(0, x, y, x < 2 || x >= width - 2 || y < 2 || y >= height - 2 ? frame : inside);
        texture->SetFilterMode(kTexFilterNearest);
        texture->Apply(false, false);
        return texture;
    }
    // The frame of a nine-sliced quad from (x0, y0) to (x1, y1) stays 2 pixels wide however far
    // the quad stretches the texture.
    void ExpectFramedQuad(int x0, int y0, int x1, int y1, const TextProbeColor& frame, const TextProbeColor& inside,
                          const char* what)
    {
        const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        ExpectPixel(cx, cy, inside, what);
        ExpectPixel(x0, cy, frame, what);
        ExpectPixel(x0 + 1, cy, frame, what);
        ExpectPixel(x0 + 2, cy, inside, what);
        ExpectPixel(x1 - 2, cy, frame, what);
        ExpectPixel(x1 - 3, cy, inside, what);
        ExpectPixel(cx, y0 + 1, frame, what);
        ExpectPixel(cx, y0 + 2, inside, what);
        ExpectPixel(cx, y1 - 2, frame, what);
        ExpectPixel(cx, y1 - 3, inside, what);
        EXPECT_LE(Red(x0 - 1, cy), 8) << what << " left of the quad";
        EXPECT_LE(Red(x1, cy), 8) << what << " right of the quad";
    }

    // A vertex-colour material: no lighting, no texture, both sides.
    Material* StripMaterial()
    {
        Shader* shader = m_Scene.AddShader(
            "Shader \"Test/StripColors\" { SubShader { Pass { Cull Off ZWrite Off Lighting Off Fog { Mode Off } "
            "BindChannels { Bind \"Vertex\", vertex Bind \"Color\", color } } } }");
        return m_Scene.AddMaterial(shader);
    }
    // An orthographic view 3.2 by 4.8 units about the camera's axis: 100 pixels to a unit.
    void LoadOrthographicView()
    {
        Matrix4x4f projection;
        projection.SetOrtho(-1.6f, 1.6f, -2.4f, 2.4f, 0.1f, 100.0f);
        GetGfxDevice().SetProjectionMatrix(projection);
        GetGfxDevice().SetViewMatrix(m_Camera->GetWorldToCameraMatrix());
    }
    static int PixelX(double worldX) { return static_cast<int>(kTextSurfaceWidth / 2 + 100.0 * worldX); }
    static int PixelY(double worldY) { return static_cast<int>(kTextSurfaceHeight / 2 + 100.0 * worldY); }

    void ExpectGUITextDrawsItsGlyphs()
    {
        GUIText* exact = MakeComponent<GUIText>("Exact", {"Transform", "GUIText"});
        GetTransformOf(*exact->GetGameObjectPtr())->SetPosition(Vector3f(0.25f, 0.5f, 0.0f));
        exact->SetText("T");
        GUIText* scaled = MakeComponent<GUIText>("Scaled", {"Transform", "GUIText"});
        GetTransformOf(*scaled->GetGameObjectPtr())->SetPosition(Vector3f(0.6f, 0.5f, 0.0f));
        scaled->SetText("T");
        scaled->SetPixelCorrect(false);
        m_Layer->Render();
        ReadFrame();
        // Pixel-correct: the pen on the rounded pixel, a texel to a pixel.
        ExpectGlyph(Glyph('T', 80.0, 240.0, 1.0, 1.0), "pixel-correct GUI text");
        // Scaled: a tenth of a font pixel to a unit, 0.05 of the screen to a unit.
        ExpectGlyph(Glyph('T', 0.6 * kTextSurfaceWidth, 0.5 * kTextSurfaceHeight, 0.005 * kTextSurfaceWidth,
                          0.005 * kTextSurfaceHeight),
                    "scaled GUI text");
    }

    void ExpectTextMeshDrawsItsGlyphs()
    {
        TextMesh* text = MakeComponent<TextMesh>("Sign", {"Transform", "MeshRenderer", "TextMesh"});
        GameObject& gameObject = *text->GetGameObjectPtr();
        GetTransformOf(gameObject)->SetPosition(Vector3f(-1.0f, 1.0f, 5.0f));
        text->SetText("T");
        MeshRenderer* renderer = static_cast<MeshRenderer*>(gameObject.FindComponentDerivedFrom(kClassIDMeshRenderer));
        Material* material = BuiltinFont().GetDefaultMaterial();
        ASSERT_NE(nullptr, material);
        LoadOrthographicView();
        SetTransformOnDevice(*GetTransformOf(gameObject));
        const ChannelAssigns* channels = material->SetPass(0);
        ASSERT_NE(nullptr, channels);
        renderer->Render(0, *channels);
        ReadFrame();
        // Anchored at the upper left: the pen at the object, a tenth of a unit (10 pixels) to a
        // font pixel.
        ExpectGlyph(Glyph('T', PixelX(-1.0), PixelY(1.0), 10.0, 10.0), "text mesh");
    }

    // Each texture size, a power of two or not (drawn through its padded copy, made on this first
    // draw), keeps its 2-texel frame.
    void ExpectGUITextureDrawsANineSlice()
    {
        const ColorRGBAf frame(200 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1.0f);
        const ColorRGBAf inside(40 / 255.0f, 200 / 255.0f, 40 / 255.0f, 1.0f);
        GUITexture* element = MakeComponent<GUITexture>("Panel", {"Transform", "GUITexture"});
        Transform& transform = *GetTransformOf(*element->GetGameObjectPtr());
        transform.SetPosition(Vector3f(0.5f, 0.5f, 0.0f));
        transform.SetLocalScale(Vector3f(0.0f, 0.0f, 1.0f));
        element->GetPixelInset() = Rectf(-50.0f, -110.0f, 100.0f, 60.0f);
        element->SetBorders(2, 2, 2, 2);
        const struct
        {
            int width, height;
        } sizes[] = {{8, 8}, {10, 6}};
        for (const auto& size : sizes)
        {
            SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
            const float black[4] = {0, 0, 0, 1};
            GetGfxDevice().Clear(kClearColor | kClearDepth, black, 1.0f, 0);
            Texture2D* texture = FramedTexture(frame, inside, size.width, size.height);
            element->SetTexture(texture);
            m_Layer->Render();

            // The immediate form in a y-down pixel view, tinted by its colour (doubled by the shader).
            DeviceMatricesState saved;
            SaveDeviceMatrices(saved);
            Matrix4x4f projection, identity;
            projection.SetOrtho(0.0f, kTextSurfaceWidth, kTextSurfaceHeight, 0.0f, -1.0f, 100.0f);
            identity.SetIdentity();
            GetGfxDevice().SetProjectionMatrix(projection);
            GetGfxDevice().SetViewMatrix(identity);
            DrawGUITextureWithBorders(Rectf(100.0f, 100.0f, 120.0f, 40.0f), texture, 2, 2, 2, 2,
                                      ColorRGBA32(128, 128, 64, 255), nullptr);
            RestoreDeviceMatrices(saved);
            ReadFrame();

            // The element: centre (160, 240) moved down 110 - 50 pixels by its inset, 100 x 60.
            const double tint = 2.0 * 128.0 / 255.0;
            ExpectFramedQuad(110, 130, 210, 190, {200 * tint, 40 * tint, 40 * tint}, {40 * tint, 200 * tint, 40 * tint},
                             "GUI texture element");
            // The immediate quad: rows 100..140 from the top are 340..380 from the bottom.
            const double half = 2.0 * 64.0 / 255.0;
            ExpectFramedQuad(100, 340, 220, 380, {200 * tint, 40 * tint, 40 * half}, {40 * tint, 200 * tint, 40 * half},
                             "immediate GUI texture");
        }
    }

    // A repaint pass pushes (100, 50, 200, 100) and fills the clip's local area white (or, cut by
    // the clip texture, an area reaching past it): exactly that screen rectangle lights (rows
    // 50..150 from the top), probed 2 pixels either side of each edge.
    void ExpectGUIClipPlacesRepaintDrawing(bool cutByClipTexture)
    {
        ScreenManagerIPhone* screen = dynamic_cast<ScreenManagerIPhone*>(&GetScreenManager());
        ASSERT_NE(nullptr, screen);
        const int savedWidth = screen->GetWidth(), savedHeight = screen->GetHeight();
        screen->SetScreenSizeFromSurface(kTextSurfaceWidth, kTextSurfaceHeight);
        Texture2D* white = FramedTexture(ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1));

        DeviceMatricesState saved;
        SaveDeviceMatrices(saved);
        InitGUIState();
        InputEvent event;
        event.m_Type = InputEvent::kRepaint;
        GUIClip::Begin(event, InputEvent::kRepaint);
        GUIClip::Push(event, InputEvent::kRepaint, Rectf(100, 50, 200, 100), Vector2f(0, 0), Vector2f(0, 0), false);
        const Rectf visible = GUIClip::GetVisibleRect();
        if (cutByClipTexture)
        {
            // Twenty pixels past every edge with the clip material: the clip texture cuts it.
            Material* blend = GUI::GetBlendMaterial();
            ASSERT_NE(nullptr, blend);
            const Rectf beyond(visible.x - 20, visible.y - 20, visible.width + 40, visible.height + 40);
            DrawGUITextureSimple(beyond, white, ColorRGBA32(255, 255, 255, 255), blend);
        }
        else
        {
            // The shader doubles the colour: 128 gives white.
            DrawGUITextureSimple(visible, white, ColorRGBA32(128, 128, 128, 255), nullptr);
        }
        GUIClip::Pop(event, InputEvent::kRepaint);
        GUIClip::End(InputEvent::kRepaint);
        RestoreDeviceMatrices(saved);
        ReadFrame();
        CleanupGUIState();
        if (savedWidth > 0 && savedHeight > 0)
            screen->SetScreenSizeFromSurface(savedWidth, savedHeight);

        const TextProbeColor lit{255, 255, 255}, dark{0, 0, 0};
        const int top = kTextSurfaceHeight - 50, bottom = kTextSurfaceHeight - 150; // rows from the bottom
        const int cy = (top + bottom) / 2, cx = 200;
        ExpectPixel(cx, cy, lit, "inside");
        ExpectPixel(100 - 2, cy, dark, "left of the clip");
        ExpectPixel(100 + 2, cy, lit, "inside the left edge");
        ExpectPixel(300 - 2, cy, lit, "inside the right edge");
        ExpectPixel(300 + 2, cy, dark, "right of the clip");
        ExpectPixel(cx, top + 2, dark, "above the clip");
        ExpectPixel(cx, top - 2, lit, "inside the top edge");
        ExpectPixel(cx, bottom + 2, lit, "inside the bottom edge");
        ExpectPixel(cx, bottom - 2, dark, "below the clip");
    }

    // On a landscape screen (480 x 320, the portrait surface turned left) the same pass lights the
    // screen rectangle (100, 50, 200, 100): surface column = screen row from the bottom, surface
    // row = 479 - screen column. The GUI's viewport is turned as a camera's is.
    void ExpectGUIClipPlacesRepaintDrawingOnALandscapeScreen()
    {
        ScreenManagerIPhone* screen = dynamic_cast<ScreenManagerIPhone*>(&GetScreenManager());
        ASSERT_NE(nullptr, screen);
        const int savedWidth = screen->GetWidth(), savedHeight = screen->GetHeight();
        const int savedOrientation = screen->GetScreenOrientation();
        screen->SetScreenSizeFromSurface(kTextSurfaceWidth, kTextSurfaceHeight);
        screen->SetScreenOrientation(kLandscapeLeft);
        ASSERT_EQ(kTextSurfaceHeight, screen->GetWidth());
        Texture2D* white = FramedTexture(ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1));

        DeviceMatricesState saved;
        SaveDeviceMatrices(saved);
        InitGUIState();
        InputEvent event;
        event.m_Type = InputEvent::kRepaint;
        GUIClip::Begin(event, InputEvent::kRepaint);
        GUIClip::Push(event, InputEvent::kRepaint, Rectf(100, 50, 200, 100), Vector2f(0, 0), Vector2f(0, 0), false);
        DrawGUITextureSimple(GUIClip::GetVisibleRect(), white, ColorRGBA32(128, 128, 128, 255), nullptr);
        GUIClip::Pop(event, InputEvent::kRepaint);
        GUIClip::End(InputEvent::kRepaint);
        RestoreDeviceMatrices(saved);
        ReadFrame();
        CleanupGUIState();
        screen->SetScreenOrientation(savedOrientation);
        if (savedWidth > 0 && savedHeight > 0)
            screen->SetScreenSizeFromSurface(savedWidth, savedHeight);

        const TextProbeColor lit{255, 255, 255}, dark{0, 0, 0};
        // Screen pixel (x, row from the top) on the surface.
        auto probe = [&](int x, int top, const TextProbeColor& expected, const char* what)
        { ExpectPixel(kTextSurfaceWidth - 1 - top, kTextSurfaceHeight - 1 - x, expected, what); };
        probe(200, 100, lit, "inside");
        probe(100 - 2, 100, dark, "left of the clip");
        probe(100 + 2, 100, lit, "inside the left edge");
        probe(300 - 2, 100, lit, "inside the right edge");
        probe(300 + 2, 100, dark, "right of the clip");
        probe(200, 50 - 2, dark, "above the clip");
        probe(200, 50 + 2, lit, "inside the top edge");
        probe(200, 150 - 2, lit, "inside the bottom edge");
        probe(200, 150 + 2, dark, "below the clip");
    }

    // In a pushed clip (100, 50, 200, 100) over a grey backdrop: a half-transparent bordered style
    // background well inside the clip gives exactly the pixels of the same draw through the clip
    // material beside it, and one reaching past the clip's corner is still cut there.
    void ExpectGUIBackgroundsMatchTheClipMaterialInsideAndAreCutAtItsEdges()
    {
        ScreenManagerIPhone* screen = dynamic_cast<ScreenManagerIPhone*>(&GetScreenManager());
        ASSERT_NE(nullptr, screen);
        const int savedWidth = screen->GetWidth(), savedHeight = screen->GetHeight();
        screen->SetScreenSizeFromSurface(kTextSurfaceWidth, kTextSurfaceHeight);
        Texture2D* framed = FramedTexture(ColorRGBAf(1, 0.2f, 0.2f, 1), ColorRGBAf(0.2f, 1, 0.4f, 0.6f));
        Texture2D* white = FramedTexture(ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1));
        GUIStyle style;
        style.appearances[GUIStyle::kNormal].background = framed->GetInstanceID();
        style.border.left = style.border.right = style.border.top = style.border.bottom = 2;

        DeviceMatricesState saved;
        SaveDeviceMatrices(saved);
        CleanupGUIState();
        InitGUIState();
        InputEvent event;
        event.m_Type = InputEvent::kRepaint;
        GUIClip::Begin(event, InputEvent::kRepaint);
        GUIClip::Push(event, InputEvent::kRepaint, Rectf(100, 50, 200, 100), Vector2f(0, 0), Vector2f(0, 0), false);
        Material* blend = GUI::GetBlendMaterial();
        ASSERT_NE(nullptr, blend);
        DrawGUITextureSimple(Rectf(0, 0, 200, 100), white, ColorRGBA32(90, 90, 90, 255), blend);
        GUI::GetDrawState().backgroundColor = ColorRGBAf(1, 1, 1, 0.5f);
        const std::vector<uint16_t> none;
        style.Render(Rectf(10, 10, 60, 40), UTF16String(none.data(), 0), nullptr, false, false, false, false);
        DrawGUITexture(Rectf(100, 10, 60, 40), framed, Rectf(0, 0, 1, 1), 2, 2, 2, 2, ColorRGBA32(255, 255, 255, 128),
                       blend);
        style.Render(Rectf(170, 70, 60, 60), UTF16String(none.data(), 0), nullptr, false, false, false, false);
        GUIClip::Pop(event, InputEvent::kRepaint);
        GUIClip::End(InputEvent::kRepaint);
        RestoreDeviceMatrices(saved);
        ReadFrame();
        CleanupGUIState();
        if (savedWidth > 0 && savedHeight > 0)
            screen->SetScreenSizeFromSurface(savedWidth, savedHeight);

        // Screen columns 108..172, rows 58..102 cover the first quad and a pixel round it.
        int differing = 0;
        for (int y = 58; y <= 102; ++y)
            for (int x = 108; x <= 172; ++x)
                for (int c = 0; c < 4; ++c)
                {
                    const size_t row = static_cast<size_t>(kTextSurfaceHeight - 1 - y) * kTextSurfaceWidth;
                    if (m_Frame[(row + x) * 4 + c] != m_Frame[(row + x + 90) * 4 + c])
                        ++differing;
                }
        EXPECT_EQ(0, differing);
        EXPECT_NE(Red(140, kTextSurfaceHeight - 1 - 60), Red(140, kTextSurfaceHeight - 1 - 57))
            << "the inside quad drew";
        // The inside texels (0.2, 1, 0.4) at alpha 0.6 * 0.5 over the grey.
        ExpectGUIPixel(290, 140, {0.2 * 255 * 0.3 + 90 * 0.7, 255 * 0.3 + 90 * 0.7, 0.4 * 255 * 0.3 + 90 * 0.7},
                       "the corner quad inside the clip");
        ExpectGUIPixel(302, 140, {0, 0, 0}, "right of the clip");
        ExpectGUIPixel(290, 152, {0, 0, 0}, "below the clip");
    }

    // GUI pixel (x, y), y down from the top of the surface.
    void ExpectGUIPixel(int x, int y, const TextProbeColor& expected, const char* what) const
    {
        ExpectPixel(x, kTextSurfaceHeight - 1 - y, expected, what);
    }
    // Whether any pixel of GUI columns x0..x1 within GUI rows y0..y1 is lit.
    bool AnyLitIn(int x0, int x1, int y0, int y1) const
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (Red(x, kTextSurfaceHeight - 1 - y) > 60)
                    return true;
        return false;
    }
    // The draws made since the recorder was reset, the GUI's held-back quads included.
    static int Draws(const GLCallRecorder& recorder)
    {
        GUIQuadBatch::Flush();
        return recorder.Count("DrawArrays") + recorder.Count("DrawElements");
    }
    // Forgets the recorded calls once the GUI's held-back quads are drawn.
    static void ResetDraws(GLCallRecorder& recorder)
    {
        GUIQuadBatch::Flush();
        recorder.Reset();
    }

    // Styles drawn in one repaint pass at the root clip (GUI pixels are screen pixels): the slot a
    // state selects, the disabled look, the text field's cursor and selection quads, an image the
    // text leaves no room for and text cut at its rect by the clip. Text of the table font is
    // drawn transparent so only the quads under test show; each call's draws are counted.
    void ExpectGUIStyleDrawing()
    {
        ScreenManagerIPhone* screen = dynamic_cast<ScreenManagerIPhone*>(&GetScreenManager());
        ASSERT_NE(nullptr, screen);
        const int savedWidth = screen->GetWidth(), savedHeight = screen->GetHeight();
        screen->SetScreenSizeFromSurface(kTextSurfaceWidth, kTextSurfaceHeight);
        DeviceMatricesState saved;
        SaveDeviceMatrices(saved);
        CleanupGUIState();
        InitGUIState();

        GUITestFont tableFont;
        Texture2D* red = FramedTexture(ColorRGBAf(1, 0, 0, 1), ColorRGBAf(1, 0, 0, 1));
        Texture2D* green = FramedTexture(ColorRGBAf(0, 1, 0, 1), ColorRGBAf(0, 1, 0, 1));
        const ColorRGBAf blue(0, 0, 1, 1);
        std::vector<std::vector<uint16_t>> strings;
        const auto text = [&](const std::string& value)
        {
            strings.emplace_back(value.begin(), value.end());
            return UTF16String(strings.back().data(), static_cast<int>(strings.back().size()));
        };
        const auto tableStyle = [&]()
        {
            GUIStyle style;
            style.font = tableFont.Get().GetInstanceID();
            for (GUIStyleAppearance& appearance : style.appearances)
                appearance.textColor = ColorRGBAf(0, 0, 0, 0);
            return style;
        };

        InputEvent event;
        event.m_Type = InputEvent::kRepaint;
        GUIClip::Begin(event, InputEvent::kRepaint);
        GLCallRecorder recorder;
        GUIDrawState& state = GUI::GetDrawState();

        GUIStyle slots = tableStyle();
        slots.appearances[GUIStyle::kNormal].background = red->GetInstanceID();
        ResetDraws(recorder);
        slots.Render(Rectf(20, 20, 40, 20), text(""), nullptr, true, false, false, false);
        EXPECT_EQ(1, Draws(recorder)) << "a background only\n" << recorder.Describe();
        slots.appearances[GUIStyle::kHover].background = green->GetInstanceID();
        slots.Render(Rectf(80, 20, 40, 20), text(""), nullptr, true, false, false, false);

        state.enabled = false;
        slots.Render(Rectf(140, 20, 40, 20), text(""), nullptr, true, false, false, false);
        ResetDraws(recorder);
        slots.RenderWithTextSelection(Rectf(200, 20, 40, 20), text("aaa"), nullptr, false, false, false, true, false,
                                      3, 3, blue, blue);
        EXPECT_EQ(2, Draws(recorder)) << "disabled: background and text, no cursor\n" << recorder.Describe();
        state.enabled = true;

        GUIStyle field = tableStyle();
        ResetDraws(recorder);
        field.RenderWithTextSelection(Rectf(20, 60, 30, 20), text("aaa"), nullptr, false, false, false, true, false, 3,
                                      3, blue, blue);
        EXPECT_EQ(2, Draws(recorder)) << "cursor and text\n" << recorder.Describe();

        // "aa aa aa" wraps at 30 into lines starting at 0, 3 and 6.
        field.wordWrap = true;
        ResetDraws(recorder);
        field.RenderWithTextSelection(Rectf(80, 60, 30, 100), text("aa aa aa"), nullptr, false, false, false, true,
                                      false, 1, 7, blue, blue);
        EXPECT_EQ(3 + 1, Draws(recorder)) << "three selection quads and the text\n" << recorder.Describe();
        ResetDraws(recorder);
        field.RenderWithTextSelection(Rectf(140, 60, 30, 100), text("aa aa aa"), nullptr, false, false, false, true,
                                      false, 1, 6, blue, blue);
        EXPECT_EQ(2 + 1, Draws(recorder)) << "ending at a line start: two quads\n" << recorder.Describe();

        GUIStyle labelled = tableStyle();
        labelled.imagePosition = GUIStyle::kImageLeft;
        ResetDraws(recorder);
        labelled.Render(Rectf(200, 60, 100, 20), text(std::string(10, 'a')), red, false, false, false, false);
        EXPECT_EQ(1, Draws(recorder)) << "full-width text hides the image\n" << recorder.Describe();
        ResetDraws(recorder);
        labelled.Render(Rectf(200, 100, 100, 20), text("aaa"), red, false, false, false, false);

        EXPECT_EQ(2, Draws(recorder)) << "image and text\n" << recorder.Describe();

        // The built-in font's white text, twice as wide as its rect.
        GUIStyle clipped;
        clipped.appearances[GUIStyle::kNormal].textColor = ColorRGBAf(1, 1, 1, 1);
        const UTF16String label = text("MMMMMMMMMM");
        const float labelWidth = clipped.CalcSize(label, nullptr).x;
        ASSERT_GT(labelWidth, 40.0f);
        const int half = static_cast<int>(labelWidth / 2);
        const Rectf clipBefore = GUIClip::GetGUIClipRect();
        clipped.textClipping = 1;
        clipped.Render(Rectf(20, 200, static_cast<float>(half), 30), label, nullptr, false, false, false, false);
        const Rectf clipAfter = GUIClip::GetGUIClipRect();
        EXPECT_TRUE(clipBefore.x == clipAfter.x && clipBefore.y == clipAfter.y && clipBefore.width == clipAfter.width &&
                    clipBefore.height == clipAfter.height)
            << "the clip rect is restored";
        clipped.textClipping = 0;
        clipped.Render(Rectf(20, 260, static_cast<float>(half), 30), label, nullptr, false, false, false, false);
        clipped.textClipping = 1;
        clipped.appearances[GUIStyle::kNormal].textColor = ColorRGBAf(1, 0, 0, 1);
        clipped.Render(Rectf(20, 320, labelWidth + 10, 30), label, nullptr, false, false, false, false);

        ResetDraws(recorder);
        GUIClip::End(InputEvent::kRepaint);
        RestoreDeviceMatrices(saved);
        ReadFrame();
        CleanupGUIState();
        if (savedWidth > 0 && savedHeight > 0)
            screen->SetScreenSizeFromSurface(savedWidth, savedHeight);

        const TextProbeColor black{0, 0, 0}, redColor{255, 0, 0}, greenColor{0, 255, 0}, blueColor{0, 0, 255};
        ExpectGUIPixel(40, 30, redColor, "hover without a background keeps normal");
        ExpectGUIPixel(100, 30, greenColor, "hover with a background");
        ExpectGUIPixel(160, 30, {127.5, 0, 0}, "disabled: the normal slot at half alpha");
        ExpectGUIPixel(230, 26, {127.5, 0, 0}, "disabled: no cursor");

        ExpectGUIPixel(49, 66, blueColor, "end cursor one pixel inside the right edge");
        ExpectGUIPixel(47, 66, black, "left of the end cursor");
        ExpectGUIPixel(51, 66, black, "right of the rect");

        ExpectGUIPixel(85, 66, black, "before the selection start");
        ExpectGUIPixel(95, 66, blueColor, "first line from the start");
        ExpectGUIPixel(108, 66, blueColor, "first line to the right edge");
        ExpectGUIPixel(82, 78, blueColor, "whole middle line");
        ExpectGUIPixel(108, 78, blueColor, "whole middle line");
        ExpectGUIPixel(85, 90, blueColor, "last line up to the end");
        ExpectGUIPixel(95, 90, black, "after the selection end");
        ExpectGUIPixel(145, 78, blueColor, "second selection's middle line");
        ExpectGUIPixel(145, 90, black, "nothing on the line the selection ends at");

        EXPECT_FALSE(AnyLitIn(200, 299, 60, 79)) << "no image beside full-width text";
        ExpectGUIPixel(204, 106, redColor, "image left of short text");

        const int edge = 20 + half;
        EXPECT_TRUE(AnyLitIn(edge - 8, edge - 1, 190, 240)) << "clipped text reaches its rect's edge";
        EXPECT_FALSE(AnyLitIn(edge + 1, 20 + static_cast<int>(labelWidth) + 4, 190, 240))
            << "clipped text is cut at its rect's edge";
        EXPECT_TRUE(AnyLitIn(edge + 1, edge + 8, 250, 300)) << "unclipped text overflows";
        EXPECT_TRUE(AnyLitIn(static_cast<int>(labelWidth) + 10, static_cast<int>(labelWidth) + 19, 310, 360))
            << "fitting text keeps the whole clip rect";
        int greenish = 0;
        for (int y = 310; y <= 360; ++y)
            for (int x = 20; x < 20 + static_cast<int>(labelWidth); ++x)
                greenish += m_Frame[(static_cast<size_t>(kTextSurfaceHeight - 1 - y) * kTextSurfaceWidth + x) * 4 + 1] > 60;
        EXPECT_EQ(0, greenish) << "text in the style's text colour (red)";
    }

    // A GUI pass over a cleared frame with the surface as the screen; draws returns the draw calls
    // the pass made, the frame is read afterwards.
    template <class Draw> int GUIPassFrame(Draw draw)
    {
        ScreenManagerIPhone* screen = dynamic_cast<ScreenManagerIPhone*>(&GetScreenManager());
        EXPECT_NE(nullptr, screen);
        const int savedWidth = screen->GetWidth(), savedHeight = screen->GetHeight();
        screen->SetScreenSizeFromSurface(kTextSurfaceWidth, kTextSurfaceHeight);
        DeviceMatricesState saved;
        SaveDeviceMatrices(saved);
        const float black[4] = {0, 0, 0, 1};
        GetGfxDevice().Clear(kClearColor | kClearDepth, black, 1.0f, 0);
        InputEvent event;
        event.m_Type = InputEvent::kRepaint;
        GUIClip::Begin(event, InputEvent::kRepaint);
        GLCallRecorder recorder;
        draw();
        GUIClip::End(InputEvent::kRepaint);
        const int draws = recorder.Count("DrawArrays") + recorder.Count("DrawElements");
        RestoreDeviceMatrices(saved);
        ReadFrame();
        if (savedWidth > 0 && savedHeight > 0)
            screen->SetScreenSizeFromSurface(savedWidth, savedHeight);
        return draws;
    }

    // Quads of two textures handed to the GUI's batch in one pass: those that overlap nothing
    // handed over in between join the earlier draw of their texture, one that overlaps a quad
    // handed over since its texture's last draw starts a new draw behind it. The pixels are those
    // of drawing every quad on its own, the overlaps in the order given.
    void ExpectGUIQuadBatchDrawsWhatOneByOneDraws()
    {
        CleanupGUIState();
        InitGUIState();
        Texture2D* red = FramedTexture(ColorRGBAf(1, 0, 0, 1), ColorRGBAf(1, 0, 0, 0.5f));
        Texture2D* green = FramedTexture(ColorRGBAf(0, 1, 0, 1), ColorRGBAf(0, 1, 0, 0.5f));
        Material* blit = GUI::GetBlitMaterial();
        ASSERT_NE(nullptr, blit);
        struct Quad
        {
            Texture2D* texture;
            Rectf rect;
        };
        // A row of four apart, then three that overlap their neighbours (red, green over it, red
        // over the green).
        const Quad quads[] = {{red, Rectf(20, 20, 40, 20)},  {green, Rectf(80, 20, 40, 20)},
                              {red, Rectf(140, 20, 40, 20)}, {green, Rectf(200, 20, 40, 20)},
                              {red, Rectf(20, 100, 60, 40)}, {green, Rectf(50, 120, 60, 40)},
                              {red, Rectf(80, 140, 60, 40)}};
        const auto pass = [&](bool oneByOne)
        {
            return GUIPassFrame(
                [&]
                {
                    for (const Quad& quad : quads)
                    {
                        GUITextureVertex vertices[GUITexture::kNineSliceVertexCount];
                        uint16_t indices[GUITexture::kNineSliceIndexCount];
                        int indexCount = 0;
                        const int vertexCount = BuildGUITextureImmediate(
                            vertices, indices, indexCount, quad.rect, Rectf(0, 0, 1, 1), 2, 2, 2, 2,
                            GUITextureDeviceColor(ColorRGBA32(255, 255, 255, 255)), 8, 8);
                        GUIQuadBatch::Add(*blit, *quad.texture, nullptr, vertices, vertexCount, indices, indexCount);
                        if (oneByOne)
                            GUIQuadBatch::Flush();
                    }
                });
        };
        EXPECT_EQ(7, pass(true));
        const std::vector<uint8_t> oneByOne = m_Frame;
        // Red: the row's two and the first overlapping one; green (after it): the row's two and
        // the one over that red; the last red, which overlaps that green, on its own.
        EXPECT_EQ(3, pass(false));
        EXPECT_TRUE(oneByOne == m_Frame) << "the batched pass drew other pixels than quads drawn one by one";
        const auto at = [&](int x, int y)
        { return &m_Frame[(static_cast<size_t>(kTextSurfaceHeight - 1 - y) * kTextSurfaceWidth + x) * 4]; };
        EXPECT_GT(at(65, 130)[1], at(65, 130)[0]) << "green drawn over the first red";
        EXPECT_GT(at(100, 150)[0], at(100, 150)[1]) << "the last red drawn over the green";
        CleanupGUIState();
    }

    // White text cut by the GUI clip at its side, at its bottom and not at all: the batch cuts the
    // glyph quads themselves and draws with the clip-free text material; the pixels are those of
    // the clipping text material, whose clip texture cuts each pixel.
    void ExpectBatchedTextDrawsWhatTheClipMaterialDraws()
    {
        CleanupGUIState();
        InitGUIState();
        GUIStyle style;
        style.appearances[GUIStyle::kNormal].textColor = ColorRGBAf(1, 1, 1, 1);
        style.textClipping = 1;
        std::vector<uint16_t> chars(10, 'M');
        const UTF16String label(chars.data(), static_cast<int>(chars.size()));
        const float width = style.CalcSize(label, nullptr).x;
        ASSERT_GT(width, 40.0f);
        const Rectf rects[] = {Rectf(20, 40, std::floor(width / 2), 30), Rectf(20, 100, width + 10, 7),
                               Rectf(20.5f, 160, width + 10, 30)};
        const int batched = GUIPassFrame(
            [&]
            {
                for (const Rectf& rect : rects)
                    style.Render(rect, label, nullptr, false, false, false, false);
            });
        EXPECT_EQ(1, batched) << "the three texts in one draw";
        const std::vector<uint8_t> fromBatch = m_Frame;
        GUIPassFrame(
            [&]
            {
                Material* material = GUI::GetClipTextMaterial();
                Font* font = GetGUIDefaultFont();
                ASSERT_TRUE(material && font && font->GetTexture());
                GfxDevice& device = GetGfxDevice();
                for (const Rectf& rect : rects)
                {
                    const Rectf r = GUIStyle::SnapByEdges(rect);
                    const GUIContentLayout content = style.CalculateContentLayout(r, label, nullptr);
                    const Rectf saved = GUIClip::GetGUIClipRect();
                    if (content.clip)
                    {
                        const Rectf c = content.clipRect;
                        const float x = std::max(c.x, saved.x), y = std::max(c.y, saved.y);
                        GUIClip::SetGUIClipRect(
                            Rectf(x, y, std::max(std::min(c.x + c.width, saved.x + saved.width) - x, 0.0f),
                                  std::max(std::min(c.y + c.height, saved.y + saved.height) - y, 0.0f)));
                    }
                    TextMeshGenerator2& layout = TextMeshGenerator2::Get(
                        label, nullptr, style.alignment, 0.0f, GUIStyle::kTabSize, style.fontSize, style.fontStyle);
                    material->SetColor(ShaderPropertyName("_Color"), ColorRGBAf(1, 1, 1, 1));
                    material->SetTexture(ShaderPropertyName("_MainTex"), font->GetTexture());
                    const Vector2f offset = layout.GetTextOffset(content.textRect);
                    const float g = 1.0f / font->GetGridCellScale();
                    Matrix4x4f view, identity;
                    view.SetTranslate(Vector3f(offset.x, offset.y, 0.0f));
                    view.Scale(Vector3f(g, g, 1.0f));
                    identity.SetIdentity();
                    device.SetViewMatrix(view);
                    device.SetWorldMatrix(identity);
                    if (const ChannelAssigns* channels = material->SetPass(0))
                        layout.Render(*channels);
                    device.SetViewMatrix(identity);
                    GUIClip::SetGUIClipRect(saved);
                }
            });
        int differing = 0, lit = 0;
        for (size_t i = 0; i < m_Frame.size(); i += 4)
        {
            lit += m_Frame[i] > 60;
            differing +=
                fromBatch[i] != m_Frame[i] || fromBatch[i + 1] != m_Frame[i + 1] || fromBatch[i + 2] != m_Frame[i + 2];
        }
        EXPECT_GT(lit, 100) << "the texts show";
        EXPECT_EQ(0, differing) << "pixels the batched text draws otherwise than the clip material";
        CleanupGUIState();
    }

    // Text of a font with neither a texture nor a default material samples its property's default
    // texture, the built-in white one; a GUI quad of that same texture (as the cursor and
    // selection draw) drawn after it still shows.
    void ExpectGUITextureAfterTextWithoutAtlas()
    {
        ScreenManagerIPhone* screen = dynamic_cast<ScreenManagerIPhone*>(&GetScreenManager());
        ASSERT_NE(nullptr, screen);
        const int savedWidth = screen->GetWidth(), savedHeight = screen->GetHeight();
        screen->SetScreenSizeFromSurface(kTextSurfaceWidth, kTextSurfaceHeight);
        DeviceMatricesState saved;
        SaveDeviceMatrices(saved);
        CleanupGUIState();
        InitGUIState();

        GUITestFont bareFont;
        ASSERT_EQ(nullptr, bareFont.Get().GetTexture());
        ASSERT_EQ(nullptr, bareFont.Get().GetDefaultMaterial());
        Texture2D* white = GetWhiteTexture();
        ASSERT_NE(nullptr, white);
        std::vector<uint16_t> chars = {'a', 'a', 'a'};
        GUIStyle style;
        style.font = bareFont.Get().GetInstanceID();

        InputEvent event;
        event.m_Type = InputEvent::kRepaint;
        GUIClip::Begin(event, InputEvent::kRepaint);
        style.Render(Rectf(20, 20, 60, 20), UTF16String(chars.data(), 3), nullptr, false, false, false, false);
        // The shader doubles the colour: 128 gives full blue.
        DrawGUITextureSimple(Rectf(100, 100, 40, 40), white, ColorRGBA32(0, 0, 128, 255), nullptr);
        GUIClip::End(InputEvent::kRepaint);
        RestoreDeviceMatrices(saved);
        ReadFrame();
        CleanupGUIState();
        if (savedWidth > 0 && savedHeight > 0)
            screen->SetScreenSizeFromSurface(savedWidth, savedHeight);

        ExpectGUIPixel(120, 120, {0, 0, 255}, "GUI texture after text without an atlas");
        ExpectGUIPixel(98, 120, {0, 0, 0}, "left of the GUI texture");
    }

    void ExpectLineAndTrailDrawCameraFacingStrips()
    {
        Material* material = StripMaterial();
        LoadOrthographicView();
        const ChannelAssigns* channels = material->SetPass(0);
        ASSERT_NE(nullptr, channels);

        LineRenderer* line = MakeComponent<LineRenderer>("Line", {"Transform", "LineRenderer"});
        line->SetPosition(0, Vector3f(-1.0f, -1.0f, 5.0f));
        line->SetPosition(1, Vector3f(1.0f, -1.0f, 5.0f));
        line->SetWidth(0.2f, 0.2f);
        line->SetColors(ColorRGBAf(200 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1.0f),
                        ColorRGBAf(40 / 255.0f, 40 / 255.0f, 200 / 255.0f, 1.0f));
        line->Render(0, *channels);

        // Ten steps of 0.2 units a tenth of a second apart, each past the minimum distance.
        TrailRenderer* trail = MakeComponent<TrailRenderer>("Trail", {"Transform", "TrailRenderer"});
        trail->SetStartWidth(0.2f);
        trail->SetEndWidth(0.1f);
        Transform& transform = *GetTransformOf(*trail->GetGameObjectPtr());
        for (int step = 0; step <= 10; ++step)
        {
            m_Scope->m_Time->SetTime(0.1 * step);
            transform.SetPosition(Vector3f(1.0f - 0.2f * step, 1.0f, 5.0f));
            Renderer::UpdateAllDirtyRenderers();
        }
        ASSERT_EQ(11u, trail->GetPoints().size());
        trail->Render(0, *channels);
        ReadFrame();

        for (const double worldX : {-0.8, 0.0, 0.8})
        {
            const int x = PixelX(worldX);
            const double j = ((x + 0.5 - kTextSurfaceWidth / 2.0) / 100.0 + 1.0) / 2.0;
            const TextProbeColor color = {200 - 160 * j, 40, 40 + 160 * j};
            for (const int dy : {-8, 0, 8})
                ExpectPixel(x, PixelY(-1.0) + dy, color, "line");
            EXPECT_LE(Red(x, PixelY(-1.0) + 12), 8) << "above the line";
            EXPECT_LE(Red(x, PixelY(-1.0) - 12), 8) << "below the line";
        }
        EXPECT_LE(Red(PixelX(1.1), PixelY(-1.0)), 8) << "past the line's end";

        // The trail's colours run from white to white (the last key is transparent, which this
        // material ignores); its width from 0.2 at the object (x = -1) to 0.1 at the oldest point.
        for (const double worldX : {-0.8, 0.0, 0.8})
        {
            const int x = PixelX(worldX);
            ExpectPixel(x, PixelY(1.0), {255, 255, 255}, "trail");
            const double halfWidth = 100.0 * 0.5 * (0.2 + (worldX + 1.0) / 2.0 * (0.1 - 0.2));
            EXPECT_GE(Red(x, PixelY(1.0) + static_cast<int>(halfWidth) - 2), 200) << "inside the trail at " << worldX;
            EXPECT_LE(Red(x, PixelY(1.0) + static_cast<int>(halfWidth) + 2), 8) << "outside the trail at " << worldX;
        }
        // Its box: the drawn points grown by the larger width on every side.
        AABB bounds;
        trail->GetWorldAABB(bounds);
        EXPECT_FLOAT_EQ(-1.0f - 0.2f, bounds.m_Center.x - bounds.m_Extent.x);
        EXPECT_FLOAT_EQ(1.0f + 0.2f, bounds.m_Center.x + bounds.m_Extent.x);
        EXPECT_FLOAT_EQ(0.2f, bounds.m_Extent.y);
        EXPECT_FLOAT_EQ(0.2f, bounds.m_Extent.z);
    }

private:
    ShaderScene m_Scene;
    BuiltinResourceManager m_SavedTable;
    std::set<int> m_MaterialsBefore;
    std::unique_ptr<CameraTestScope> m_Scope;
    MessageHandler m_SavedHandler;
    Camera* m_Camera = nullptr;
    GUILayer* m_Layer = nullptr;
    std::vector<int> m_GameObjectIDs;
    std::vector<Texture2D*> m_Textures;
    std::vector<uint8_t> m_Frame;
};

class TextAndStripsGLES20Test : public GfxDeviceTest
{
protected:
    void SetUp() override
    {
        GfxDeviceTest::SetUp();
        if (!HasFatalFailure())
            m_Data.Begin();
    }
    void TearDown() override
    {
        m_Data.End();
        GfxDeviceTest::TearDown();
    }
    TextAndStripsScene m_Data;
};

class TextAndStripsGLESTest : public GLESDeviceTest
{
protected:
    void SetUp() override
    {
        GLESDeviceTest::SetUp();
        if (!HasFatalFailure())
            m_Data.Begin();
    }
    void TearDown() override
    {
        m_Data.End();
        GLESDeviceTest::TearDown();
    }
    TextAndStripsScene m_Data;
};
} // namespace

TEST_F(TextAndStripsGLES20Test, GUITextDrawsItsGlyphsPixelCorrectAndScaled)
{
    m_Data.ExpectGUITextDrawsItsGlyphs();
}

TEST_F(TextAndStripsGLESTest, GUITextDrawsItsGlyphsPixelCorrectAndScaled)
{
    m_Data.ExpectGUITextDrawsItsGlyphs();
}

TEST_F(TextAndStripsGLES20Test, TextMeshDrawsItsGlyphsThroughItsRenderer)
{
    m_Data.ExpectTextMeshDrawsItsGlyphs();
}

TEST_F(TextAndStripsGLESTest, TextMeshDrawsItsGlyphsThroughItsRenderer)
{
    m_Data.ExpectTextMeshDrawsItsGlyphs();
}

TEST_F(TextAndStripsGLES20Test, GUITexturesKeepTheirBordersWhenStretched)
{
    m_Data.ExpectGUITextureDrawsANineSlice();
}

TEST_F(TextAndStripsGLESTest, GUITexturesKeepTheirBordersWhenStretched)
{
    m_Data.ExpectGUITextureDrawsANineSlice();
}

TEST_F(TextAndStripsGLES20Test, LinesAndTrailsDrawCameraFacingStrips)
{
    m_Data.ExpectLineAndTrailDrawCameraFacingStrips();
}

TEST_F(TextAndStripsGLESTest, LinesAndTrailsDrawCameraFacingStrips)
{
    m_Data.ExpectLineAndTrailDrawCameraFacingStrips();
}

TEST_F(TextAndStripsGLES20Test, GUIClipPlacesRepaintDrawing)
{
    m_Data.ExpectGUIClipPlacesRepaintDrawing(false);
}

TEST_F(TextAndStripsGLESTest, GUIClipPlacesRepaintDrawing)
{
    m_Data.ExpectGUIClipPlacesRepaintDrawing(false);
}

TEST_F(TextAndStripsGLES20Test, GUIClipPlacesRepaintDrawingOnALandscapeScreen)
{
    m_Data.ExpectGUIClipPlacesRepaintDrawingOnALandscapeScreen();
}

TEST_F(TextAndStripsGLESTest, GUIClipPlacesRepaintDrawingOnALandscapeScreen)
{
    m_Data.ExpectGUIClipPlacesRepaintDrawingOnALandscapeScreen();
}

TEST_F(TextAndStripsGLES20Test, GUIClipTextureCutsDrawingAtTheClipEdges)
{
    m_Data.ExpectGUIClipPlacesRepaintDrawing(true);
}

TEST_F(TextAndStripsGLESTest, GUIClipTextureCutsDrawingAtTheClipEdges)
{
    m_Data.ExpectGUIClipPlacesRepaintDrawing(true);
}

TEST_F(TextAndStripsGLES20Test, GUIStylesDrawTheirLookCursorAndSelection)
{
    m_Data.ExpectGUIStyleDrawing();
}

TEST_F(TextAndStripsGLESTest, GUIStylesDrawTheirLookCursorAndSelection)
{
    m_Data.ExpectGUIStyleDrawing();
}

TEST_F(TextAndStripsGLES20Test, GUIQuadBatchDrawsWhatDrawingOneByOneDraws)
{
    m_Data.ExpectGUIQuadBatchDrawsWhatOneByOneDraws();
}

TEST_F(TextAndStripsGLESTest, GUIQuadBatchDrawsWhatDrawingOneByOneDraws)
{
    m_Data.ExpectGUIQuadBatchDrawsWhatOneByOneDraws();
}

TEST_F(TextAndStripsGLES20Test, BatchedTextDrawsWhatTheClipMaterialDraws)
{
    m_Data.ExpectBatchedTextDrawsWhatTheClipMaterialDraws();
}

TEST_F(TextAndStripsGLESTest, BatchedTextDrawsWhatTheClipMaterialDraws)
{
    m_Data.ExpectBatchedTextDrawsWhatTheClipMaterialDraws();
}

TEST_F(TextAndStripsGLES20Test, GUITextureDrawsAfterTextOfAFontWithoutAtlas)
{
    m_Data.ExpectGUITextureAfterTextWithoutAtlas();
}

TEST_F(TextAndStripsGLESTest, GUITextureDrawsAfterTextOfAFontWithoutAtlas)
{
    m_Data.ExpectGUITextureAfterTextWithoutAtlas();
}

TEST_F(TextAndStripsGLES20Test, GUIBackgroundsMatchTheClipMaterialInsideAndAreCutAtItsEdges)
{
    m_Data.ExpectGUIBackgroundsMatchTheClipMaterialInsideAndAreCutAtItsEdges();
}

TEST_F(TextAndStripsGLESTest, GUIBackgroundsMatchTheClipMaterialInsideAndAreCutAtItsEdges)
{
    m_Data.ExpectGUIBackgroundsMatchTheClipMaterialInsideAndAreCutAtItsEdges();
}
