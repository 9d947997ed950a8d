// GUIClip: the stack of nested GUI clip rectangles (groups, scroll views, windows) and the GUI
// matrix. Converts points and rects between screen space and the innermost clip's local space,
// keeps the current event's mouse data in that local space and, during repaint, sets the device's
// viewport, projection and clip-texture matrix so GUI drawing lands and is cut where it belongs.
// Main thread only.
#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

#include <vector>

class InputEvent;

struct GUIClipEntry
{
    Rectf rect;            // GUI space, already cut to the parent
    Vector2f scrollOffset; // added to the contents' coordinates
    Vector2f renderOffset; // origin drawing of this entry is placed from
};

struct GUIClipState
{
    std::vector<GUIClipEntry> stack; // element 0 is the root while a GUI pass runs
    Matrix4x4f matrix;
    Matrix4x4f inverseMatrix;
    Vector2f absoluteMousePosition{0.0f, 0.0f};
    Vector2f previousAbsoluteMousePosition{0.0f, 0.0f};
    Vector2f absoluteGUIScroll{0.0f, 0.0f};
    Rectf visibleRect;
    bool enabled = false;
    Rectf currentClipRect; // the last SetGUIClipRect
    int clipTextureID = 0; // the 16 x 16 clip texture, made on first use

    GUIClipState()
    {
        matrix.SetIdentity();
        inverseMatrix.SetIdentity();
    }
};

namespace GUIClip
{
// The event's mouse position and delta are rewritten in place by every operation that applies
// an entry; type is the event type the managed caller gives.
void Begin(InputEvent& event, int type);
void End(int type);
void EndThroughException();
void Push(InputEvent& event, int type, const Rectf& screenRect, Vector2f scrollOffset, Vector2f renderOffset,
          bool resetOffset);
void Pop(InputEvent& event, int type);
void Reapply(InputEvent& event, int type);
void SetMatrix(InputEvent& event, int type, const Matrix4x4f& matrix);
const Matrix4x4f& GetMatrixRef();

Vector2f Clip(Vector2f screenPoint);
Vector2f Unclip(Vector2f localPoint);
Rectf Clip(const Rectf& rect);
Rectf Unclip(const Rectf& rect);

Rectf GetTopmostRect();
Rectf GetVisibleRect();
bool GetEnabled();
void SetEnabled(bool enabled);
Vector2f GetAbsoluteMousePosition();
void SetAbsoluteMousePosition(Vector2f position);
void SetAbsoluteGUIScroll(Vector2f scroll);

// Records the rect and loads the clip-texture matrix that maps it onto the texture's opaque part.
void SetGUIClipRect(const Rectf& rect);
Rectf GetGUIClipRect();
// The clip-texture matrix for rect; an empty rect maps every point onto the transparent ring.
Matrix4x4f CalculateClipTextureMatrix(const Rectf& rect);

// Engine-internal; exposed for tests.
void Apply(InputEvent& event, int type);
void SetClipProjection(float x0, float x1, float y1, float y0, const Matrix4x4f& matrix);
} // namespace GUIClip

namespace GUI
{
// Makes the clip texture once (alpha 0 on the outer ring, 255 inside) and binds it globally as
// "_GUIClipTexture". Later calls do nothing.
void InitializeGUIClipTexture();
void CleanupGUIClipTexture();
} // namespace GUI
