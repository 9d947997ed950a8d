// Tree: hands the summed wind to its renderer before each draw.
#include "Runtime/Filters/Misc/Tree.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Misc/MeshRenderer.h"
#include "Runtime/Filters/Misc/WindZone.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

ORVIK_IMPLEMENT_CLASS(Tree);
ORVIK_IMPLEMENT_CLASS_CALLBACKS(Tree, &Tree::InitializeClass, &Tree::CleanupClass);

namespace
{
void HandleWillRenderObject(Object* receiver, int, const MessageData&)
{
    static_cast<Tree*>(receiver)->OnWillRenderObject();
}
} // namespace

template <class TransferFunction> void Tree::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(1);
}
ORVIK_IMPLEMENT_TRANSFER(Tree);

Tree::Tree(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}

void Tree::InitializeClass()
{
    // Works together with GetSupportedMessagesMask, which declares that the component wants this
    // message.
    GameObject::RegisterMessageHandler(kClassIDTree, kOnWillRenderObject, &HandleWillRenderObject,
                                       kMessageParameterNone);
}

// Recomputes the wind on each message and keeps nothing in the tree, so changes to zones or to the
// renderer's bounds show at the next draw.
void Tree::OnWillRenderObject()
{
    GameObject* gameObject = GetGameObjectPtr();
    MeshRenderer* renderer =
        gameObject != nullptr ? static_cast<MeshRenderer*>(gameObject->FindComponentDerivedFrom(kClassIDMeshRenderer))
                              : nullptr;
    // Without a game object or a MeshRenderer there is no property block to fill, so the message
    // is ignored.
    if (renderer == nullptr)
        return;
    AABB bounds;
    // World bounds, because the wind is summed where the renderer stands in the scene.
    renderer->GetWorldAABB(bounds);
    const Vector4f wind = SumWindAtBounds(bounds);
    const ShaderPropertyName kWind("_Wind");
    MaterialPropertyBlock& block = renderer->GetPropertyBlock();
    // Empties the whole block, not just "_Wind", so values other code put in this renderer's block
    // are dropped here.
    block.Clear();
    const float value[4] = {wind.x, wind.y, wind.z, wind.w};
    block.AddVector(kWind, value);
}
