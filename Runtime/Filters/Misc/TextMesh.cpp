// TextMesh: the settings, the private mesh and its rebuild.
#include "Runtime/Filters/Misc/TextMesh.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/MeshRenderer.h"
#include "Runtime/GUI/TextMeshBuilder.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/Serialize/SerializedInt.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <vector>

ORVIK_IMPLEMENT_CLASS(TextMesh);
ORVIK_IMPLEMENT_CLASS_CALLBACKS(TextMesh, &TextMesh::InitializeClass, &TextMesh::CleanupClass);

namespace
{
// Sent when the game object gains a component. It lets a MeshRenderer added after the text pick up
// the mesh that is already built, without waiting for a setting to change.
void HandleTextMeshDidAddComponent(Object* receiver, int, const MessageData&)
{
    static_cast<TextMesh*>(receiver)->AttachMeshToRenderer();
}

// Null stands for both a missing game object and a missing renderer, so callers need only one
// test.
MeshRenderer* FindMeshRenderer(GameObject* gameObject)
{
    return gameObject != nullptr
               ? static_cast<MeshRenderer*>(gameObject->FindComponentDerivedFrom(kClassIDMeshRenderer))
               : nullptr;
}
} // namespace

template <class TransferFunction> void TextMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text");
    // The string has a variable byte length, so the stream is realigned before the numeric fields.
    // Moving this line changes the stored layout.
    transfer.Align();
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    TransferAsInt(transfer, m_FontSize, "m_FontSize");
    TransferAsInt(transfer, m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Font, "m_Font");
}
ORVIK_IMPLEMENT_TRANSFER(TextMesh);

TextMesh::TextMesh(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}

TextMesh::~TextMesh()
{
    // The mesh belongs to this component, while the renderer is only handed a reference to it. The
    // pointer is null if GetMesh was never called or the mesh has already gone.
    if (Mesh* mesh = m_Mesh)
        DestroyEngineObject(mesh);
}

void TextMesh::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassIDTextMesh, kOnDidAddComponent, &HandleTextMeshDidAddComponent,
                                       kMessageParameterNone);
}

// Restores only the layout settings. Text, font, font size and font style keep their values, and
// no rebuild is started here.
void TextMesh::Reset()
{
    Super::Reset();
    m_OffsetZ = 0.0f;
    m_CharacterSize = 1.0f;
    m_LineSpacing = 1.0f;
    m_Anchor = 0;
    m_Alignment = 0;
    m_TabSize = 4.0f;
}

void TextMesh::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // An inactive component gets no mesh while loading.
    if (IsActive())
    {
        AttachMeshToRenderer();
        RebuildMesh();
    }
}

// Falls back to the built-in font whenever the reference yields no object, so callers that must
// tell "none set" from the built-in font use GetFontReference instead.
Font* TextMesh::GetFont() const
{
    if (Font* font = m_Font)
        return font;
    return GetBuiltinFontResource();
}

void TextMesh::SetText(const std::string& text)
{
    if (text == m_Text)
        return;
    m_Text = text;
    RebuildMesh();
}

void TextMesh::SetFont(PPtr<Font> font)
{
    // Compares identities without resolving either reference. Setting the same font again after
    // its glyphs changed therefore rebuilds nothing; RefreshAllTextMeshes covers that case.
    if (font.GetInstanceID() == m_Font.GetInstanceID())
        return;
    m_Font = font;
    RebuildMesh();
}

// Each changed setting costs a full rebuild at once, so changing three settings builds the mesh
// three times. A NaN never equals the stored value and so rebuilds on each call.
#define ORVIK_TEXT_MESH_SETTER(Name, Type, Field)                                                                      \
    void TextMesh::Set##Name(Type value)                                                                               \
    {                                                                                                                  \
        if (value == Field)                                                                                            \
            return;                                                                                                    \
        Field = value;                                                                                                 \
        RebuildMesh();                                                                                                 \
    }
ORVIK_TEXT_MESH_SETTER(OffsetZ, float, m_OffsetZ)
ORVIK_TEXT_MESH_SETTER(CharacterSize, float, m_CharacterSize)
ORVIK_TEXT_MESH_SETTER(LineSpacing, float, m_LineSpacing)
ORVIK_TEXT_MESH_SETTER(TabSize, float, m_TabSize)
ORVIK_TEXT_MESH_SETTER(FontSize, int, m_FontSize)
ORVIK_TEXT_MESH_SETTER(FontStyle, int, m_FontStyle)
#undef ORVIK_TEXT_MESH_SETTER

