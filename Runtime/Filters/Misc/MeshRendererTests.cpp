#include "Runtime/Filters/Misc/MeshRenderer.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/MeshFilter.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Serialize/TypeTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Gives each test a fresh handler table and a mesh named "Rock", and destroys the game objects
// before the mesh they refer to.
class MeshRendererTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        // This fixture's handler table stands in for the process-wide one while it runs.
        m_SavedHandler = GetMessageHandler();
        // The identifiers come first, then the classes register their handlers, and
        // InitializeMessageHandlers comes after the last registration.
        GameObject::InitializeMessageIdentifiers();
        MeshFilter::InitializeClass();
        Renderer::InitializeClass();
        MeshRenderer::InitializeClass();
        GameObject::InitializeMessageHandlers();

        m_Mesh = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
        m_Mesh->SetName("Rock");
        // One vertex on each axis, so a scale along x shows in vertex 0 alone, and the bounds run
        // from 0 to 1 with their centre at 0.5.
        const Vector3f vertices[] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
        m_Mesh->SetVertices(vertices, 3);
    }
    void TearDown() override
    {
        // Looked up by ID, so an object that a test has already destroyed is simply skipped.
        for (int instanceID : m_GameObjectIDs)
            if (GameObject* gameObject = ObjectDynamicCast<GameObject>(LookupObjectByInstanceIdNoLock(instanceID)))
                DestroyGameObjectHierarchy(*gameObject);
        DestroyEngineObject(m_Mesh);
        // Restored last, since destroying the objects and the mesh can still send messages.
        GetMessageHandler() = m_SavedHandler;
    }

    GameObject& Make(const std::vector<std::string>& components)
    {
        GameObject* gameObject = CreateGameObject("Shape", components);
        m_GameObjectIDs.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }
    // Null when the object has no such component; the tests ask for it only after adding one.
    static MeshRenderer* RendererOf(GameObject& gameObject)
    {
        return static_cast<MeshRenderer*>(gameObject.FindComponentDerivedFrom(kClassIDMeshRenderer));
    }
    static MeshFilter* FilterOf(GameObject& gameObject)
    {
        return static_cast<MeshFilter*>(gameObject.FindComponentDerivedFrom(kClassIDMeshFilter));
    }

    MessageHandler m_SavedHandler;
    Mesh* m_Mesh = nullptr;
    std::vector<int> m_GameObjectIDs;
};

TEST_F(MeshRendererTest, SubsetIndicesFillFromTheSlotsAndFollowTheirCount)
{
    GameObject& gameObject = Make({"MeshRenderer"});
    MeshRenderer& renderer = *RendererOf(gameObject);
    EXPECT_EQ(1, renderer.GetMaterialCount()); // one empty slot when added
    EXPECT_EQ(0, renderer.GetMaterial(0).GetInstanceID());

    renderer.SetMaterialCount(3);
    EXPECT_TRUE(renderer.GetSubsetIndices().empty()); // empty stays empty
    EXPECT_EQ(2, renderer.GetSubsetIndex(2));
    // The first explicit index fills the empty list with each slot's own number, {0, 1, 2}, before
    // slot 2 is set to 5.
    renderer.SetSubsetIndex(2, 5);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 5}), renderer.GetSubsetIndices());
    EXPECT_EQ(5, renderer.GetSubsetIndex(2));

    // Shrinking cuts the list to the slots that remain.
    renderer.SetMaterialCount(1);
    EXPECT_EQ(std::vector<uint32_t>{0}, renderer.GetSubsetIndices());
    renderer.SetSubsetIndex(0, 7);
    // Growing keeps the 7 in slot 0 and gives the new slots their own numbers, 1 and 2.
    renderer.SetMaterialCount(3);
    EXPECT_EQ((std::vector<uint32_t>{7, 1, 2}), renderer.GetSubsetIndices());
    renderer.SetMaterialCount(0);
    EXPECT_TRUE(renderer.GetSubsetIndices().empty());
}

