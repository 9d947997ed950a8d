/*
 * These tests check the manager table against real manager objects made by the class factory. Each
 * test puts managers into the process-wide context with SetManager, reads them back through the
 * free functions, and relies on destruction to empty the slots again. Because the table and the
 * console are shared by all tests, a test must destroy the managers it creates and cannot assume
 * the console is still closed.
 */
#include "Runtime/BaseClasses/ManagerContext.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Utilities/LogAssert.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class ManagerContextTest : public testing::Test
{
protected:
    // The tests do not call InitializeClassIds themselves, so the slots' class IDs must be in
    // place once this has run.
    void SetUp() override { RegisterEngineClassesForTests(); }
};
} // namespace

TEST_F(ManagerContextTest, SlotsHoldTheManagerClassesInOrderAndTheFactoryMakesEach)
{
    // Indexed by slot: slot 7, the time manager, expects class ID 5, and slot 17, the first level
    // manager, expects 29. A new slot needs an entry at the same position here.
    const std::vector<int> expected = {129, 13, 78, 11,  94,  116, 30, 5,   71,  98, 55,
                                       141, 52, 47, 147, 149, 155, 29, 104, 127, 157};
    ManagerContext& context = GetManagerContext();
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
    {
        SCOPED_TRACE(slot);
        const int classID = context.GetClassID(slot);
        EXPECT_EQ(expected[slot], classID);
        Object* object = CreateObjectFromClassId(classID, 0, nullptr, kCreateObjectDefault);
        // An assertion and not an expectation, because the lines below would dereference a null
        // pointer.
        ASSERT_NE(nullptr, object);
        GameManager* manager = ObjectDynamicCast<GameManager>(object);
        ASSERT_NE(nullptr, manager);
        EXPECT_TRUE(manager->IsDerivedFrom(slot < ManagerContext::kGlobalManagerCount ? kClassIDGlobalGameManager
                                                                                      : kClassIDLevelGameManager));
        EXPECT_EQ(ClassIdToName(classID), manager->GetName()); // e.g. "TimeManager"

        // On the first pass this fills slot 0 and therefore opens the console as a side effect.
        context.SetManager(slot, manager);
        EXPECT_EQ(manager, GetManagerPtrFromContext(slot));
        EXPECT_EQ(manager, GetGameManagerIfExists(slot));
        DestroyEngineObject(manager);
        EXPECT_EQ(nullptr, GetManagerPtrFromContext(slot));
    }
}

TEST_F(ManagerContextTest, DestroyingAManagerClearsEverySlotThatHoldsIt)
{
    ManagerContext& context = GetManagerContext();
    GameManager* time =
        ObjectDynamicCast<GameManager>(CreateObjectFromClassId(kClassIDTimeManager, 0, nullptr, kCreateObjectDefault));
    GameManager* other =
        ObjectDynamicCast<GameManager>(CreateObjectFromClassId(kClassIDAudioManager, 0, nullptr, kCreateObjectDefault));
    context.SetManager(ManagerContext::kTimeManager, time);
    // The same manager goes into a second slot that is not its own, so clearing only the first
    // match would leave a dangling pointer here.
    context.SetManager(ManagerContext::kDelayedCallManager, time);
    context.SetManager(ManagerContext::kAudioManager, other);

    DestroyEngineObject(time);
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(ManagerContext::kTimeManager));
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(ManagerContext::kDelayedCallManager));
    EXPECT_EQ(other, GetManagerPtrFromContext(ManagerContext::kAudioManager));
    DestroyEngineObject(other);

    // As an unsigned value -1 is far above the slot count, so the single comparison in the getter
    // rejects it as it does 21, one past the last slot.
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(-1));
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(ManagerContext::kManagerCount));
    context.SetManager(ManagerContext::kManagerCount, nullptr); // ignored
}

TEST_F(ManagerContextTest, FillingThePlayerSettingsSlotOpensTheConsole)
{
    // An earlier test may have opened the console by filling slot 0, so the state is reset before
    // it is asserted.
    ResetConsoleForTests();
    ASSERT_FALSE(IsConsoleOpen());
    ManagerContext& context = GetManagerContext();
    GameManager* input =
        ObjectDynamicCast<GameManager>(CreateObjectFromClassId(kClassIDInputManager, 0, nullptr, kCreateObjectDefault));
    context.SetManager(ManagerContext::kInputManager, input);
    EXPECT_FALSE(IsConsoleOpen());
    // Opening needs both slot 0 and a manager that is not null; the input manager above fails the
    // first condition and this call the second.
    context.SetManager(ManagerContext::kPlayerSettings, nullptr);
    EXPECT_FALSE(IsConsoleOpen());

    GameManager* settings = ObjectDynamicCast<GameManager>(
        CreateObjectFromClassId(kClassIDPlayerSettings, 0, nullptr, kCreateObjectDefault));
    context.SetManager(ManagerContext::kPlayerSettings, settings);
    EXPECT_TRUE(IsConsoleOpen());
    // Destroying the managers empties their slots, so later tests find no pointers to them in the
    // shared table.
    DestroyEngineObject(settings);
    DestroyEngineObject(input);
    ResetConsoleForTests();
}
