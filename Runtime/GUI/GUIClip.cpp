/*
 * Derives what an event or a draw needs from the top of a clip stack and the GUI matrix, both held
 * in the shared GUI state. Begin seeds a root entry, Push and Pop change the top and SetMatrix
 * replaces the matrix. When they succeed, each goes through Apply, which rewrites the event's
 * mouse data and, on a repaint with a device, loads viewport, clip matrix and projection. End or
 * EndThroughException closes the pass.
 */
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIQuadBatch.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GUI/GUIState.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
const int kEventScrollWheel = 6;
const int kEventRepaint = 7;
const int kEventIgnore = 11;
const int kEventUsed = 12;

GUIClipState& State()
{
    return GetGUIState().clip;
}

Vector2f TransformPoint(const Matrix4x4f& m, Vector2f p)
{
    Vector3f out;
    m.PerspectiveMultiplyPoint3(Vector3f(p.x, p.y, 0.0f), &out);
    return Vector2f(out.x, out.y);
}

void ApplyToEvent(InputEvent& event, int type)
{
    GUIClipState& state = State();
    if (state.stack.empty())
        return;
    const Rectf& top = state.stack.back().rect;
    // Starts from the stored absolute position, because the event's own is already local after the
    // first call and offsets would add up.
    event.m_MousePosition = GUIClip::Clip(state.absoluteMousePosition);
    const Vector2f gui = TransformPoint(state.inverseMatrix, state.absoluteMousePosition);
    // Right and bottom edges are excluded: a clip at x 100 of width 200 accepts 100 up to just
    // below 300, and an empty one accepts nothing.
    state.enabled = gui.x >= top.x && gui.x < top.x + top.width && gui.y >= top.y && gui.y < top.y + top.height;
    if (type != kEventScrollWheel)
    {
        // Both positions go through the same Clip, so the clip's offsets cancel and the matrix
        // alone changes the delta: a scale of 2 turns 3 into 1.5.
        const Vector2f previous = GUIClip::Clip(state.previousAbsoluteMousePosition);
        event.m_Delta = Vector2f(event.m_MousePosition.x - previous.x, event.m_MousePosition.y - previous.y);
    }
}

void EndMessage(const char* what, int type)
{
    ErrorString(std::string("GUI Error: You are ") + what +
                " more GUIClips than you are " + (what[1] == 'u' ? "popping" : "pushing") +
                ". Make sure they are balanced (type:" + std::to_string(type) + ")");
}
} // namespace

namespace GUIClip
{
void Begin(InputEvent& event, int type)
{
    GUIClipState& state = State();
    // Saved before Apply overwrites the event's position with local coordinates.
    state.absoluteMousePosition = event.m_MousePosition;
    state.previousAbsoluteMousePosition =
        Vector2f(event.m_MousePosition.x - event.m_Delta.x, event.m_MousePosition.y - event.m_Delta.y);
    state.stack.clear();
    state.matrix.SetIdentity();
    state.inverseMatrix.SetIdentity();
    GUIClipEntry root;
    // The root spans -10000 to 30000, and its scroll offset cancels that origin: with no absolute
    // GUI scroll, Clip turns 37 into 37 - 10000 + 10000 = 37.
    root.rect = Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f);
    root.scrollOffset = Vector2f(state.absoluteGUIScroll.x + 10000.0f, state.absoluteGUIScroll.y + 10000.0f);
    root.renderOffset = Vector2f(0.0f, 0.0f);
    state.stack.push_back(root);
    Apply(event, type);
}

void End(int type)
{
    // The pass's held-back quads are drawn in its viewport, projection and target.
    GUIQuadBatch::Flush();
    GUIClipState& state = State();
    const size_t size = state.stack.size();
    // A lone root is the balanced case. Ignored and used events close silently at any depth, even
    // with an empty stack, hence the size test before pop_back.
    if (size == 1 || type == kEventIgnore || type == kEventUsed)
    {
        if (size != 0)
            state.stack.pop_back();
    }
    else if (size >= 2)
    {
        EndMessage("pushing", type);
        state.stack.pop_back();
    }
    else
        EndMessage("popping", type);
}

