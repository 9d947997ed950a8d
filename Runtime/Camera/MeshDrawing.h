// MeshDrawing: submitting a mesh's submesh to its vertex buffer, and putting an object's matrix
// on the device. Every mesh draw (mesh renderers, intermediate renderers, DrawMeshNow) goes
// through MeshDrawing::DrawMesh, which asks the mesh for its shared vertex buffer holding the
// channels the pass binds; without a device (the data build) a mesh has none and nothing is drawn.
//
// Threads: main thread only.
#pragma once

class ChannelAssigns;
class Mesh;
class Transform;
class VBO;
class Matrix4x4f;
struct Quaternionf;
struct Vector3f;

namespace MeshDrawing
{
// Draws one submesh with the channels the pass binds.
void DrawMesh(const ChannelAssigns& channels, Mesh& mesh, int subMeshIndex);
// subMeshIndex past the last submesh draws the last (unsigned comparison, so negative ones too).
// missingChannels: the channels the pass binds but the mesh lacks. vertexCount -1: the mesh's.
void DrawVBOSubmesh(VBO& buffer, Mesh& mesh, const ChannelAssigns& channels, int subMeshIndex, int missingChannels,
                    int vertexCount = -1);
} // namespace MeshDrawing

// The device's world matrix, its normalisation (from the scale bits 2 and 4 of transformType) and
// the front-face flip (bit 8, a mirroring matrix).
void SetObjectTransformOnDevice(const Matrix4x4f& matrix, int transformType);
void SetTransformOnDevice(Transform& transform);

// Draws now, outside the render loops, with the channels of the pass set last (channels): under
// the current camera's view when there is one; subMeshIndex -1 draws every submesh in order. The
// device's view and world matrices are restored after.
void DrawMeshNow(const ChannelAssigns& channels, Mesh& mesh, const Vector3f& position, const Quaternionf& rotation,
                 int subMeshIndex);
void DrawMeshNow(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex);
