// MeshDrawing: submesh draws through the mesh's vertex buffer, object matrices on the device and
// immediate mesh draws. Main thread.
#include "Runtime/Camera/MeshDrawing.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/ChannelAssigns.h"

namespace
{
// GfxDevice::SetNormalizeAndFlip modes.
constexpr int kNormalizeNone = 0;
// The values handed to GfxDevice::SetNormalizeAndFlip; SetObjectTransformOnDevice picks among the
// three from the transform type's scale bits.
constexpr int kNormalizeFull = 1;
constexpr int kNormalizeRescale = 2;

// Expands the index -1 into a draw of each submesh in index order. The test has to come before
// DrawMesh, because DrawVBOSubmesh would turn -1 into the last submesh.
void DrawSubMeshes(const ChannelAssigns& channels, Mesh& mesh, int subMeshIndex)
{
    if (subMeshIndex != -1)
    {
        MeshDrawing::DrawMesh(channels, mesh, subMeshIndex);
        return;
    }
    for (int i = 0; i < mesh.GetSubMeshCount(); ++i)
        MeshDrawing::DrawMesh(channels, mesh, i);
}

// Both DrawMeshNow overloads end here. It copies the device's matrices, draws and puts the copies
// back, since the draw overwrites the world matrix and, with a current camera, the view.
void DrawMeshNowWithWorld(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& world, int transformType,
                          int subMeshIndex)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f keptView = device.GetViewMatrix();
    const Matrix4x4f keptWorld = device.GetWorldMatrix();
    // Without a render manager or a current camera, the view already on the device stays in use.
    RenderManager* renderManager = GetRenderManagerPtr();
    if (Camera* camera = renderManager != nullptr ? renderManager->GetCurrentCamera() : nullptr)
        device.SetViewMatrix(camera->GetWorldToCameraMatrix());
    SetObjectTransformOnDevice(world, transformType);
    DrawSubMeshes(channels, mesh, subMeshIndex);
    // Setting the view resets the world matrix: view first.
    device.SetViewMatrix(keptView);
    device.SetWorldMatrix(keptWorld);
}
} // namespace

void MeshDrawing::DrawVBOSubmesh(VBO& buffer, Mesh& mesh, const ChannelAssigns& channels, int subMeshIndex,
                                 int missingChannels, int vertexCount)
{
    const unsigned count = static_cast<unsigned>(mesh.GetSubMeshCount());
    if (count == 0)
        return;
    // The cast makes a negative index a huge unsigned number, so it fails the comparison like an
    // index past the end: with 3 submeshes 1 stays 1, while 7 and -1 both give 2. The return on 0
    // above keeps count - 1 from wrapping.
    const unsigned index = static_cast<unsigned>(subMeshIndex) < count ? static_cast<unsigned>(subMeshIndex) : count - 1;
    const SubMesh& subMesh = mesh.m_SubMeshes[index];
    const int topology = subMesh.isTriStrip ? 1 : 0;
    // A triangle list uses three indices a triangle, so 36 indices make 12. That division doesn't
    // hold for a strip, whose count is stored in the submesh.
    const int triangles = subMesh.isTriStrip ? static_cast<int>(subMesh.triangleCount) : subMesh.indexCount / 3;
    buffer.DrawVBO(channels, subMesh.firstByte, subMesh.indexCount, topology, triangles,
                   static_cast<int>(subMesh.firstVertex), vertexCount == -1 ? mesh.GetVertexCount() : vertexCount,
                   missingChannels);
}

void MeshDrawing::DrawMesh(const ChannelAssigns& channels, Mesh& mesh, int subMeshIndex)
{
    int missing = 0;
    VBO* buffer = mesh.AcquireVertexBuffer(static_cast<int>(channels.GetSourceMap()), missing);
    if (buffer == nullptr)
        return;
    DrawVBOSubmesh(*buffer, mesh, channels, subMeshIndex, missing, -1);
}

void SetObjectTransformOnDevice(const Matrix4x4f& matrix, int transformType)
{
    GfxDevice& device = GetGfxDevice();
    device.SetWorldMatrix(matrix);
    const int scale = transformType & (kUniformScaleTransform | kNonUniformScaleTransform);
    // Non-uniform scale is tested first, so it decides when both scale bits are set. The mirroring
    // bit was masked out of scale and is passed on separately.
    const int normalize = (scale & kNonUniformScaleTransform) != 0 ? kNormalizeFull
                          : scale != 0                              ? kNormalizeRescale
                                                                    : kNormalizeNone;
    device.SetNormalizeAndFlip(normalize, (transformType & kNegativeScaleTransform) != 0);
}

void SetTransformOnDevice(Transform& transform)
{
    Matrix4x4f matrix;
    const int transformType = transform.GetLocalToWorldMatrix(matrix);
    SetObjectTransformOnDevice(matrix, transformType);
}

void DrawMeshNow(const ChannelAssigns& channels, Mesh& mesh, const Vector3f& position, const Quaternionf& rotation,
                 int subMeshIndex)
{
    Matrix4x4f world;
    world.SetTR(position, rotation);
    DrawMeshNowWithWorld(channels, mesh, world, kNoScaleTransform, subMeshIndex);
}

void DrawMeshNow(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex)
{
    // The type is fixed, not worked out from the matrix: it selects the rescaling mode without a
    // front-face flip.
    DrawMeshNowWithWorld(channels, mesh, matrix, kUniformScaleTransform, subMeshIndex);
}