// Drops all entries without a balance message, since an exception can skip any number of Pop
// calls.
void EndThroughException()
{
    GUIQuadBatch::Flush();
    State().stack.clear();
}

void Push(InputEvent& event, int type, const Rectf& r, Vector2f scroll, Vector2f renderOffset, bool resetOffset)
{
    GUIClipState& state = State();
    if (state.stack.empty())
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClipEntry parent = state.stack.back();
    float ax = r.x + parent.rect.x + parent.scrollOffset.x;
    float ay = r.y + parent.rect.y + parent.scrollOffset.y;
    const float ar = ax + r.width;
    const float ab = ay + r.height;
    // The contents move with the cut, so they stay where they were.
    if (ax < parent.rect.x)
    {
        // With the parent at x 100 and r at -30 with width 100, ax is 70 and ar 170: scroll.x
        // drops by 30, ax becomes 100 and the width 70.
        scroll.x += ax - parent.rect.x;
        ax = parent.rect.x;
    }
    if (ay < parent.rect.y)
    {
        scroll.y += ay - parent.rect.y;
        ay = parent.rect.y;
    }
    const float right = std::min(ar, parent.rect.x + parent.rect.width);
    const float bottom = std::min(ab, parent.rect.y + parent.rect.height);
    GUIClipEntry entry;
    // The max keeps sizes from going negative: a child from 400 to 450 in a parent ending at 200
    // gets max(200, 400) - 400 = 0.
    entry.rect = Rectf(ax, ay, std::max(right, ax) - ax, std::max(bottom, ay) - ay);
    entry.scrollOffset = scroll;
    // ax + scroll.x is the contents' origin, the same before and after the cut.
    entry.renderOffset = resetOffset ? Vector2f(ax + scroll.x + renderOffset.x, ay + scroll.y + renderOffset.y)
                                     : parent.renderOffset;
    state.stack.push_back(entry);
    Apply(event, type);
}

void Pop(InputEvent& event, int type)
{
    GUIClipState& state = State();
    // The root is left for End to remove, so depth one is refused like an empty stack.
    if (state.stack.size() <= 1)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    state.stack.pop_back();
    Apply(event, type);
}

void Reapply(InputEvent& event, int type)
{
    if (!State().stack.empty())
        Apply(event, type);
}

void SetMatrix(InputEvent& event, int type, const Matrix4x4f& matrix)
{
    // Inverted into a local first, so a refused matrix leaves both stored matrices as they were;
    // the two must change together.
    Matrix4x4f inverse;
    if (!InvertMatrix4x4General(matrix, &inverse))
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you "
                    "scale by 0 on Z-axis?");
        return;
    }
    GUIClipState& state = State();
    state.matrix = matrix;
    state.inverseMatrix = inverse;
    Reapply(event, type);
}

const Matrix4x4f& GetMatrixRef()
{
    return State().matrix;
}

