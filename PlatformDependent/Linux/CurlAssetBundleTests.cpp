// Asset bundles of real downloads from the in-process test server: a whole bundle stream gives
// one bundle however often it is asked for; a stream cut mid-way gives none, without waiting.
#include "PlatformDependent/Linux/CurlWWW.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Misc/LoadingTestSupport.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "tests/Deadline.h"
#include "tests/HttpTestServer.h"
#include "tests/LogCapture.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace
{
class CurlAssetBundleTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        std::ifstream in(std::string(ORVIK_TEST_WEBSTREAM_DIR) + "/heroes.orvik3d", std::ios::binary);
        m_Packed.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_GT(m_Packed.size(), 100u);
        m_Server.SetFile("heroes", m_Packed);
    }
    void TearDown() override
    {
        for (WWW* request : m_Held)
            request->Release();
        EXPECT_TRUE(WaitUntil(
            [&]
            {
                PumpWebRequests();
                return GetRunningWebRequestCount() == 0;
            }));
        ReleasePreloadManager();
        DataFolderTest::TearDown();
    }

    // A request held by the test, run to its end.
    WWW* Download(const std::string& path)
    {
        WWW* request = CreateWWW(m_Server.Url(path), nullptr, -1, WWW::HeaderMap());
        request->Retain();
        m_Held.push_back(request);
        EXPECT_TRUE(WaitUntil(
            [&]
            {
                PumpWebRequests();
                return request->IsDone();
            }));
        return request;
    }

    HttpTestServer m_Server;
    std::string m_Packed;
    std::vector<WWW*> m_Held;
};
} // namespace

TEST_F(CurlAssetBundleTest, AWholeDownloadGivesOneBundleACutOneNone)
{
    LogCapture log;
    WWW* whole = Download("/file/heroes");
    AssetBundle* bundle = ExtractAssetBundle(*whole);
    ASSERT_NE(nullptr, bundle);
    EXPECT_EQ(bundle, ExtractAssetBundle(*whole));
    const AssetBundle::Range lore = bundle->GetPathRange("LORE");
    ASSERT_NE(lore.first, lore.second);
    TextAsset* text = ObjectDynamicCast<TextAsset>(static_cast<Object*>(lore.first->second.asset));
    ASSERT_NE(nullptr, text);
    EXPECT_EQ("Told by the fire.", text->GetScriptText());
    bundle->Unload(true);
    EXPECT_TRUE(log.Take().empty());

    // The request reports the failure; extraction neither waits nor logs.
    WWW* cut = Download("/file/heroes?cut=" + std::to_string(m_Packed.size() / 2));
    ASSERT_NE(nullptr, cut->GetError());
    EXPECT_EQ(nullptr, ExtractAssetBundle(*cut));
    EXPECT_TRUE(log.Take().empty());
}
