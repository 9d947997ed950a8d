// Camera mathematics and device set-up. Main thread for the device helpers.
#include "Runtime/Camera/CameraUtil.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/ScreenManager.h"

#include <cmath>

// Turns camera rectangles into device viewports, loads and saves the device matrices, and maps
// points between world and screen. A viewport is rounded to whole pixels, flipped for the current
// render target and orientation, then handed to the device. Rounding adds 0.5 and goes down, so
// ties go up; sizes pass through unsigned and must not be negative. The projection functions touch
// no device state and work on the matrices the caller gives.
RectInt RectfToRectInt(const Rectf& rect)
{
    RectInt out;
    out.x = static_cast<int>(std::floor(rect.x + 0.5f));
    out.y = static_cast<int>(std::floor(rect.y + 0.5f));
    out.width = static_cast<int>(static_cast<unsigned>(rect.width + 0.5f));
    out.height = static_cast<int>(static_cast<unsigned>(rect.height + 0.5f));
    return out;
}

void GetScreenInfo(int& framebufferHeight, int& orientation)
{
    const ScreenManager& screen = GetScreenManager();
    orientation = screen.GetScreenOrientation();
    // In orientations 3 and 4 the framebuffer lies sideways to the screen, so the screen's width
    // is its height: a 480 x 320 screen gives 480.
    framebufferHeight = (orientation == 3 || orientation == 4) ? screen.GetWidth() : screen.GetHeight();
}

void FlipRectForDevice(RectInt& rect, bool renderTextureActive, bool framebufferFlipped, int framebufferHeight,
                       int orientation)
{
    // Only the screen's framebuffer is mirrored or turned, so a rectangle for a render texture
    // stays as it is.
    if (renderTextureActive)
        return;
    if (framebufferFlipped)
    {
        // A negative height reaches down from y. With height 480, y = 10 and height -20 cover -10
        // to 10, which mirrors to 470 to 490, so y alone gives the new lower edge.
        if (rect.height > 0)
            rect.y = framebufferHeight - rect.y - rect.height;
        else
        {
            rect.y = framebufferHeight - rect.y;
            rect.height = -rect.height;
        }
    }
    // The swap must follow the mirroring. Swapping {0, 0, 100, 50} first would mirror the other
    // axis and give {0, 380, 50, 100} instead of {430, 0, 50, 100}.
    if (orientation == 3 || orientation == 4)
    {
        RectInt swapped = {rect.y, rect.x, rect.height, rect.width};
        rect = swapped;
    }
}

void FlipRectForDevice(RectInt& rect)
{
    int framebufferHeight, orientation;
    GetScreenInfo(framebufferHeight, orientation);
    // The active render texture is read at this moment, so the render target must be set before
    // the rectangle is flipped.
    FlipRectForDevice(rect, RenderTexture::GetActive() != nullptr, GetGfxDevice().IsFramebufferFlippedY(),
                      framebufferHeight, orientation);
}

void SetDeviceViewport(const Rectf& rect)
{
    RectInt r = RectfToRectInt(rect);
    FlipRectForDevice(r);
    GetGfxDevice().SetViewport(r.x, r.y, r.width, r.height);
}

void LoadPixelMatrix(const Rectf& rect, bool setIdentityView)
{
    Matrix4x4f projection;
    // One unit is one pixel. With near at -1 and far at 100, geometry drawn at z = 0 is inside the
    // range.
    projection.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(projection);
    if (setIdentityView)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetViewMatrix(identity);
    }
}

void LoadFullScreenOrthoMatrix(float nearPlane, float farPlane)
{
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, nearPlane, farPlane);
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(projection);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity);
}

// Pairs with RestoreDeviceMatrices around code that loads its own matrices. The caller holds the
// state, so pairs can nest; the viewport is not part of it.
void SaveDeviceMatrices(DeviceMatricesState& state)
{
    GfxDevice& device = GetGfxDevice();
    state.m_World = device.GetWorldMatrix();
    state.m_View = device.GetViewMatrix();
    state.m_Projection = device.GetProjectionMatrix();
}

