// MatrixStack and the device's three push/pop stacks. Main thread.
#include "Runtime/Graphics/MatrixStack.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/LogAssert.h"

// Implements the bounded matrix stack and keeps three instances of it, for view, world and
// projection, in step with the device. PushMatrix saves the device's current matrices, and
// PopMatrix uncovers the saved ones and sets them back.
void MatrixStack::Reset()
{
    m_Depth = 1;
    m_Matrices[0].SetIdentity();
}

void MatrixStack::Push(const Matrix4x4f& m)
{
    if (m_Depth >= kMaxDepth)
    {
        ErrorString("Matrix stack full depth reached");
        return;
    }
    // At depth 1, m goes into slot 0 and slot 1 becomes the top without being written, so
    // GetMatrix gives a saved matrix only after the matching Pop.
    m_Matrices[m_Depth - 1] = m;
    ++m_Depth;
}

void MatrixStack::Pop()
{
    if (m_Depth <= 1)
    {
        ErrorString("Matrix stack empty");
        return;
    }
    --m_Depth;
}

namespace GL
{
namespace
{
MatrixStack s_ViewStack;
MatrixStack s_WorldStack;
MatrixStack s_ProjectionStack;
} // namespace

MatrixStack& GetViewMatrixStack()
{
    return s_ViewStack;
}

MatrixStack& GetWorldMatrixStack()
{
    return s_WorldStack;
}

MatrixStack& GetProjectionMatrixStack()
{
    return s_ProjectionStack;
}

void ResetMatrixStacks()
{
    s_ViewStack.Reset();
    s_WorldStack.Reset();
    s_ProjectionStack.Reset();
}

void PushMatrix()
{
    GfxDevice& device = GetGfxDevice();
    s_ViewStack.Push(device.GetViewMatrix());
    s_WorldStack.Push(device.GetWorldMatrix());
    s_ProjectionStack.Push(device.GetProjectionMatrix());
}

void PopMatrix()
{
    // A refused pop leaves slot 0 on top, and that matrix is still sent to the device below.
    s_ViewStack.Pop();
    s_WorldStack.Pop();
    s_ProjectionStack.Pop();
    GfxDevice& device = GetGfxDevice();
    // The view set resets the world, so the world goes second.
    device.SetViewMatrix(s_ViewStack.GetMatrix());
    device.SetWorldMatrix(s_WorldStack.GetMatrix());
    device.SetProjectionMatrix(s_ProjectionStack.GetMatrix());
}
} // namespace GL
