// Projector: projects its material onto every renderer inside its frustum (blob shadows, decals).
// While enabled it is drawn by the render loop at its queue: it culls the scene against its own
// frustum and draws each renderer it hits again with the material's passes, giving the shader
// three matrices from object space into projector space (_Projector, _ProjectorDistance,
// _ProjectorClip).
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/BitField.h"
#include "Runtime/Math/Matrix4x4.h"

class Material;

class Projector : public Behaviour, public Renderable
{
    ORVIK_DECLARE_OBJECT(Projector, Behaviour)

    float m_NearClipPlane;
    float m_FarClipPlane;
    float m_FieldOfView; // degrees
    float m_AspectRatio;
    bool m_Orthographic; // then aligned
    float m_OrthographicSize;
    PPtr<Material> m_Material;
    BitField m_IgnoreLayers;
    ORVIK_DECLARE_TRANSFER(Projector)

public:
    Projector(BaseAllocator* allocator, ObjectCreationMode mode);
    void Reset() override;

    void RenderRenderable() override;

    float GetNearClipPlane() const { return m_NearClipPlane; }
    float GetFarClipPlane() const { return m_FarClipPlane; }
    float GetFieldOfView() const { return m_FieldOfView; }
    float GetAspectRatio() const { return m_AspectRatio; }
    bool GetOrthographic() const { return m_Orthographic; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    Material* GetMaterial() const;
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers.m_Bits; }
    void SetNearClipPlane(float value) { m_NearClipPlane = value; }
    void SetFarClipPlane(float value) { m_FarClipPlane = value; }
    void SetFieldOfView(float value) { m_FieldOfView = value; }
    void SetAspectRatio(float value) { m_AspectRatio = value; }
    void SetOrthographic(bool value) { m_Orthographic = value; }
    void SetOrthographicSize(float value) { m_OrthographicSize = value; }
    // Takes effect on the render queue at the next enabling.
    void SetMaterial(Material* material);
    void SetIgnoreLayers(uint32_t mask) { m_IgnoreLayers.m_Bits = mask; }

    // The render queue it joins: the material's, with 2000 moved behind the opaque geometry.
    int GetRenderQueue() const;
    // Object space of a renderer whose world matrix is given into projector space.
    struct Matrices
    {
        Matrix4x4f m_Projector, m_Distance, m_Clip;
    };
    Matrices CalculateMatrices(const Matrix4x4f& rendererWorld) const;

protected:
    ~Projector() override;
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    Matrix4x4f GetProjectionMatrix() const;
    Matrix4x4f GetWorldToProjector() const; // the projector's world-to-local without scale
};
