// MatrixStack: fifteen pushes fit, the sixteenth and a pop at depth 1 are refused with their lines.
#include "Runtime/Graphics/MatrixStack.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

TEST(MatrixStackTest, OverflowAndUnderflowLogAndChangeNothing)
{
    LogCapture log;
    MatrixStack stack;
    Matrix4x4f m;
    for (int i = 0; i < 15; ++i)
    {
        m.SetTranslate(Vector3f(static_cast<float>(i), 0.0f, 0.0f));
        stack.Push(m);
    }
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(16, stack.GetDepth());
    stack.Push(m);
    EXPECT_EQ(std::vector<std::string>{"Matrix stack full depth reached"}, log.Take());
    EXPECT_EQ(16, stack.GetDepth());

    // Each pop uncovers the matrix its push stored.
    stack.Pop();
    EXPECT_EQ(14.0f, stack.GetMatrix().Get(0, 3));
    for (int i = 0; i < 14; ++i)
        stack.Pop();
    EXPECT_EQ(1, stack.GetDepth());
    EXPECT_EQ(0.0f, stack.GetMatrix().Get(0, 3));
    stack.Pop();
    EXPECT_EQ(std::vector<std::string>{"Matrix stack empty"}, log.Take());
    EXPECT_EQ(1, stack.GetDepth());
}
