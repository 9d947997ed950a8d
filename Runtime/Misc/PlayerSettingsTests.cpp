#include "Runtime/Misc/PlayerSettings.h"

#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Misc/SettingsTestSupport.h"

#include <gtest/gtest.h>

namespace
{
TEST(PlayerSettings, StoredRenderingPathIsClampedAfterLoad)
{
    RegisterEngineClassesForTests();
    PlayerSettings* settings = ObjectDynamicCast<PlayerSettings>(
        CreateObjectFromClassId(kClassIDPlayerSettings, 0, nullptr, kCreateObjectDefault));
    ASSERT_NE(nullptr, settings);
    EXPECT_EQ(1, settings->GetRenderingPath());
    EXPECT_TRUE(settings->GetUsePlayerLog());

    const int cases[][2] = {{5, 2}, {-1, 0}, {0, 0}, {2, 2}};
    for (const auto& c : cases)
    {
        FieldAssigner stored;
        stored.m_Ints["m_RenderingPath"] = c[0];
        settings->Transfer(stored);
        settings->CheckConsistency();
        EXPECT_EQ(c[1], settings->GetRenderingPath()) << "stored " << c[0];
    }
    DestroyEngineObject(settings);
}
} // namespace
