// Tests of the float rectangle. Single-threaded.
#include "Runtime/Math/Rect.h"

#include <gtest/gtest.h>

// Pins the default rectangle and Clamp's results with exact float comparison, which holds because
// the inputs are small whole numbers whose sums and differences float represents without rounding.
TEST(Rect, DefaultIsTheZeroRectangle)
{
    Rectf r;
    EXPECT_EQ(0.0f, r.x);
    EXPECT_EQ(0.0f, r.y);
    EXPECT_EQ(0.0f, r.width);
    EXPECT_EQ(0.0f, r.height);
}

TEST(Rect, ClampCutsToTheOtherRectangle)
{
    struct Case
    {
        Rectf rect, other, expected;
    } cases[] = {
        {Rectf(0, 0, 10, 10), Rectf(2, 3, 4, 5), Rectf(2, 3, 4, 5)},
        {Rectf(-5, -5, 10, 10), Rectf(0, 0, 20, 20), Rectf(0, 0, 5, 5)},
        {Rectf(1, 1, 2, 2), Rectf(0, 0, 10, 10), Rectf(1, 1, 2, 2)},
        {Rectf(0, 0, 2, 2), Rectf(5, 0, 3, 3), Rectf(5, 0, 0, 2)}, // apart in x: width 0
        {Rectf(0, 0, 2, 2), Rectf(0, 8, 3, 3), Rectf(0, 8, 2, 0)}, // apart in y: height 0
    };
    // In the second row the right edges are 5 and 20, so x becomes 0 and the width 5 - 0 = 5.
    for (const Case& c : cases)
    {
        // Clamp changes the object it is called on, so the const case is copied first.
        Rectf r = c.rect;
        r.Clamp(c.other);
        EXPECT_EQ(c.expected.x, r.x);
        EXPECT_EQ(c.expected.y, r.y);
        EXPECT_EQ(c.expected.width, r.width);
        EXPECT_EQ(c.expected.height, r.height);
    }
}
