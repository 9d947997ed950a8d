// Camera mathematics and device set-up shared by the camera, culling, the GUI, projectors, the
// skybox and the script API: rounding rectangles to pixels and turning them for the device,
// orthographic pixel matrices, saving and restoring the device matrices, frustum planes, and
// projecting and unprojecting points.
//
// Threads: main thread (the device helpers); the pure functions from any thread.
#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Rect.h"

struct RectInt
{
    int x, y, width, height;
};

struct DeviceMatricesState
{
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

// x and y rounded half up (towards minus infinity below 0); width and height the whole part of
// value + 0.5 taken as unsigned.
RectInt RectfToRectInt(const Rectf& rect);
// Turns a screen rectangle for the device when no render texture is active: mirrored in y on a
// flipped framebuffer, and with axes swapped in the landscape orientations (3 and 4).
void FlipRectForDevice(RectInt& rect);
// The same with the framebuffer height, flip and orientation given (what FlipRectForDevice reads
// from the device and the screen).
void FlipRectForDevice(RectInt& rect, bool renderTextureActive, bool framebufferFlipped, int framebufferHeight,
                       int orientation);
// The screen manager's orientation and framebuffer height: the surface stays upright while the
// device turns what it draws, so in the landscapes the framebuffer height is the screen width.
void GetScreenInfo(int& framebufferHeight, int& orientation);

void SetDeviceViewport(const Rectf& rect);
void LoadPixelMatrix(const Rectf& rect, bool setIdentityView);
void LoadFullScreenOrthoMatrix(float nearPlane, float farPlane);
void SaveDeviceMatrices(DeviceMatricesState& state);
void RestoreDeviceMatrices(const DeviceMatricesState& state);

// Left, right, bottom, top, near, far; each normalised. Index 5 (far) is the one culling moves.
enum
{
    kFrustumPlaneFar = 5
};
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane planes[6]);

// World point to screen (x, y in viewport pixels, z the distance in front of the camera). False,
// with (0, 0, 0), when the point cannot be projected.
bool CameraProject(const Vector3f& p, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                   const RectInt& viewport, Vector3f& out);
// Screen point (z: distance in front of the camera) to world. False, with (0, 0, 0), when it
// cannot be unprojected.
bool CameraUnProject(const Vector3f& p, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                     const RectInt& viewport, Vector3f& out);
