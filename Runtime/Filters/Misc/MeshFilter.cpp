// MeshFilter: the mesh reference and its handoff to the renderer.
#include "Runtime/Filters/Misc/MeshFilter.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/MeshRenderer.h"
#include "Runtime/Filters/Particles/MeshParticleEmitter.h"
#include "Runtime/Serialize/TransferFunctions.h"

ORVIK_IMPLEMENT_CLASS(MeshFilter);
ORVIK_IMPLEMENT_CLASS_CALLBACKS(MeshFilter, &MeshFilter::InitializeClass, &MeshFilter::CleanupClass);

namespace
{
// Runs whichever component was added, as the message carries no parameter; a renderer that already
// holds the mesh is left alone by the comparison in AssignMeshToRenderer.
void HandleDidAddComponent(Object* receiver, int, const MessageData&)
{
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
}
} // namespace

template <class TransferFunction> void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", kMetaFlagSetting | kMetaFlagNeverRemapped);
}
ORVIK_IMPLEMENT_TRANSFER(MeshFilter);

MeshFilter::MeshFilter(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}

void MeshFilter::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassIDMeshFilter, kOnDidAddComponent, &HandleDidAddComponent,
                                       kMessageParameterNone);
}

void MeshFilter::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // The renderer does not serialize its mesh, so after loading it has nothing to draw until the
    // filter hands the mesh over.
    AssignMeshToRenderer();
}

void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    AssignMeshToRenderer();
}

void MeshFilter::SetMesh(Mesh* mesh)
{
    SetSharedMesh(PPtr<Mesh>(mesh));
}

Mesh* MeshFilter::GetMesh()
{
    // A differing instance ID means a copy was just made: it is stored and passed to the renderer,
    // so both use the same mesh. On later calls the IDs match and nothing is stored again.
    Mesh* mesh = Mesh::InstantiateForFilter(m_Mesh, *this);
    if (mesh != nullptr && mesh->GetInstanceID() != m_Mesh.GetInstanceID())
        SetSharedMesh(PPtr<Mesh>(mesh));
    return mesh;
}

void MeshFilter::AssignMeshToRenderer()
{
    GameObject* gameObject = GetGameObjectPtr();
    // A filter not yet attached to a game object has nobody to hand its mesh to.
    if (gameObject == nullptr)
        return;
    MeshRenderer* renderer = static_cast<MeshRenderer*>(gameObject->FindComponentDerivedFrom(kClassIDMeshRenderer));
    if (renderer != nullptr && renderer->GetSharedMesh() != m_Mesh)
        renderer->SetSharedMesh(m_Mesh);
    // The particle emitter gets the mesh on each call, without the comparison made for the
    // renderer.
    if (auto* emitter = static_cast<MeshParticleEmitter*>(gameObject->FindComponentDerivedFrom(kClassIDMeshParticleEmitter)))
        emitter->SetMesh(m_Mesh);
}
