/*
 * Builds GUI texture geometry into plain vectors and compares positions, uvs and indices with
 * values worked out by hand, then checks the screen rectangles of GUI components. The geometry
 * tests call the builders directly and need no scene, while the rectangle test sets up a window, a
 * game object, a font and a material of its own. A small texture class with fixed device sides
 * makes the padding scale predictable. The inputs are mostly fractional or uneven, so that a wrong
 * rounding direction or a swapped border changes a result.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A 2D texture whose device copy is padded to other sides.
class PaddedTexture : public Texture2D
{
public:
    typedef Texture2D Super;
    static constexpr int kClassID = 171;
    PaddedTexture(BaseAllocator* allocator, ObjectCreationMode mode) : Texture2D(allocator, mode) {}
    int GetInstanceClassID() const override { return kClassID; }
    // These sides are the powers of two just above the 100 x 60 image that the test allocates, so
    // the image covers 100/128 = 0.78125 of the width and 60/64 = 0.9375 of the height.
    int GetGLWidth() const override { return 128; }
    int GetGLHeight() const override { return 64; }

protected:
    // Protected, so a test cannot delete the object directly and releases it through
    // DestroyEngineObject.
    ~PaddedTexture() override {}
};

struct GUITextureOutput
{
    std::vector<GUITextureVertex> vertices;
    std::vector<uint16_t> indices;
};

// Runs the immediate builder with the same border on all four sides. The buffers start at the
// nine-slice size, the larger of the two forms (nine cells of two triangles give 54 indices), and
// are then cut to the counts the builder reports, so the sizes tell which form was built.
GUITextureOutput Immediate(const Rectf& rect, int border)
{
    GUITextureOutput out;
    out.vertices.resize(16);
    out.indices.resize(54);
    int indexCount = 0;
    const int vertexCount =
        BuildGUITextureImmediate(out.vertices.data(), out.indices.data(), indexCount, rect, Rectf(0, 0, 1, 1), border,
                                 border, border, border, ColorRGBA32(1, 2, 3, 4), 64, 64);
    out.vertices.resize(static_cast<size_t>(vertexCount));
    out.indices.resize(static_cast<size_t>(indexCount));
    return out;
}
} // namespace

TEST(GUITextureGeometryTest, NineSlicesSnapTheirEdgesAndKeepSixteenVertices)
{
    std::vector<GUITextureVertex> vertices(16);
    std::vector<uint16_t> indices(54);
    // The left edge 10.5 goes up to 11 and the bottom edge -0.5 up to 0. The far edges are snapped
    // from the sums: 10.5 + 20 = 30.5 gives 31, and -0.5 + 9.4 = 8.9 gives 9.
    BuildGUITextureNineSlice(vertices.data(), indices.data(), Rectf(10.5f, -0.5f, 20.0f, 9.4f), Rectf(0, 0, 1, 1), 0, 0,
                             0, 0, ColorRGBA32(1, 2, 3, 4), 64, 64);
    EXPECT_EQ(Vector3f(11, 0, 0), vertices[0].position);
    EXPECT_EQ(Vector3f(11, 0, 0), vertices[1].position); // zero borders: inner lines on the edges
    EXPECT_EQ(Vector3f(31, 9, 0), vertices[15].position);
    // Vertices run four to a row, so the first cell joins 0 and 1 of the bottom row with 4 and 5
    // of the row above.
    EXPECT_EQ((std::vector<uint16_t>{0, 4, 1, 1, 4, 5}), std::vector<uint16_t>(indices.begin(), indices.begin() + 6));
    EXPECT_EQ(15, indices[53]);
    // The edges snap first and the borders count from the snapped edges: -0.6 gives -1 and 19.4
    // gives 19, so the inner columns lie at -1 + 4 = 3 and 19 - 8 = 11. The inner rows lie at 0 +
    // 6 and 20 - 2. Four different borders would expose a swapped pair.
    BuildGUITextureNineSlice(vertices.data(), indices.data(), Rectf(-0.6f, 0, 20, 20), Rectf(0, 0, 1, 1), 4, 8, 2, 6,
                             ColorRGBA32(1, 2, 3, 4), 64, 32);
    EXPECT_EQ(-1.0f, vertices[0].position.x);
    EXPECT_EQ(3.0f, vertices[1].position.x);
    EXPECT_EQ(11.0f, vertices[2].position.x);
    EXPECT_EQ(6.0f, vertices[4].position.y);
    EXPECT_EQ(18.0f, vertices[8].position.y);
    EXPECT_FLOAT_EQ(4.0f / 64.0f, vertices[1].u);
    EXPECT_FLOAT_EQ(6.0f / 32.0f, vertices[4].v);

    EXPECT_EQ(4u, Immediate(Rectf(0, 0, 10, 10), 0).vertices.size());
    const GUITextureOutput bordered = Immediate(Rectf(0, 0, 10, 10), 2);
    EXPECT_EQ(16u, bordered.vertices.size());
    EXPECT_EQ(54u, bordered.indices.size());
    EXPECT_EQ(10.0f, bordered.vertices[0].position.y); // rows from the rectangle's bottom edge up
    EXPECT_EQ(0.0f, bordered.vertices[0].v);
}

TEST(GUITextureGeometryTest, PaddedTexturesScaleTheirCoordinatesToTheImage)
{
    // Registration comes first, because the object is then created by its class id.
    RegisterTestClass<PaddedTexture>("PaddedTexture");
    PaddedTexture* texture =
        static_cast<PaddedTexture*>(CreateObjectFromClassId(PaddedTexture::kClassID, 0, nullptr, kCreateObjectDefault));
    ASSERT_TRUE(texture->AllocateImage(100, 60, kTexFormatAlpha8, false, 1));
    float u = 0, v = 0;
    GetNPOTScale(*texture, u, v);
    // The padding ratio is multiplied by the texture's own uv scale, so neither factor may be
    // dropped.
    EXPECT_FLOAT_EQ(100.0f / 128.0f * texture->GetUVScaleX(), u);
    EXPECT_FLOAT_EQ(60.0f / 64.0f * texture->GetUVScaleY(), v);
    DestroyEngineObject(texture);

    LogCapture log;
    // A null texture must be reported with exactly one message and no crash.
    DrawGUITextureSimple(Rectf(0, 0, 1, 1), nullptr, ColorRGBA32(0, 0, 0, 0), nullptr);
    EXPECT_EQ(std::vector<std::string>{"DrawGUITexture: texture is null"}, log.Take());
}

TEST(GUIElementRectTest, TexturesAndPixelCorrectTextsSitOnWholePixels)
{
    CameraTestScope scope;
    // The odd width puts the centre at 160.5, half way between two pixels, which shows whether an
    // element rounds its position.
    scope.m_RenderManager->SetWindowRect(Rectf(0, 0, 321, 480));
    GameObject* gameObject = scope.MakeGameObject("Text", Vector3f(0.5f, 0.5f, 0));
    // With no scale in x and y the texture's size comes from its pixel inset alone: 0 x 321 + 64 =
    // 64.
    GetTransformOf(*gameObject)->SetLocalScale(Vector3f(0, 0, 1));
    GUITexture* texture =
        static_cast<GUITexture*>(CreateObjectFromClassId(kClassIDGUITexture, 0, nullptr, kCreateObjectDefault));
    texture->Reset();
    scope.m_Objects.push_back(texture);
    gameObject->AttachComponent(*texture);
    texture->GetPixelInset() = Rectf(-32, -32, 64, 64);
    const Rectf square = texture->GetScreenRect(nullptr);
    // The texture's rectangle keeps the half pixel, 128.5, unlike the text's below.
    EXPECT_FLOAT_EQ(160.5f - 32.0f, square.x);
    EXPECT_FLOAT_EQ(64.0f, square.width);

    Font* font = static_cast<Font*>(CreateObjectFromClassId(kClassIDFont, 0, nullptr, kCreateObjectDefault));
    scope.m_Objects.push_back(font);
    font->Reset();
    font->m_GridFont = false;
    CharacterInfo glyph;
    glyph.index = 'T';
    glyph.width = 10.0f;
    glyph.vert = Rectf(0, 0, 10, -12);
    font->m_CharacterRects = {glyph};
    font->m_LineSpacing = 12.0f;
    font->AfterLoad(kAfterLoadFromFile);
    Material* material =
        static_cast<Material*>(CreateObjectFromClassId(kClassIDMaterial, 0, nullptr, kCreateObjectDefault));
    scope.m_Objects.push_back(material);
    // The text gets no material of its own, so the last check expects the font's default one.
    font->m_DefaultMaterial = PPtr<Material>(material);
    GUIText* text = static_cast<GUIText*>(CreateObjectFromClassId(kClassIDGUIText, 0, nullptr, kCreateObjectDefault));
    text->Reset();
    scope.m_Objects.push_back(text);
    gameObject->AttachComponent(*text);
    text->SetFont(font);
    EXPECT_EQ(Rectf(0, 0, 0, 0).width, text->GetScreenRect(nullptr).width); // empty text
    text->SetText("T");
    const Rectf rect = text->GetScreenRect(nullptr);
    EXPECT_FLOAT_EQ(161.0f, rect.x); // 0.5 x 321 rounded, the upper-left anchor
    EXPECT_FLOAT_EQ(240.0f - 12.0f, rect.y);
    EXPECT_FLOAT_EQ(10.0f, rect.width);
    EXPECT_EQ(material, text->GetMaterial());
}
