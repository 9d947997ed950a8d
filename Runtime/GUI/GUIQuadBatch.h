// GUIQuadBatch: the immediate-mode GUI's quads drawn in as few calls as their order allows.
//
// The styles hand over what they draw inside the clip (backgrounds and images with the one-stage
// blit material, text with the inside-the-clip text material) instead of drawing it. A hand-over
// joins the last pending draw of the same material, texture and colour when no pending draw made
// after that one overlaps it, so drawing it earlier changes no pixel; else it starts a new draw at
// the end. Labels, a column of slider tracks and their thumbs each become one draw call. Within a
// draw call the triangles keep their order, so quads of one draw may overlap.
//
// The pending draws are made at the end of every GUI pass (GUIClip::End) and before anything
// else reaches the device that could see them or change how they land (GfxDevice.h,
// FlushPendingDraws): positions are taken in the projection current at hand-over, with identity
// view and world matrices, which the styles check before they hand anything over.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Math/Color.h"

#include <cstdint>
#include <vector>

class Material;
class Texture;

namespace GUIQuadBatch
{
// The most vertices one hand-over may have.
constexpr int kMaxVertices = 8192;

// Triangles of GUI texture vertices: GUI-space positions, device vertex colours, uv. A non-null
// materialColor is set as the material's "_Color" with "_MainTex" (text); else "_MainTex" is set
// as the immediate GUI texture drawing sets it. Indices count from the given vertices. False,
// with nothing taken, for more than kMaxVertices vertices: the caller draws them itself.
bool Add(Material& material, Texture& texture, const ColorRGBAf* materialColor, const GUITextureVertex* vertices,
         int vertexCount, const uint16_t* indices, int indexCount);
// Makes the pending draws, in order.
void Flush();
int GetPendingDrawCount();

// What one draw call of the batch drew, for tests and benchmarks.
struct DrawRecord
{
    Material* material;
    Texture* texture;
    const ColorRGBAf* materialColor; // null for vertex-coloured draws
    const std::vector<GUITextureVertex>& vertices;
    const std::vector<uint16_t>& indices;
};
typedef void (*DrawObserver)(const DrawRecord& draw, void* userData);
// Called with every draw as it is made; null stops.
void SetDrawObserver(DrawObserver observer, void* userData);
} // namespace GUIQuadBatch