void RestoreDeviceMatrices(const DeviceMatricesState& state)
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(state.m_View);
    device.SetWorldMatrix(state.m_World);
    device.SetProjectionMatrix(state.m_Projection);
}

void ExtractProjectionPlanes(const Matrix4x4f& m, Plane planes[6])
{
    for (int i = 0; i < 6; ++i)
    {
        // Clip space keeps -w <= x, y, z <= w, so each plane is the w row plus or minus one other
        // row, with its normal pointing inwards. The planes are in the space that m takes points
        // from.
        const int row = i / 2;
        const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        const float a = m.Get(3, 0) + sign * m.Get(row, 0);
        const float b = m.Get(3, 1) + sign * m.Get(row, 1);
        const float c = m.Get(3, 2) + sign * m.Get(row, 2);
        const float d = m.Get(3, 3) + sign * m.Get(row, 3);
        // Scaling to a unit normal makes n . p + d a real distance.
        const float invLength = 1.0f / std::sqrt(a * a + b * b + c * c);
        planes[i] = Plane(Vector3f(a * invLength, b * invLength, c * invLength), d * invLength);
    }
}

namespace
{
Vector3f ColumnPosition(const Matrix4x4f& m)
{
    return Vector3f(m.Get(0, 3), m.Get(1, 3), m.Get(2, 3));
}
Vector3f ColumnForward(const Matrix4x4f& m)
{
    // This is the z axis of the camera matrix. The camera looks down -z, so the vector points
    // behind it, which is why the callers negate their dot products.
    return Vector3f(m.Get(0, 2), m.Get(1, 2), m.Get(2, 2));
}
} // namespace

bool CameraProject(const Vector3f& p, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                   const RectInt& viewport, Vector3f& out)
{
    Vector3f clip;
    if (!worldToClip.PerspectiveMultiplyPoint3(p, &clip))
    {
        out = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    out.x = viewport.x + (clip.x + 1.0f) * viewport.width * 0.5f;
    out.y = viewport.y + (clip.y + 1.0f) * viewport.height * 0.5f;
    // Depth is the distance along the view direction in world units, negative behind the camera.
    out.z = -Dot(ColumnForward(cameraToWorld), p - ColumnPosition(cameraToWorld));
    return true;
}

bool CameraUnProject(const Vector3f& p, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                     const RectInt& viewport, Vector3f& out)
{
    // The depth 0.95 only picks some point on the ray through the pixel; the steps below move it
    // to the wanted distance p.z.
    const Vector3f device((p.x - viewport.x) * 2.0f / viewport.width - 1.0f,
                          (p.y - viewport.y) * 2.0f / viewport.height - 1.0f, 0.95f);
    Vector3f q;
    if (!clipToWorld.PerspectiveMultiplyPoint3(device, &q))
    {
        out = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    const Vector3f position = ColumnPosition(cameraToWorld);
    const Vector3f forward = ColumnForward(cameraToWorld);
    const float o = -Dot(forward, q - position);
    // A point level with the camera gives no usable divisor.
    if (std::fabs(o) < 0.000001f)
    {
        out = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    // An orthographic inverse keeps the bottom row 0, 0, 0, 1.
    const bool perspective = clipToWorld.Get(3, 0) != 0.0f || clipToWorld.Get(3, 1) != 0.0f ||
                             clipToWorld.Get(3, 2) != 0.0f || clipToWorld.Get(3, 3) != 1.0f;
    // Perspective rays meet at the camera, so the offset is scaled: from 20 units away to 5 is a
    // quarter. Orthographic rays are parallel, so the point slides 15 units back along the axis
    // instead.
    if (perspective)
        out = position + (q - position) * (p.z / o);
    else
        out = q + forward * (o - p.z);
    return true;
}
