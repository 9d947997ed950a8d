#include "Runtime/Utilities/LogAssert.h"
#include <gtest/gtest.h>

TEST(LogAssert, StripSourcePathKeepsPlainNames)
{
    EXPECT_EQ("F", StripSourcePath("F"));
}
