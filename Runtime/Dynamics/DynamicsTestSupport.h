// The GoogleTest fixture of the physics components' tests over DynamicsEnvironment. Test binaries
// only; main thread.
#pragma once

#include "Runtime/Dynamics/DynamicsSceneTestSupport.h"

#include <gtest/gtest.h>

class DynamicsTest : public testing::Test, protected DynamicsEnvironment
{
protected:
    void SetUp() override { StartDynamics(); }
    void TearDown() override { StopDynamics(); }
};