Vector2f Clip(Vector2f p)
{
    GUIClipState& state = State();
    if (state.stack.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClipEntry& top = state.stack.back();
    // Undoes the matrix first, because the clip's origin and scroll offset are GUI-space values.
    const Vector2f v = TransformPoint(state.inverseMatrix, p);
    return Vector2f(v.x - top.scrollOffset.x - top.rect.x, v.y - top.scrollOffset.y - top.rect.y);
}

Vector2f Unclip(Vector2f p)
{
    GUIClipState& state = State();
    if (state.stack.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClipEntry& top = state.stack.back();
    const Vector2f v = TransformPoint(state.matrix, p);
    return Vector2f(v.x + top.scrollOffset.x + top.rect.x, v.y + top.scrollOffset.y + top.rect.y);
}

Rectf Clip(const Rectf& r)
{
    GUIClipState& state = State();
    if (state.stack.empty())
        return Rectf();
    const GUIClipEntry& top = state.stack.back();
    return Rectf(r.x - top.scrollOffset.x - top.rect.x, r.y - top.scrollOffset.y - top.rect.y, r.width, r.height);
}

Rectf Unclip(const Rectf& r)
{
    GUIClipState& state = State();
    if (state.stack.empty())
        return Rectf();
    const GUIClipEntry& top = state.stack.back();
    return Rectf(r.x + top.scrollOffset.x + top.rect.x, r.y + top.scrollOffset.y + top.rect.y, r.width, r.height);
}

Rectf GetTopmostRect()
{
    GUIClipState& state = State();
    return state.stack.empty() ? Rectf() : state.stack.back().rect;
}

Rectf GetVisibleRect()
{
    return State().visibleRect;
}

bool GetEnabled()
{
    return State().enabled;
}

void SetEnabled(bool enabled)
{
    State().enabled = enabled;
}

Vector2f GetAbsoluteMousePosition()
{
    return State().absoluteMousePosition;
}

// Only stores the position: call Reapply to bring the event and the enabled flag in line with it.
void SetAbsoluteMousePosition(Vector2f position)
{
    State().absoluteMousePosition = position;
}

// Begin reads this when it builds the root, so a change takes effect with the next pass.
void SetAbsoluteGUIScroll(Vector2f scroll)
{
    State().absoluteGUIScroll = scroll;
}

Matrix4x4f CalculateClipTextureMatrix(const Rectf& c)
{
    Matrix4x4f m;
    m.SetIdentity();
    // An empty clip would divide by zero: send every point to the transparent ring instead,
    // so nothing inside it shows.
    if (!(c.width > 0.0f) || !(c.height > 0.0f) || !std::isfinite(c.width) || !std::isfinite(c.height))
    {
        m[0] = 0.0f;
        m[5] = 0.0f;
        m[10] = 0.0f;
        m[12] = 0.0f;
        m[13] = 0.0f;
        m[14] = 1.0f;
        m[15] = 1.0f;
        return m;
    }
    // The clip maps onto 14 of the texture's 16 texels, starting one texel in (1/16 = 0.0625). For
    // x 10 and width 100, 10 gives 0.0875 - 0.025 = 0.0625 and 110 gives 0.9625 - 0.025 = 0.9375.
    m[0] = 0.875f / c.width;
    m[5] = 0.875f / c.height;
    m[10] = 0.0f;
    m[12] = 0.0625f - c.x * 0.875f / c.width;
    m[13] = 0.0625f - c.y * 0.875f / c.height;
    m[14] = 1.0f;
    m[15] = 1.0f;
    return m;
}

void SetGUIClipRect(const Rectf& rect)
{
    State().currentClipRect = rect;
    if (!IsGfxDevice())
        return;
    int index = 0;
    if (FindBuiltinMatrixParam("_GUIClipTextureMatrix", index))
        GetGfxDevice().GetBuiltinParams().GetMatrix(index) = CalculateClipTextureMatrix(rect);
}

Rectf GetGUIClipRect()
{
    return State().currentClipRect;
}

void SetClipProjection(float x0, float x1, float y1, float y0, const Matrix4x4f& matrix)
{
    // An empty clip would make a singular projection: squeeze everything onto nothing instead.
    Matrix4x4f projection;
    if (x1 == x0 || y1 == y0)
    {
        // Every vertex becomes (0, 0, 0, 1): triangles lose their area, while w = 1 keeps the
        // perspective divide defined.
        projection.SetScale(Vector3f(0.0f, 0.0f, 0.0f));
        projection[15] = 1.0f;
    }
    else
    {
        projection.SetOrtho(x0, x1, y1, y0, -1.0f, 100.0f);
        // Folding the matrix into the projection leaves the view as identity, so eye-space
        // positions still match the rect given to SetGUIClipRect.
        projection *= matrix;
    }
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(projection);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity);
}

void Apply(InputEvent& event, int type)
{
    ApplyToEvent(event, type);
    GUIClipState& state = State();
    if (state.stack.empty())
        return;
    const GUIClipEntry entry = state.stack.back();
    // The local origin lies at rect plus scroll offset, so a scroll of -30 shows the contents from
    // 30 on.
    state.visibleRect = Rectf(-entry.scrollOffset.x, -entry.scrollOffset.y, entry.rect.width, entry.rect.height);
    if (type != kEventRepaint || !IsGfxDevice())
        return;

    ScreenManager& screen = GetScreenManager();
    const float screenWidth = static_cast<float>(screen.GetWidth());
    const float screenHeight = static_cast<float>(screen.GetHeight());
    if (screenWidth <= 0.0f || screenHeight <= 0.0f)
        return;
    const float w = std::max(entry.rect.width, 0.0f);
    const float h = std::max(entry.rect.height, 0.0f);
    const float ox = RoundToPixel(entry.rect.x - entry.renderOffset.x);
    const float oy = RoundToPixel(entry.rect.y - entry.renderOffset.y);
    // The viewport covers the whole screen but the projection spans only the clip, so vertices are
    // scaled down to keep one unit one pixel. A clip 200 wide on a screen 800 wide has sx = 0.25,
    // and 0.25 * (800 / 200) = 1.
    const float sx = static_cast<float>(static_cast<int>(w + 0.5f)) / screenWidth;
    const float sy = static_cast<float>(static_cast<int>(h + 0.5f)) / screenHeight;
    const Vector2f p = TransformPoint(state.matrix, Vector2f(ox, oy));
    Matrix4x4f t;
    t.SetScale(Vector3f(sx, sy, 1.0f));
    t[12] = p.x * sx;
    t[13] = p.y * sy;

    // The screen's whole viewport, turned for the device as the cameras' is.
    SetDeviceViewport(Rectf(0.0f, 0.0f, screenWidth, screenHeight));
    SetGUIClipRect(state.visibleRect);
    const Vector2f q = TransformPoint(state.matrix, Vector2f(-entry.scrollOffset.x, -entry.scrollOffset.y));
    // With the identity matrix, a local x lands at pixel x + rect.x + scrollOffset.x -
    // renderOffset.x, for example 30 + 100 - 30 - 0 = 100.
    const float x0 = q.x * sx;
    const float y0 = q.y * sy;
    const float x1 = x0 + std::floor(entry.rect.width + 0.5f);
    const float y1 = y0 + std::floor(entry.rect.height + 0.5f);
    Matrix4x4f combined = t;
    combined *= state.matrix;
    SetClipProjection(x0, x1, y1, y0, combined);
}
} // namespace GUIClip

