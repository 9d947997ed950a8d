// VBO: a mesh's vertex buffer, made by the device's CreateVBO. The mesh copies its channels in
// (UpdateVertexData, interleaved) and draws submeshes from it. Every buffer is in one registry so
// that all can be rebuilt after the GL context lost its objects (RecreateAllVBOs).
//
// Threads: main thread only (the registry has no lock).
#pragma once

#include "Runtime/GfxDevice/VertexBufferData.h"

class ChannelAssigns;

// Usage modes.
enum VBOUsage
{
    kVBOUsageNormal = 0,
    kVBOUsageDynamic = 1 // vertices change every frame (skinned meshes)
};

class VBO
{
public:
    VBO();
    virtual ~VBO();

    virtual void UpdateVertexData(const VertexBufferData& data) = 0;
    virtual void UpdateIndexData(const VertexBufferData& data) = 0;
    // topology: 0 triangles, 1 triangle strip. missingChannels: the channels the pass wants but
    // the mesh lacks.
    virtual void DrawVBO(const ChannelAssigns& channels, uint32_t firstByte, uint32_t indexCount, int topology,
                         int triangleCount, int firstVertex, int vertexCount, int missingChannels) = 0;
    virtual void DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount,
                                   int topology, int triangleCount, int firstVertex, int vertexCount,
                                   int missingChannels) = 0;
    virtual void ReleaseBuffers() = 0;
    virtual void Recreate() = 0;
    virtual bool MapVertexStream(VertexBufferData& data) = 0;
    virtual void UnmapVertexStream() = 0;
    virtual bool IsVertexBufferLost() const = 0;
    virtual bool IsMapped() const { return m_Mapped; }
    virtual bool MapVertexStreamForRead(VertexBufferData& data) = 0;
    virtual bool GetVertexStreams(VertexBufferData& data) = 0;
    // Reading the indices the buffer draws with: pointer, element size and count go into data
    // (its vertex fields untouched). False when there are none.
    virtual bool MapIndexData(VertexBufferData& data) = 0;
    virtual void UnmapIndexData() {}
    virtual void SetHint(int hint) {}
    virtual int GetVertexDataSize() const = 0;

    // Set before the first update.
    void SetUsage(int usage) { m_Usage = usage; }
    int GetUsage() const { return m_Usage; }
    void SetSkinned(bool skinned) { m_Skinned = skinned; }

protected:
    bool m_Mapped;
    bool m_Skinned;
    int m_Usage;

private:
    friend void RecreateAllVBOs();
    VBO* m_Prev;
    VBO* m_Next;
};

// Recreate on every registered buffer, oldest first.
void RecreateAllVBOs();
int GetRegisteredVBOCount();
