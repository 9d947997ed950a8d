// Shaders in the data build: each text must parse and every Fallback, UsePass and Dependency must
// name a shader of the build without a cycle; a failure keeps the last good Data folder.
#include "tests/tools/databuild/DataBuildTestSupport.h"

#include <gtest/gtest.h>

namespace
{
void WriteShaderContent(const ScratchFolder& folder)
{
    folder.Write("content/build.json",
                 R"({"settings": ["settings.json"],
                     "levels": [{"scene": ["scenes/L0.json"], "sharedAssets": ["assets/A0.json"]}]})");
    folder.Write("content/settings.json", R"({"objects": [{"class": "TimeManager"}]})");
    folder.Write("content/scenes/L0.json", R"({"objects": [{"class": "GameObject", "name": "A"}]})");
    folder.Write("content/assets/A0.json", R"({"objects": [
        {"class": "Shader", "name": "Base", "file": "shaders/Base.shader"},
        {"class": "Shader", "name": "User", "file": "shaders/User.shader"}]})");
    folder.Write("content/shaders/Base.shader", "Shader \"Test/Base\" { SubShader { Pass { Name \"P\" } } }\n");
    folder.Write("content/shaders/User.shader",
                 "Shader \"Test/User\" { SubShader { UsePass \"Test/Base/P\" } Fallback \"Test/Base\" }\n");
}

struct ShaderFaultCase
{
    const char* m_Text; // replaces User.shader
    const char* m_Message;
};
} // namespace

TEST(DataBuildShaders, ParseErrorsAndUnknownOrCyclicNamesFailTheBuild)
{
    const ShaderFaultCase cases[] = {
        {"Shader \"Test/User\" {\n  SubShader { Pass { } }\n  Stray\n}\n",
         "<content>/shaders/User.shader:3: error: Parse error: syntax error"},
        {"Shader \"Test/User\" { SubShader { Pass { } } Fallback \"Test/Nobody\" }\n",
         "<content>/assets/A0.json: objects[1] \"User\" (Shader): shader \"Test/Nobody\" is named but no shader of "
         "the build declares it"},
        {"Shader \"Test/User\" { SubShader { Pass { } } Dependency \"Helper\" = \"Test/Nobody\" }\n",
         "<content>/assets/A0.json: objects[1] \"User\" (Shader): shader \"Test/Nobody\""},
    };
    for (const ShaderFaultCase& test : cases)
    {
        SCOPED_TRACE(test.m_Message);
        ScratchFolder folder;
        WriteShaderContent(folder);
        std::string error;
        DataBuild good;
        ASSERT_TRUE(good.Build(folder.Path("content"), error) && good.Write(folder.Path("Data"), error)) << error;
        const std::map<std::string, std::vector<uint8_t>> before = Snapshot(folder.Path("Data"));
        folder.Write("content/shaders/User.shader", test.m_Text);
        DataBuild bad;
        EXPECT_FALSE(bad.Build(folder.Path("content"), error));
        std::string expected = test.m_Message;
        expected.replace(0, std::string("<content>").size(), folder.Path("content"));
        EXPECT_EQ(expected, error.substr(0, expected.size()));
        EXPECT_EQ(before, Snapshot(folder.Path("Data")));
    }

    ScratchFolder folder;
    WriteShaderContent(folder);
    folder.Write("content/shaders/Base.shader",
                 "Shader \"Test/Base\" { SubShader { Pass { Name \"P\" } } Fallback \"Test/User\" }\n");
    std::string error;
    DataBuild cyclic;
    EXPECT_FALSE(cyclic.Build(folder.Path("content"), error));
    EXPECT_NE(std::string::npos, error.find("refers back to itself")) << error;
}
