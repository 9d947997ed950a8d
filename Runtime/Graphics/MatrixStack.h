// MatrixStack: a fixed stack of 16 matrices whose bottom entry is always there. Three global
// stacks hold the device's view, world and projection matrices for the immediate-mode push and
// pop of scripts (GL::PushMatrix, GL::PopMatrix). Overflow and underflow log and change nothing.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Math/Matrix4x4.h"

class MatrixStack
{
public:
    static constexpr int kMaxDepth = 16;

    MatrixStack() { Reset(); }

    // Depth 1 with the identity on top.
    void Reset();
    // Stores m in the current top entry and grows; at full depth logs and changes nothing.
    void Push(const Matrix4x4f& m);
    // Shrinks; at depth 1 logs and changes nothing.
    void Pop();
    // The top entry: after a pop, the matrix its matching push stored.
    const Matrix4x4f& GetMatrix() const { return m_Matrices[m_Depth - 1]; }
    int GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Matrices[kMaxDepth];
    int m_Depth;
};

namespace GL
{
// The three global stacks (view, world, projection).
MatrixStack& GetViewMatrixStack();
MatrixStack& GetWorldMatrixStack();
MatrixStack& GetProjectionMatrixStack();
// Resets all three; with the immediate-mode state.
void ResetMatrixStacks();
// Pushes the device's view, world and projection matrices.
void PushMatrix();
// Pops all three and sets the device's view, world and projection from the tops (also when a
// stack was already at depth 1).
void PopMatrix();
} // namespace GL
