/*
 * Checks text geometry at two levels. Some tests drive TextMeshBuilder directly and compare
 * vertices, indices and bounds with hand-worked numbers; the others go through a TextMesh on a
 * game object and look at its mesh, rebuild count and renderer. Both use one small font made by
 * the fixture, whose round glyph sizes make the expected positions easy to derive. The fixture
 * also swaps in its own message handlers for the length of each test.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/MeshRenderer.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/GUI/TextMeshBuilder.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A table font: 'a' (97) 10 units wide, a 5-unit space; line spacing 0.1 (the default).
class TextMeshTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        // This fixture's handler table stands in for the process-wide one while it runs.
        m_SavedHandler = GetMessageHandler();
        // The class initialisers register their handlers between these two set-up calls.
        // TextMesh's handler is the one that ARendererAddedLaterGetsTheMesh depends on.
        GameObject::InitializeMessageIdentifiers();
        Renderer::InitializeClass();
        MeshRenderer::InitializeClass();
        TextMesh::InitializeClass();
        GameObject::InitializeMessageHandlers();
        m_Font = static_cast<Font*>(CreateObjectFromClassId(kClassIDFont, 0, nullptr, kCreateObjectDefault));
        m_Font->Reset();
        // Makes this a table font, so TextMesh scales it by a tenth while a bare builder does not.
        m_Font->m_GridFont = false;
        CharacterInfo a;
        a.index = 97;
        a.width = 10.0f;
        // Position, then size, with a negative height pointing down: the glyph spans x 1 to 9 and
        // y -2 to -12.
        a.vert = Rectf(1.0f, -2.0f, 8.0f, -10.0f);
        a.uv = Rectf(0.25f, 0.5f, 0.125f, 0.25f);
        CharacterInfo space;
        space.index = 32;
        space.width = 5.0f;
        // Keep 'a' first: PixelCorrectSnapsTableFontsOnly edits entry 0.
        m_Font->m_CharacterRects = {a, space};
        // Called once the table is filled; a test that edits the table calls it again.
        m_Font->AfterLoad(kAfterLoadFromFile);
    }
    void TearDown() override
    {
        // Looking objects up by ID skips those a test has already destroyed, where a stored
        // pointer would dangle.
        for (int id : m_GameObjectIDs)
            if (GameObject* gameObject = ObjectDynamicCast<GameObject>(LookupObjectByInstanceIdNoLock(id)))
                DestroyGameObjectHierarchy(*gameObject);
        // The font goes after the text meshes that refer to it, and the saved handler returns only
        // when all destruction is done.
        DestroyEngineObject(m_Font);
        GetMessageHandler() = m_SavedHandler;
    }
    // SetFont already causes a rebuild, so tests compare the rebuild count with a saved value and
    // not with zero.
    TextMesh& MakeTextMesh(const std::vector<std::string>& components = {"TextMesh"})
    {
        GameObject* gameObject = CreateGameObject("Text", components);
        m_GameObjectIDs.push_back(gameObject->GetInstanceID());
        TextMesh& textMesh = *static_cast<TextMesh*>(gameObject->FindComponentDerivedFrom(kClassIDTextMesh));
        textMesh.SetFont(PPtr<Font>(m_Font));
        return textMesh;
    }
    // Bypasses TextMesh::RebuildMesh, so glyphs keep their table size and tab sizes are in units,
    // not in space widths.
    TextMeshBuilder Builder(const std::string& text)
    {
        TextMeshBuilder builder;
        builder.SetFont(m_Font);
        builder.SetText(text);
        builder.m_LineSpacing = 1.0f;
        return builder;
    }
    struct Output
    {
        std::vector<TextMeshBuilderVertex> vertices;
        std::vector<uint16_t> indices;
        AABB bounds;
    };
    static Output Generate(const TextMeshBuilder& builder)
    {
        Output out;
        const size_t n = builder.GetText().size();
        // Filled with nines so that a vertex Generate forgets to write cannot pass for a blank
        // one, whose uv is zero.
        out.vertices.assign(4 * n, TextMeshBuilderVertex{Vector3f(9, 9, 9), Vector2f(9, 9)});
        out.indices.resize(6 * n);
        int vertexCount = 0, indexCount = 0;
        builder.Generate(out.vertices.data(), out.indices.data(), vertexCount, indexCount, out.bounds);
        // Trimmed to the reported counts, so the sizes the tests check are those counts.
        out.vertices.resize(static_cast<size_t>(vertexCount));
        out.indices.resize(static_cast<size_t>(indexCount));
        return out;
    }

    MessageHandler m_SavedHandler;
    Font* m_Font = nullptr;
    std::vector<int> m_GameObjectIDs;
};
} // namespace

TEST_F(TextMeshTest, BuilderWritesOneQuadPerGlyphAndBlankVerticesForSpacing)
{
    // Six characters give 6 x 4 = 24 vertices. The letters are characters 0, 3 and 5, so their
    // quads start at vertices 0, 12 and 20; the space, tab and newline start at 4, 8 and 16 and
    // have no indices.
    const Output out = Generate(Builder("a \ta\na"));
    ASSERT_EQ(24u, out.vertices.size());
    EXPECT_EQ((std::vector<uint16_t>{1, 2, 0, 2, 3, 0, 13, 14, 12, 14, 15, 12, 21, 22, 20, 22, 23, 20}), out.indices);
    // Quad corners: top left, top right, bottom right, bottom left; uv's top at the glyph's top.
    EXPECT_EQ(Vector3f(1, -2, 0), out.vertices[0].position);
    EXPECT_EQ(Vector3f(9, -12, 0), out.vertices[2].position);
    EXPECT_EQ(Vector2f(0.25f, 0.75f), out.vertices[0].uv);
    EXPECT_EQ(Vector2f(0.375f, 0.5f), out.vertices[2].uv);
    for (int blank : {4, 8, 16})
    {
        SCOPED_TRACE(blank);
        EXPECT_EQ(Vector2f(0, 0), out.vertices[blank].uv);
    }
    EXPECT_EQ(Vector3f(10, 0, 0), out.vertices[4].position);     // the space at the pen
    EXPECT_EQ(Vector3f(0, -0.1f, 0), out.vertices[16].position); // the newline at the next line
    EXPECT_EQ(Vector3f(0, -0.1f, 0) + Vector3f(1, -2, 0), out.vertices[20].position);
}

TEST_F(TextMeshTest, AnchorsPlaceTheBlockAndAlignmentTheLines)
{
    TextMeshBuilder builder = Builder("aaaa\naa");
    builder.m_Anchor = 4;
    builder.m_Alignment = 1;
    const Output out = Generate(builder);
    // The lines are 40 and 20 wide. The centred anchor moves the block left by 40 / 2, and the
    // glyph starts 1 to the right of the pen.
    EXPECT_EQ(-20.0f + 1.0f, out.vertices[0].position.x);
    EXPECT_EQ(-20.0f + 10.0f + 1.0f, out.vertices[20].position.x); // the second line moves by (40 - 20) / 2
    const float t = 2 * 0.1f;
    // The block is 0.2 high and centred, so its top is at 0.1. The glyph starts 2 below that,
    // which the added 2.0 cancels.
    EXPECT_FLOAT_EQ(t / 2, out.vertices[0].position.y + 2.0f);
    EXPECT_EQ(Vector3f(0, 0, 0), out.bounds.m_Center);
    EXPECT_EQ(Vector3f(20, t / 2, 0), out.bounds.m_Extent);
    AABB bounds;
    // The box can be had without generating, and must agree with the one Generate returns.
    builder.GetBounds(bounds);
    EXPECT_EQ(out.bounds.m_Extent, bounds.m_Extent);

    TextMeshBuilder empty = Builder("");
    empty.m_Anchor = 8;
    empty.m_OffsetZ = 3.0f;
    const Output none = Generate(empty);
    EXPECT_TRUE(none.vertices.empty());
    // A block without size has nothing for the anchor to shift, so only the z offset shows.
    EXPECT_EQ(Vector3f(0, 0, 3), none.bounds.m_Center);
    EXPECT_EQ(Vector3f(0, 0, 0), none.bounds.m_Extent);
}

TEST_F(TextMeshTest, TrailingSpacesAndTabsDoNotWidenALine)
{
    TextMeshBuilder builder = Builder("aa  \t");
    builder.m_TabSize = 8.0f;
    // The pen passes 30 after the spaces and goes on to a tab stop, yet the width stays at the two
    // letters' 2 x 10.
    EXPECT_FLOAT_EQ(20.0f, builder.MeasureLine(0).first);
    TextMeshBuilder tabbed = Builder("a\ta");
    tabbed.m_TabSize = 16.0f;
    EXPECT_FLOAT_EQ(26.0f, tabbed.MeasureLine(0).first); // the tab stop at 16, then 10
    const Output out = Generate(tabbed);
    // Vertex 8 opens the third character: the tab stop at 16 plus the glyph's offset of 1.
    EXPECT_EQ(17.0f, out.vertices[8].position.x);
}

TEST_F(TextMeshTest, PixelCorrectSnapsTableFontsOnly)
{
    m_Font->m_CharacterRects[0].vert = Rectf(0.4f, -0.6f, 8.0f, -10.0f);
    m_Font->m_CharacterRects[0].width = 10.4f;
    m_Font->AfterLoad(kAfterLoadFromFile);
    TextMeshBuilder builder = Builder("aa");
    builder.m_PixelCorrect = true;
    Output out = Generate(builder);
    EXPECT_EQ(Vector3f(0, -1, 0), out.vertices[0].position);
    // Rounding only the sum 10.4 + 0.4 = 10.8 would give 11; 10 shows that the pen is snapped by
    // itself.
    EXPECT_EQ(Vector3f(10, -1, 0), out.vertices[4].position); // the pen snapped to 10
    m_Font->m_GridFont = true;
    builder.SetFont(m_Font);
    out = Generate(builder);
    // A grid font takes no offset from the table, so the corner sits at the pen.
    EXPECT_EQ(Vector3f(0, 0, 0), out.vertices[0].position);
}

TEST_F(TextMeshTest, KerningMovesThePenByTheScaledPairValue)
{
    m_Font->m_KerningValues.m_Values = {{{97, 97}, -3.0f}};
    TextMeshBuilder builder = Builder("aa");
    builder.m_CharacterSize = 2.0f;
    const Output out = Generate(builder);
    // Advance, kerning and glyph offset all scale: 2 x (10 - 3 + 1) = 16.
    EXPECT_EQ(2.0f * (10.0f - 3.0f + 1.0f), out.vertices[4].position.x);
}

TEST_F(TextMeshTest, VeryLongTextsStopAtTheIndexLimit)
{
    LogCapture log;
    const Output out = Generate(Builder(std::string(TextMeshBuilder::kMaxCharacters + 1, 'a')));
    EXPECT_EQ(4u * TextMeshBuilder::kMaxCharacters, out.vertices.size());
    // Each quad's last index is its first vertex, here 64996. Adding 3 names the highest vertex
    // used, 64999, which still fits 16 bits.
    EXPECT_EQ(65000 - 4 + 3, out.indices.back() + 3);
    EXPECT_EQ(1u, log.Take().size());
}

TEST_F(TextMeshTest, SettersRebuildOnlyOnChange)
{
    TextMesh& textMesh = MakeTextMesh();
    textMesh.SetText("abc");
    Mesh& mesh = *textMesh.GetMesh();
    EXPECT_EQ(12, mesh.GetVertexCount());
    EXPECT_EQ(18, mesh.GetIndexCount()); // letters without a glyph still get (empty) quads
    const int builds = textMesh.GetRebuildCount();
    textMesh.SetText("abc");
    textMesh.SetAnchor(65536); // narrowed to 0, the stored value
    textMesh.SetCharacterSize(1.0f);
    // The same instance ID as the font MakeTextMesh set, so this is no change either.
    textMesh.SetFont(PPtr<Font>(m_Font));
    EXPECT_EQ(builds, textMesh.GetRebuildCount());
    EXPECT_EQ(0, textMesh.GetAnchor());
    textMesh.SetAnchor(65536 + 4);
    EXPECT_EQ(4, textMesh.GetAnchor());
    EXPECT_EQ(builds + 1, textMesh.GetRebuildCount());
    textMesh.SetText("aaa");
    // The reference taken earlier is still good because a rebuild refills the same mesh.
    EXPECT_EQ(18, mesh.GetIndexCount());

    textMesh.SetText("");
    EXPECT_EQ(0, mesh.GetVertexCount());
    EXPECT_EQ(1, mesh.GetSubMeshCount());
    EXPECT_EQ(0, mesh.GetIndexCount());
}

TEST_F(TextMeshTest, TableFontsScaleCharactersByATenth)
{
    TextMesh& textMesh = MakeTextMesh();
    textMesh.SetText("\ta");
    // Tab stop: 4 x 5 (space) x 0.1 = 2; the glyph at 2 + 1 x 0.1.
    Mesh& mesh = *textMesh.GetMesh();
    EXPECT_FLOAT_EQ(2.1f, mesh.m_Vertices[4].x);
    EXPECT_EQ(Vector2f(0, 0), mesh.m_UV[0]);
    // The block: 3 wide (tab stop 2, then 10 x 0.1), one line of 0.1 x 0.1, below the origin.
    EXPECT_FLOAT_EQ(1.5f, mesh.m_LocalAABB.m_Center.x);
    // Half the line height of 0.01, negative because the default anchor hangs the block below the
    // origin.
    EXPECT_FLOAT_EQ(-0.005f, mesh.m_LocalAABB.m_Center.y);
    EXPECT_FLOAT_EQ(0.005f, mesh.m_LocalAABB.m_Extent.y);
}

TEST_F(TextMeshTest, ARendererAddedLaterGetsTheMesh)
{
    // The default component list has no MeshRenderer, so the build below has nowhere to hand its
    // mesh until one is added.
    TextMesh& textMesh = MakeTextMesh();
    textMesh.SetText("a");
    std::string error;
    MeshRenderer* renderer =
        static_cast<MeshRenderer*>(AddComponent(*textMesh.GetGameObjectPtr(), kClassIDMeshRenderer, &error));
    ASSERT_NE(nullptr, renderer) << error;
    EXPECT_EQ(textMesh.GetMesh()->GetInstanceID(), renderer->GetSharedMesh().GetInstanceID());
}
