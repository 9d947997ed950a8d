// MeshFilter: the component that names the mesh a game object shows. It hands its mesh to the
// game object's MeshRenderer whenever the mesh changes, the filter is loaded, or a component is
// added to the game object (so a renderer added later gets it at once). Reading the mesh
// through GetMesh makes the filter own a copy ("<name> Instance"), made once.
//
// Threads: main thread.
#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/PPtr.h"

class Mesh;

class MeshFilter : public Component
{
    ORVIK_DECLARE_OBJECT(MeshFilter, Component)

    PPtr<Mesh> m_Mesh; // shared: cloning keeps it
    ORVIK_DECLARE_TRANSFER(MeshFilter)

public:
    MeshFilter(BaseAllocator* allocator, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass() {}

    void AfterLoad(AfterLoadMode mode) override;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // Stores the reference and hands it to the game object's renderer.
    void SetSharedMesh(PPtr<Mesh> mesh);
    void SetMesh(Mesh* mesh);
    // The filter's own copy of its mesh (a new empty mesh named after the filter when it has
    // none); made on the first call and kept.
    Mesh* GetMesh();
    // Gives the mesh to the game object's renderer when that renderer holds another one.
    void AssignMeshToRenderer();

protected:
    ~MeshFilter() override {}
};