namespace GUI
{
void InitializeGUIClipTexture()
{
    GUIClipState& state = State();
    // Looked up by ID, so a texture destroyed elsewhere no longer resolves and is made again.
    if (PPtr<Texture2D>::FromInstanceID(state.clipTextureID))
        return;
    Texture2D* texture =
        static_cast<Texture2D*>(CreateObjectFromClassId(kClassIDTexture2D, 0, nullptr, kCreateObjectDefault));
    if (!texture)
        return;
    texture->Reset();
    texture->SetHideFlags(13);
    // This size and the one-texel border fix the constants 0.0625 and 0.875 in
    // CalculateClipTextureMatrix; change them together.
    const int kSize = 16;
    if (!texture->AllocateImage(kSize, kSize, kTexFormatAlpha8, false, 1))
    {
        DestroyEngineObject(texture);
        return;
    }
    uint8_t* texels = texture->GetRawImageData();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            texels[y * kSize + x] = (x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1) ? 0 : 255;
    // Interpolation would blend the ring into the opaque texels and blur the cut.
    texture->SetFilterMode(kTexFilterNearest);
    texture->SetWrapMode(1); // clamp: points beyond the ring stay transparent
    texture->Apply(false, false);
    state.clipTextureID = texture->GetInstanceID();
    const ShaderPropertyName clipName("_GUIClipTexture");
    SetGlobalTextureProperty(texture, clipName);
    // Coordinates come from the drawn positions through the clip matrix, so the clip shaders cut
    // whatever they draw at the clip's edges without the vertices carrying a second UV set.
    if (ShaderLang::TexEnv* texEnv = GetGlobalProperties()->GetTexEnv(clipName))
    {
        texEnv->SetMatrixName(ShaderPropertyName("_GUIClipTextureMatrix").index);
        texEnv->SetTexGen(kTexGenEyeLinear);
    }
}

void CleanupGUIClipTexture()
{
    GUIClipState& state = State();
    if (Texture2D* texture = PPtr<Texture2D>::FromInstanceID(state.clipTextureID))
        DestroyEngineObject(texture);
    state.clipTextureID = 0;
}
} // namespace GUI
