// Test support for code that reads input: a fixture base with an input manager in its slot, as
// the player has one, and the portrait touch screen the touch tests map against.
// Test binaries only; main thread.
#pragma once

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/ScreenManagerIPhone.h"

#include <gtest/gtest.h>

class InputManagerSlotTest : public testing::Test
{
protected:
    // Derived fixtures stop when this fails (HasFatalFailure).
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        m_Input = ObjectDynamicCast<InputManager>(
            CreateObjectFromClassId(kClassIDInputManager, 0, nullptr, kCreateObjectDefault));
        ASSERT_TRUE(m_Input);
        GetManagerContext().SetManager(ManagerContext::kInputManager, m_Input);
    }
    void TearDown() override
    {
        GetManagerContext().SetManager(ManagerContext::kInputManager, nullptr);
        DestroyEngineObject(m_Input);
    }

    // A 320 x 480 surface held upright.
    static void UsePortraitTouchScreen()
    {
        ScreenManagerIPhone& screen = static_cast<ScreenManagerIPhone&>(GetScreenManager());
        screen.SetScreenSizeFromSurface(320, 480);
        screen.SetScreenOrientation(kPortrait);
    }

    InputManager* m_Input = nullptr;
};
