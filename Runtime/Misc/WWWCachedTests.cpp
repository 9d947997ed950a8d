// The cached request without caching: done at once with its error, data refused with the
// bundle-only line, and freed by its last release.
#include "Runtime/Misc/WWWCached.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

TEST(WWWCachedTest, IsDoneAtOnceWithTheUnsupportedErrorAndRefusesItsData)
{
    LogCapture log;
    WWWCached* request = new WWWCached("http://host/bundle.orvik3d", 3);
    request->Retain();
    request->Retain();
    EXPECT_TRUE(request->IsDone());
    EXPECT_STREQ(request->GetError(), "Caching is not supported on this platform.");
    EXPECT_EQ(request->GetUrl(), "http://host/bundle.orvik3d");
    EXPECT_EQ(request->GetType(), WWW::kCachedRequest);
    EXPECT_EQ(request->GetProgress(), 0.0f);
    EXPECT_EQ(request->GetWebStream(), nullptr);
    EXPECT_TRUE(request->WaitForWebStream());
    EXPECT_EQ(log.Take(), std::vector<std::string>());

    EXPECT_EQ(request->GetData(), nullptr);
    EXPECT_EQ(request->GetSize(), 0u);
    EXPECT_FALSE(request->HasDownloaded());
    const std::string refused = "WWWCached data can only be accessed using the assetBundle property!";
    EXPECT_EQ(log.Take(), (std::vector<std::string>{refused, refused,
                                                    "You are trying to load data from a www stream which had the "
                                                    "following error when downloading.\nCaching is not supported "
                                                    "on this platform."}));
    request->Cancel();
    EXPECT_TRUE(request->IsDone());
    request->Release();
    request->Release(); // frees it: the leak check of the sanitizer build sees the rest
}
