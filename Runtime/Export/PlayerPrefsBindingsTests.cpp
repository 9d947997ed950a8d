// Tests of the preference bindings through the script API: values of each kind read back through
// their text, defaults, deletion, and a store that refuses a write.
#include "Runtime/Export/BindingsTestSupport.h"
#include "Runtime/Misc/PlayerPrefsTestSupport.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "tests/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace
{
TEST(PlayerPrefsBindings, ValuesReadBackThroughTheirTextAndDeletesRemoveThem)
{
    ASSERT_NE(GetBindingFixtureClass(), nullptr);
    ScopedPlayerPrefsStore store;
    EXPECT_EQ("7 True 2.5 2 [] 9 True True", CallFixture("PreferencesRoundTrip"));
    EXPECT_EQ("False True False", CallFixture("DeleteAndRead"));
}

TEST(PlayerPrefsBindings, ARefusedWriteRaisesPreferencesWriteException)
{
    ASSERT_NE(GetBindingFixtureClass(), nullptr);
    ScopedPlayerPrefsStore store;
    // The store's folder is taken by a plain file: nothing can be written there.
    const std::string folder = ParentPath(store.GetPath());
    ASSERT_TRUE(WriteBytesToFile("x", 1, folder));
    ConsoleCapture console;
    EXPECT_EQ("PreferencesWriteException: Could not store the preference value", CallFixture("SetIntRefused"));
}
} // namespace