TEST_F(MeshRendererTest, NonUniformScaleDrawsFromAScaledCopyKeptUntilTheScaleMoves)
{
    GameObject& gameObject = Make({"MeshFilter", "MeshRenderer"});
    FilterOf(gameObject)->SetMesh(m_Mesh);
    MeshRenderer& renderer = *RendererOf(gameObject);
    Transform& transform = *GetTransformOf(gameObject);
    EXPECT_EQ(m_Mesh, renderer.GetMeshUsedForRendering());

    // The scale is baked into the copy: vertex (1, 0, 0) becomes (2, 0, 0) there, while the source
    // mesh keeps its value.
    transform.SetLocalScale(Vector3f(2, 1, 1));
    Mesh* copy = renderer.GetMeshUsedForRendering();
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(m_Mesh, copy);
    EXPECT_EQ(Vector3f(2, 0, 0), copy->m_Vertices[0]);
    EXPECT_EQ(Vector3f(1, 0, 0), m_Mesh->m_Vertices[0]);

    // About 1e-6 away from the scale the copy was built with, which is inside the 1e-5 tolerance.
    transform.SetLocalScale(Vector3f(2.000001f, 1, 1));
    EXPECT_EQ(copy, renderer.GetMeshUsedForRendering());
    EXPECT_EQ(Vector3f(2, 0, 0), copy->m_Vertices[0]); // kept, not refilled

    // A change of 0.1 is far outside the tolerance, so the copy is filled again from the source,
    // giving 2.1 rather than a multiple of the old 2.
    transform.SetLocalScale(Vector3f(2.1f, 1, 1));
    Mesh* rebuilt = renderer.GetMeshUsedForRendering();
    ASSERT_NE(nullptr, rebuilt);
    EXPECT_FLOAT_EQ(2.1f, rebuilt->m_Vertices[0].x);

    // Editing the source rebuilds at the next draw without a scale change.
    const Vector3f moved[] = {Vector3f(3, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    m_Mesh->SetVertices(moved, 3);
    // The new x of 3 times the scale of 2.1.
    EXPECT_FLOAT_EQ(6.3f, renderer.GetMeshUsedForRendering()->m_Vertices[0].x);

    // A uniform scale needs no copy, so the renderer returns to the source mesh and destroys the
    // one it had.
    transform.SetLocalScale(Vector3f(2, 2, 2));
    EXPECT_EQ(m_Mesh, renderer.GetMeshUsedForRendering());
    EXPECT_EQ(nullptr, renderer.GetScaledCopy());
}

// A renderer that becomes a static-batch member after it drew under non-uniform scale must draw
// the combined mesh, not its old scaled copy.
TEST_F(MeshRendererTest, JoiningAStaticBatchDropsTheScaledCopy)
{
    GameObject& gameObject = Make({"MeshFilter", "MeshRenderer"});
    FilterOf(gameObject)->SetMesh(m_Mesh);
    MeshRenderer& renderer = *RendererOf(gameObject);
    GetTransformOf(gameObject)->SetLocalScale(Vector3f(2, 1, 1));
    // Makes the scaled copy, so that there is something for the next step to drop.
    ASSERT_NE(m_Mesh, renderer.GetMeshUsedForRendering());

    // Setting an index at all makes the renderer a batch member, even though slot 0 would read 0
    // anyway.
    renderer.SetSubsetIndex(0, 0);
    EXPECT_EQ(nullptr, renderer.GetScaledCopy());
    // The scale is still (2, 1, 1), yet a batch member draws the cached mesh as it is.
    EXPECT_EQ(m_Mesh, renderer.GetMeshUsedForRendering());
    EXPECT_EQ(m_Mesh, renderer.GetBatchMeshData());
}

// A static-batch member without a root draws in world space. The identity transform it uses
// may be deleted by a clean-up of every object; the next use makes a new one.
TEST_F(MeshRendererTest, ABatchWithoutARootUsesTheIdentityTransformMadeAgainAfterItsDeletion)
{
    GameObject& gameObject = Make({"MeshRenderer"});
    MeshRenderer& renderer = *RendererOf(gameObject);
    GetTransformOf(gameObject)->SetPosition(Vector3f(5, 0, 0));
    // Turns the renderer into a batch member with no root, so its own position of (5, 0, 0) no
    // longer counts.
    renderer.SetSubsetIndex(0, 0);
    Transform& identity = renderer.GetRenderTransform();
    EXPECT_NE(GetTransformOf(gameObject), &identity);
    EXPECT_EQ(Vector3f(0, 0, 0), identity.GetPosition());
    // The identity reference is dead from here on, so the next line asks the renderer for the
    // transform again.
    DestroyEngineObject(&identity);
    EXPECT_EQ(Vector3f(0, 0, 0), renderer.GetRenderTransform().GetPosition());
    // Destroys the transform made by the line above, which the fixture does not track.
    Renderer::DestroyIdentityTransform();
}

TEST_F(MeshRendererTest, TheFilterHandsItsMeshToARendererAddedLater)
{
    GameObject& gameObject = Make({"MeshFilter"});
    MeshFilter& filter = *FilterOf(gameObject);
    filter.SetMesh(m_Mesh);
    std::string error;
    // Adding the component sends the message that makes the filter assign its mesh; the test never
    // calls the renderer's setter.
    MeshRenderer* renderer = static_cast<MeshRenderer*>(AddComponentByName(gameObject, "MeshRenderer", &error));
    ASSERT_NE(nullptr, renderer) << error;
    EXPECT_EQ(m_Mesh->GetInstanceID(), renderer->GetSharedMesh().GetInstanceID());
    EXPECT_EQ(m_Mesh, renderer->GetMeshUsedForRendering());

    // Reading the filter's mesh twice makes one copy, and the renderer draws it.
    Mesh* copy = filter.GetMesh();
    EXPECT_EQ(copy, filter.GetMesh());
    EXPECT_EQ("Rock Instance", std::string(copy->GetName()));
    // GetMesh stored the copy through SetSharedMesh, which also passed it on to the renderer.
    EXPECT_EQ(copy, renderer->GetMeshUsedForRendering());
    // Destroying the mesh notifies the renderer, which clears its cached pointer. Otherwise the
    // next line would get a pointer to a dead mesh.
    DestroyEngineObject(copy);
    EXPECT_EQ(nullptr, renderer->GetMeshUsedForRendering()); // the deletion reached it
}

TEST_F(MeshRendererTest, RenderersJoinTheSceneAtTheDirtyPassAndLeaveAtOnce)
{
    // Put into the manager slot before the renderer exists, so the dirty pass has a scene to
    // register it with.
    Scene* scene = static_cast<Scene*>(CreateObjectFromClassId(kClassIDScene, 0, nullptr, kCreateObjectDefault));
    GetManagerContext().SetManager(ManagerContext::kScene, scene);
    GameObject& gameObject = Make({"MeshFilter", "MeshRenderer"});
    FilterOf(gameObject)->SetMesh(m_Mesh);
    MeshRenderer& renderer = *RendererOf(gameObject);
    Renderer::UpdateAllDirtyRenderers();
    // Held by reference, so the checks below read the node's current state without fetching it
    // again.
    const SceneNode& node = renderer.GetSceneNode();
    EXPECT_TRUE(node.m_ListNode.IsInList());
    EXPECT_EQ(&renderer, static_cast<Renderer*>(node.m_Renderer));
    EXPECT_EQ(Vector3f(0.5f, 0.5f, 0.5f), node.m_WorldBounds.m_Center);

    // Disabling takes effect without a pass, whereas enabling just marks the renderer for the next
    // one.
    renderer.SetEnabled(false);
    EXPECT_FALSE(node.m_ListNode.IsInList()); // at once
    renderer.SetEnabled(true);
    EXPECT_FALSE(node.m_ListNode.IsInList()); // only at the next pass
    Renderer::UpdateAllDirtyRenderers();
    EXPECT_TRUE(node.m_ListNode.IsInList());

    // A moved transform refreshes the bounds the scene holds.
    GetTransformOf(gameObject)->SetPosition(Vector3f(10, 0, 0));
    // No dirty pass runs in between: the move itself shifts the centre from 0.5 to 10.5.
    EXPECT_EQ(Vector3f(10.5f, 0.5f, 0.5f), node.m_WorldBounds.m_Center);

    // The renderer has to leave the scene's list while the scene still exists, and the slot is
    // emptied before the scene is destroyed. Clearing the IDs leaves TearDown nothing to look up.
    DestroyGameObjectHierarchy(gameObject);
    m_GameObjectIDs.clear();
    GetManagerContext().SetManager(ManagerContext::kScene, nullptr);
    DestroyEngineObject(scene);
}
// A renderer's own material copy replaces the shared one in its slot once, and is handed back
// as it is afterwards.
TEST_F(MeshRendererTest, InstantiatedMaterialIsMadeOnceAndStoredInItsSlot)
{
    Material* shared = Material::CreateMaterial(0);
    shared->SetName("Stone");
    GameObject& gameObject = Make({"MeshRenderer"});
    MeshRenderer& renderer = *RendererOf(gameObject);
    renderer.SetMaterial(PPtr<Material>(shared), 0);

    Material* copy = renderer.GetInstantiatedMaterial(0);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(shared, copy);
    EXPECT_STREQ("Stone (Instance)", copy->GetName());
    // The copy carries the renderer's instance ID as its owner, which ties it to this renderer.
    EXPECT_EQ(renderer.GetInstanceID(), copy->GetOwner());
    EXPECT_EQ(copy, static_cast<Material*>(renderer.GetMaterial(0)));
    // The second call returns the same copy, and the unchanged name shows that no second
    // "(Instance)" was added.
    EXPECT_EQ(copy, renderer.GetInstantiatedMaterial(0));
    EXPECT_STREQ("Stone (Instance)", copy->GetName());

    // Without a built-in default material an empty slot has nothing to copy: the list stays.
    EXPECT_EQ(nullptr, renderer.GetInstantiatedMaterial(3));
    // Asking for slot 3 of a one-slot renderer must not grow the list.
    EXPECT_EQ(1, renderer.GetMaterialCount());
    EXPECT_EQ(nullptr, renderer.GetInstantiatedMaterial(-1));

    // The fixture destroys only game objects and its own mesh, so both materials go here.
    DestroyEngineObject(copy);
    DestroyEngineObject(shared);
}

// A renderer's own property values land on the material of the slot it draws, and only when it
// has values and the slot a material; a queued one-frame renderer applies its copy of the block
// taken when it was queued.
TEST_F(MeshRendererTest, OwnPropertyValuesAreWrittenOverTheSlotsMaterial)
{
    const ShaderPropertyName shininess("_Shininess");
    const ShaderPropertyName wind("_Wind");
    Material* material = Material::CreateMaterial(0);
    GameObject& gameObject = Make({"MeshRenderer"});
    MeshRenderer& renderer = *RendererOf(gameObject);
    // Slot 0 gets the material and slot 1 stays empty, which covers both outcomes of
    // ApplyCustomProperties.
    renderer.SetMaterialCount(2);
    renderer.SetMaterial(PPtr<Material>(material), 0);

    EXPECT_FALSE(renderer.HasPropertyBlock());
    // No block has been asked for yet, so there is nothing to apply.
    EXPECT_FALSE(renderer.ApplyCustomProperties(0));
    MaterialPropertyBlock& block = renderer.GetPropertyBlock();
    // A second call returns the block made by the first, still empty.
    EXPECT_EQ(&block, &renderer.GetPropertyBlock());
    EXPECT_EQ(0, block.GetUsed());
    const float windValue[4] = {1, 2, 3, 4};
    block.AddFloat(shininess, 0.75f);
    block.AddVector(wind, windValue);
    // Returns false and writes nothing, so the material in slot 0 still lacks the property.
    EXPECT_FALSE(renderer.ApplyCustomProperties(1)); // an empty slot
    EXPECT_FALSE(material->GetProperties().HasProperty(shininess));
    ASSERT_TRUE(renderer.ApplyCustomProperties(0));
    EXPECT_EQ(0.75f, material->GetProperties().GetFloat(shininess));
    ASSERT_NE(nullptr, material->GetProperties().GetVector(wind));
    EXPECT_EQ(3.0f, material->GetProperties().GetVector(wind)[2]);

    Matrix4x4f at;
    at.SetIdentity();
    IntermediateRenderer* plain = IntermediateRenderer::Create(at, m_Mesh, PPtr<Material>(material), 0, true, true, 0);
    // Queued without a block, so it has no values to apply.
    EXPECT_FALSE(plain->ApplyCustomProperties(0));
    IntermediateRenderer* queued =
        IntermediateRenderer::Create(at, m_Mesh, PPtr<Material>(material), 0, true, true, 0, &block);
    // Changes the renderer's block after queuing. Had the queued renderer kept a link to it
    // instead of a copy, the material would read 0.25 below rather than 0.75.
    block.Clear();
    block.AddFloat(shininess, 0.25f); // after queuing: not the queued draw's
    EXPECT_TRUE(queued->ApplyCustomProperties(0));
    EXPECT_EQ(0.75f, material->GetProperties().GetFloat(shininess));
    IntermediateRenderer::Destroy(plain);
    IntermediateRenderer::Destroy(queued);

    // The renderer goes before the material it refers to.
    DestroyGameObjectHierarchy(gameObject);
    m_GameObjectIDs.clear();
    DestroyEngineObject(material);
}

// The file form: the fields in their order with their types and flags, and a renderer read back
// from its bytes writes the same bytes.
TEST_F(MeshRendererTest, RendererFieldsRoundTripThroughTheFileForm)
{
    GameObject& gameObject = Make({"MeshRenderer"});
    MeshRenderer& renderer = *RendererOf(gameObject);
    TypeTree tree;
    GenerateTypeTree(renderer, tree, 0);
    struct Field
    {
        const char* name;
        const char* type;
        uint32_t metaFlags;
    };
    // Expected name, type and flags in file order. Swapping, renaming or retyping a field changes
    // the file form and fails here.
    const Field fields[] = {{"m_Enabled", "bool", 1},
                            {"m_CastShadows", "bool", 0},
                            {"m_ReceiveShadows", "bool", 0},
                            {"m_LightmapIndex", "UInt8", 1},
                            {"m_LightmapTilingOffset", "Vector4f", 1},
                            {"m_Materials", "vector", 2},
                            {"m_SubsetIndices", "vector", 1},
                            {"m_StaticBatchRoot", "PPtr<Transform>", 1}};
    const size_t count = sizeof(fields) / sizeof(fields[0]);
    std::vector<const TypeTree*> children;
    for (const TypeTree& child : tree.m_Children)
        children.push_back(&child);
    // Has to stop the test on failure: with fewer children than expected the unsigned subtraction
    // below would wrap round.
    ASSERT_GE(children.size(), count);
    const size_t first = children.size() - count; // after the component's own fields
    for (size_t i = 0; i < count; ++i)
    {
        const TypeTree& node = *children[first + i];
        EXPECT_EQ(fields[i].name, node.m_Name);
        EXPECT_EQ(fields[i].type, node.m_Type) << fields[i].name;
        // Compares the low eight flag bits only; higher bits are not checked.
        EXPECT_EQ(fields[i].metaFlags, node.m_MetaFlag.GetBits() & 0xFF) << fields[i].name;
    }
    // Entry 5 is m_Materials. The last child of its first child describes the elements, which must
    // be material references.
    EXPECT_EQ("PPtr<Material>", children[first + 5]->m_Children.front().m_Children.back().m_Type);

    renderer.SetEnabled(false);
    renderer.SetCastShadows(false);
    renderer.SetLightmapIndex(3);
    // These fractions are exact in binary, so the value read back can be compared without a
    // tolerance.
    const float tilingOffset[4] = {0.5f, 0.25f, 0.125f, 0.75f};
    renderer.SetLightmapTilingOffset(tilingOffset);
    renderer.SetMaterialCount(2);
    // With two slots and an empty list this stores {4, 1}, which is what the reader must get back.
    renderer.SetSubsetIndex(0, 4);
    renderer.SetStaticBatchRoot(PPtr<Transform>(GetTransformOf(gameObject)));
    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(renderer, bytes);

    GameObject& other = Make({"MeshRenderer"});
    MeshRenderer& read = *RendererOf(other);
    ReadObjectFromBuffer(read, bytes);
    EXPECT_FALSE(read.GetEnabled());
    EXPECT_FALSE(read.GetCastShadows());
    // Left at its default before writing, so it must come back true beside the two flags set to
    // false.
    EXPECT_TRUE(read.GetReceiveShadows());
    EXPECT_EQ(3, read.GetLightmapIndex());
    EXPECT_EQ(0.75f, read.GetLightmapTilingOffset()[3]);
    EXPECT_EQ(2, read.GetMaterialCount());
    EXPECT_EQ((std::vector<uint32_t>{4, 1}), read.GetSubsetIndices());
    std::vector<uint8_t> again;
    WriteObjectToBuffer(read, again);
    // Comparing the bytes also covers the fields without a check of their own above, such as the
    // static batch root.
    EXPECT_EQ(bytes, again);
}
} // namespace