void TextMesh::SetAnchor(int value)
{
    // Narrowing comes before the comparison so that it sees what would be stored: 65540 becomes 4,
    // and is no change if the anchor is already 4.
    const int16_t narrowed = static_cast<int16_t>(value);
    if (narrowed == m_Anchor)
        return;
    m_Anchor = narrowed;
    RebuildMesh();
}

void TextMesh::SetAlignment(int value)
{
    const int16_t narrowed = static_cast<int16_t>(value);
    if (narrowed == m_Alignment)
        return;
    m_Alignment = narrowed;
    RebuildMesh();
}

// Returns the same mesh for as long as it exists, so a renderer's reference stays good across
// rebuilds. If the mesh has been destroyed, the next call makes a new one.
Mesh* TextMesh::GetMesh()
{
    if (Mesh* mesh = m_Mesh)
        return mesh;
    Mesh* mesh = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->AfterLoad(kAfterLoadMadeByCode);
    mesh->SetHideFlags(13);
    // Stored only once the mesh is fully set up; if creation failed above, the field stays as it
    // was and a later call tries again.
    m_Mesh = PPtr<Mesh>(mesh);
    return mesh;
}

void TextMesh::AttachMeshToRenderer()
{
    if (!IsActive())
        return;
    // GetMesh may create the mesh here, in which case the renderer holds an empty one until
    // RebuildMesh fills it.
    if (MeshRenderer* renderer = FindMeshRenderer(GetGameObjectPtr()))
        renderer->SetSharedMesh(PPtr<Mesh>(GetMesh()));
}

// Copies the settings into a builder, lets it generate into worst-case buffers, then refills the
// existing mesh with the part that was used.
void TextMesh::RebuildMesh()
{
    Mesh* mesh = GetMesh();
    if (mesh == nullptr)
        return;
    ++m_RebuildCount;
    TextMeshBuilder builder;
    builder.SetFont(GetFont());
    builder.SetText(m_Text);
    builder.m_OffsetZ = m_OffsetZ;
    builder.m_Alignment = m_Alignment;
    builder.m_Anchor = m_Anchor;
    builder.m_LineSpacing = m_LineSpacing;
    builder.m_CharacterSize = m_CharacterSize;
    builder.m_FontSize = m_FontSize;
    builder.m_FontStyle = m_FontStyle;
    // Asks the builder for its font, so that the scaling below follows the font it will really
    // use.
    Font* font = builder.GetFont();
    if (font != nullptr && !font->m_GridFont)
        builder.m_CharacterSize *= 0.1f;
    // Turns the tab size from space widths into mesh units. It must follow the scaling above: with
    // character size 2, a table font scales by 0.2, so 4 tabs' worth of a 5-unit space gives 4 x 5
    // x 0.2 = 4.
    builder.m_TabSize = font != nullptr ? m_TabSize * font->GetSpaceWidth() * builder.m_CharacterSize : 0.0f;

    if (MeshRenderer* renderer = FindMeshRenderer(GetGameObjectPtr()))
        renderer->SetSharedMesh(PPtr<Mesh>(mesh));
    mesh->Clear();
    const size_t characters = builder.GetText().size();
    // Room for a full quad per character. Spacing characters write vertices but no indices, so
    // Generate reports the counts really used and only those reach the mesh.
    std::vector<TextMeshBuilderVertex> vertices(4 * characters);
    std::vector<uint16_t> indices(6 * characters);
    int vertexCount = 0, indexCount = 0;
    AABB bounds;
    builder.Generate(vertices.data(), indices.data(), vertexCount, indexCount, bounds);

    // The builder interleaves position and uv, while the mesh takes them as separate arrays.
    std::vector<Vector3f> positions(static_cast<size_t>(vertexCount));
    std::vector<Vector2f> uv(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i)
    {
        positions[i] = vertices[i].position;
        uv[i] = vertices[i].uv;
    }
    mesh->SetVertices(positions.data(), vertexCount);
    mesh->SetUV(uv.data(), vertexCount);
    // The submesh must exist before its triangles are set. Empty text still leaves one submesh,
    // with no indices.
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles16(indices.data(), indexCount, 0, false);
    // Setting indices recomputes the box from the vertices; the block's box is the builder's.
    mesh->SetBounds(bounds);
    mesh->MarkModified(true, true);
}

// Rebuilds without comparing settings, because the glyphs behind unchanged settings have changed.
void RefreshAllTextMeshes()
{
    // The GUI's cached layouts were built from the old glyphs too.
    TextMeshGenerator2::ClearCache();
    // The list is collected before any rebuild, since RebuildMesh can create new mesh objects.
    std::vector<Object*> textMeshes;
    Object::FindObjectsOfClass(kClassIDTextMesh, &textMeshes);
    for (Object* textMesh : textMeshes)
        static_cast<TextMesh*>(textMesh)->RebuildMesh();
}
