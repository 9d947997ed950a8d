// Shaders in the data build: each text must parse and every Fallback, UsePass and Dependency must
// name a shader of the build without a cycle; a failure keeps the last good Data folder. Shaders
// are written after those they name, the script mapper lists them by declared name, materials
// name their shader by it and keep their saved properties; content may pin path IDs.
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "tests/TestPaths.h"
#include "tests/tools/databuild/DataBuildTestSupport.h"
#include "tools/databuild/DataDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sys/wait.h>

namespace
{
// Writes the smallest content the tests here start from: Base is objects[0] and User is objects[1]
// of A0.json, and User names Base twice, by UsePass and by Fallback. Tests then overwrite single
// files, and the expected messages quote these indexes, so the order of the entries matters.
void WriteShaderContent(const ScratchFolder& folder)
{
    // One level only, so the tests can count on a single scene file, mainData, and a single shared
    // file, sharedassets0.assets.
    folder.Write("content/build.json",
                 R"({"settings": ["settings.json"],
                     "levels": [{"scene": ["scenes/L0.json"], "sharedAssets": ["assets/A0.json"]}]})");
    folder.Write("content/settings.json", R"({"objects": [{"class": "TimeManager"}]})");
    folder.Write("content/scenes/L0.json", R"({"objects": [{"class": "GameObject", "name": "A"}]})");
    folder.Write("content/assets/A0.json", R"({"objects": [
        {"class": "Shader", "name": "Base", "file": "shaders/Base.shader"},
        {"class": "Shader", "name": "User", "file": "shaders/User.shader"}]})");
    // The pass name "P" is part of the contract with User.shader: its UsePass path is the declared
    // shader name followed by the pass name. A test that replaces this text must keep the pass for
    // the UsePass to resolve.
    folder.Write("content/shaders/Base.shader", "Shader \"Test/Base\" { SubShader { Pass { Name \"P\" } } }\n");
    folder.Write("content/shaders/User.shader",
                 "Shader \"Test/User\" { SubShader { UsePass \"Test/Base/P\" } Fallback \"Test/Base\" }\n");
}

struct ShaderFaultCase
{
    const char* m_Text; // replaces User.shader
    // Start of the expected error, not all of it. "<content>" must be its first characters, since
    // the test replaces exactly that many characters at position 0.
    const char* m_Message;
};

// Finds the nth object of a class, counted from 0 in the order of the view's list. The result
// points into the view, so it is valid only while the view lives and its list is unchanged; it is
// null when there are too few objects of the class.
const ReaderView::Object* FindShaderTestObject(const ReaderView& view, int classID, int nth = 0)
{
    for (const ReaderView::Object& object : view.m_Objects)
        if (object.m_ClassID == classID && nth-- == 0)
            return &object;
    return nullptr;
}

// The elements of a JSON array as a set of their texts.
std::multiset<std::string> ElementTexts(const nlohmann::ordered_json& array)
{
    // A multiset rather than a set, so an element that appears twice on one side and once on the
    // other still counts as a difference.
    std::multiset<std::string> dumps;
    for (const nlohmann::ordered_json& element : array)
        dumps.insert(element.dump());
    return dumps;
}

// Builds a reference in the form the views show it. The key order is significant: ordered_json
// keeps insertion order and compares by it, so pathID before fileID would not be equal.
nlohmann::ordered_json ShaderFileReference(int fileID, int pathID)
{
    return {{"fileID", fileID}, {"pathID", pathID}};
}
} // namespace

TEST(DataBuildShaders, ParseErrorsAndUnknownOrCyclicNamesFailTheBuild)
{
    // In the first case Stray stands on the third line of the text, hence ":3:", and the error
    // names the shader file. The other two texts parse, so their error names the asset entry
    // instead. The last message is cut after the shader name, which is enough to show that
    // Dependency is checked as Fallback is.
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
        // A good build has to be written first, otherwise there would be no Data folder to compare
        // with after the failure.
        ASSERT_TRUE(good.Build(folder.Path("content"), error) && good.Write(folder.Path("Data"), error)) << error;
        const std::map<std::string, std::vector<uint8_t>> before = Snapshot(folder.Path("Data"));
        folder.Write("content/shaders/User.shader", test.m_Text);
        DataBuild bad;
        // Only Build is called on the faulty content, so the snapshot comparison below shows that
        // Build by itself leaves the written folder alone.
        EXPECT_FALSE(bad.Build(folder.Path("content"), error));
        std::string expected = test.m_Message;
        expected.replace(0, std::string("<content>").size(), folder.Path("content"));
        // Cutting the error to the expected length makes this a prefix test. An error shorter than
        // that is kept whole and simply compares unequal.
        EXPECT_EQ(expected, error.substr(0, expected.size()));
        EXPECT_EQ(before, Snapshot(folder.Path("Data")));
    }

    ScratchFolder folder;
    WriteShaderContent(folder);
    // Base now falls back to User while User still names Base. Both names are declared, so the
    // error has to come from the cycle and not from an unknown name.
    folder.Write("content/shaders/Base.shader",
                 "Shader \"Test/Base\" { SubShader { Pass { Name \"P\" } } Fallback \"Test/User\" }\n");
    std::string error;
    DataBuild cyclic;
    EXPECT_FALSE(cyclic.Build(folder.Path("content"), error));
    // Only the phrase is looked for, which leaves open which of the two shaders the error is
    // reported on.
    EXPECT_NE(std::string::npos, error.find("refers back to itself")) << error;
}

TEST(DataBuildShaders, TheToolExitsWithOneOnAShaderError)
{
    ScratchFolder folder;
    WriteShaderContent(folder);
    folder.Write("content/shaders/User.shader", "Shader \"Test/User\" {\n  SubShader { Pass { } }\n  Stray\n}\n");
    // The paths are in single quotes so that the shell accepts spaces in them; a quote inside the
    // path would still break the command. Standard error goes to a file in the scratch folder,
    // where the test can read it back.
    const std::string command = std::string(ORVIK_DATABUILD_TOOL) + " build '" + folder.Path("content") + "' '" +
                                folder.Path("Data") + "' > /dev/null 2> '" + folder.Path("err.txt") + "'";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. WEXITSTATUS has a meaning only if the
    // process ended normally, so that is asserted first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status));
    const std::vector<uint8_t> err = ReadFileBytes(folder.Path("err.txt"));
    // The whole of standard error is compared, so the tool may print this one line and nothing
    // else there.
    EXPECT_EQ("orvik-databuild: error: " + folder.Path("content/shaders/User.shader") +
                  ":3: error: Parse error: syntax error\n",
              std::string(err.begin(), err.end()));
    // No good build came before in this folder, so a failed run must not create Data at all.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Data")));
}

// Listed user first, the base it names is written first; the mapper lists both under their
// declared names; the material finds its shader by declared name and keeps its saved values;
// pinned objects take their path IDs and the others fill the free ones around them.
TEST(DataBuildShaders, ShadersFollowWhatTheyNameAndMaterialsAndTheMapperUseDeclaredNames)
{
    ScratchFolder folder;
    WriteShaderContent(folder);
    // The material pins path ID 2 and sits between the two shaders, with User listed before Base,
    // so neither list order nor luck can give the expected IDs. The saved numbers, such as 0.25
    // and 0.5, are exact in binary, which lets the checks below compare without a tolerance.
    folder.Write("content/assets/A0.json", R"({"objects": [
        {"class": "Shader", "name": "User", "file": "shaders/User.shader"},
        {"class": "Material", "name": "Mat", "pathID": 2, "fields": {"m_Name": "Mat", "m_Shader": "Test/User",
         "m_SavedProperties": {
           "m_TexEnvs": [{"first": {"name": "_MainTex"},
                          "second": {"m_Texture": null, "m_Scale": {"x": 2, "y": 1}, "m_Offset": {"x": 0, "y": 0.5}}}],
           "m_Floats": [{"first": {"name": "_Cutoff"}, "second": 0.25}, {"first": {"name": "_Shininess"}, "second": 0.5}],
           "m_Colors": [{"first": {"name": "_Color"}, "second": {"r": 1, "g": 0.5, "b": 0, "a": 1}}]}}},
        {"class": "Shader", "name": "Base", "file": "shaders/Base.shader"}]})");
    std::string error;
    DataBuild build;
    ASSERT_TRUE(build.Build(folder.Path("content"), error) && build.Write(folder.Path("Data"), error)) << error;

    ReaderView assets;
    ASSERT_TRUE(assets.Read(folder.Path("Data/sharedassets0.assets")));
    // The first shader in the file is expected to be Base although the content lists it last; the
    // name checks below confirm which is which.
    const ReaderView::Object* base = FindShaderTestObject(assets, kClassIDShader, 0);
    const ReaderView::Object* user = FindShaderTestObject(assets, kClassIDShader, 1);
    const ReaderView::Object* material = FindShaderTestObject(assets, kClassIDMaterial);
    ASSERT_TRUE(base && user && material);
    EXPECT_EQ("Test/Base", base->m_Fields["m_Name"]);
    EXPECT_EQ("Test/User", user->m_Fields["m_Name"]);
    EXPECT_EQ(2, material->m_PathID);
    // Path ID 1 belongs to the PreloadData and 2 is pinned by the material, so the shaders get the
    // next free ones: 3 for Base, written first, and 4 for User.
    EXPECT_EQ(3, base->m_PathID);
    EXPECT_EQ(4, user->m_PathID);
    // File ID 0 means the same file, so this is User at path ID 4.
    EXPECT_EQ(ShaderFileReference(0, 4), material->m_Fields["m_Shader"]);
    // The preload list holds the other objects of the file in path ID order and leaves out the
    // PreloadData itself.
    const nlohmann::ordered_json preloaded = {ShaderFileReference(0, 2), ShaderFileReference(0, 3), ShaderFileReference(0, 4)};
    EXPECT_EQ(preloaded, FindShaderTestObject(assets, kClassIDPreloadData)->m_Fields["m_Assets"]);

    ReaderView mainData;
    ASSERT_TRUE(mainData.Read(folder.Path("Data/mainData")));
    const ReaderView::Object* mapper = FindShaderTestObject(mainData, kClassIDScriptMapper);
    ASSERT_NE(nullptr, mapper);
    // Seen from mainData the shaders lie in another file, so the file ID is 1 here, while the path
    // IDs 3 and 4 are those checked above.
    const nlohmann::ordered_json listed = {{{"first", ShaderFileReference(1, 3)}, {"second", "Test/Base"}},
                                           {{"first", ShaderFileReference(1, 4)}, {"second", "Test/User"}}};
    EXPECT_EQ(listed, mapper->m_Fields["m_Shaders"]["m_ObjectToName"]);

    // The engine reads the saved record whole; written back its maps may come in another order
    // (property IDs number names in order of first use), so they compare as sets.
    FileReferenceLoader loader;
    // Must come before ReadObject, which needs a way to create the engine object it fills.
    InstallSerializedObjectCreation();
    SerializedFile file;
    ResourceImage* images[kResourceImageCount] = {nullptr, nullptr, nullptr};
    ASSERT_TRUE(file.InitializeRead(folder.Path("Data/sharedassets0.assets"), images, 16384, 2, 0));
    ::Object* loaded = nullptr;
    bool changed = false;
    // Path ID 2 is the pinned material, which is what makes the cast to Material below valid.
    file.ReadObject(2, FileReferenceLoader::ToInstanceID(0, 2), 0, true, changed, loaded);
    // The hook is static, so it is cleared right after the one read and before the assertion; a
    // failing test then does not leave it set for those that run later in the process.
    SerializedFile::SetCreateAndTransferObject(nullptr);
    ASSERT_NE(nullptr, loaded);
    // A reference into the loaded object, so it must not be used once DestroyEngineObject has run.
    SavedMaterialProperties& saved = static_cast<Material*>(loaded)->GetSavedProperties();
    EXPECT_EQ(0.25f, saved.m_Floats[ShaderPropertyName("_Cutoff")]);
    EXPECT_EQ(ColorRGBAf(1, 0.5f, 0, 1), saved.m_Colors[ShaderPropertyName("_Color")]);
    EXPECT_EQ(Vector2f(2, 1), saved.m_TexEnvs[ShaderPropertyName("_MainTex")].m_Scale);
    std::vector<uint8_t> written;
    // The object is written to a buffer while it still exists; from here on the test works on
    // these bytes and the class's type tree alone.
    WriteObjectToBuffer(*loaded, written, kOptionFileReferences);
    DestroyEngineObject(loaded);
    ClassTypeTrees trees;
    const ClassTypeTrees::Entry* entry = trees.Find(kClassIDMaterial, error);
    ASSERT_NE(nullptr, entry) << error;
    // Decoding needs a codec for references. This one passes the two IDs through as they are, and
    // its Encode just refuses, since nothing is encoded here.
    class Raw : public ReferenceCodec
    {
    public:
        bool Encode(const nlohmann::ordered_json&, const std::string&, int32_t&, int32_t&, std::string&) override
        {
            return false;
        }
        nlohmann::ordered_json Decode(int32_t fileID, int32_t pathID) override { return ShaderFileReference(fileID, pathID); }
    } raw;
    nlohmann::ordered_json rewritten;
    ASSERT_TRUE(DecodeObjectFields(entry->m_Tree, written.data(), written.size(), raw, rewritten, error)) << error;
    // Only the three saved maps are compared, each as a whole, so an entry lost, added or changed
    // on the way through the engine object shows up.
    for (const char* map : {"m_TexEnvs", "m_Floats", "m_Colors"})
    {
        SCOPED_TRACE(map);
        EXPECT_EQ(ElementTexts(material->m_Fields["m_SavedProperties"][map]), ElementTexts(rewritten["m_SavedProperties"][map]));
    }
}

// Pins: one taken by another object, one where the loader fixes another object, and a pinned
// shader placed before the shader it names.
TEST(DataBuildShaders, TakenOrMisplacedPathIDsFailTheBuild)
{
    struct PinCase
    {
        const char* m_Assets;
        // Unlike in ShaderFaultCase, "<content>" may appear more than once here, because a message
        // can name both the object at fault and the one that holds the ID.
        const char* m_Message;
    };
    // For two equal pins the later entry is reported and the earlier one named as holder. The next
    // two cases are mirror images: another object on the PreloadData's ID 1, and the PreloadData
    // pinned away from it. In the fourth, User at 5 names Base at 6, which breaks the rule that a
    // shader comes after those it names. The last one tests the lower bound, since 0 is not a
    // valid path ID.
    const PinCase cases[] = {
        {R"({"objects": [{"class": "Shader", "name": "Base", "file": "shaders/Base.shader", "pathID": 7},
                         {"class": "Material", "name": "M", "pathID": 7}]})",
         "<content>/assets/A0.json: objects[1] \"M\" (Material): path ID 7 of \"sharedassets0.assets\" is taken by "
         "<content>/assets/A0.json: objects[0] \"Base\" (Shader)"},
        {R"({"objects": [{"class": "Material", "name": "M", "pathID": 1}]})",
         "<content>/assets/A0.json: objects[0] \"M\" (Material): path ID 1 of \"sharedassets0.assets\" is taken by "
         "sharedassets0.assets: the PreloadData"},
        {R"({"objects": [{"class": "PreloadData", "pathID": 2}]})",
         "<content>/assets/A0.json: objects[0] (PreloadData): \"pathID\" 2: the loader finds this object at path ID 1"},
        {R"({"objects": [{"class": "Shader", "name": "User", "file": "shaders/User.shader", "pathID": 5},
                         {"class": "Shader", "name": "Base", "file": "shaders/Base.shader", "pathID": 6}]})",
         "<content>/assets/A0.json: objects[0] \"User\" (Shader): the shader \"Test/Base\" it names has the later "
         "path ID 6"},
        {R"({"objects": [{"class": "Shader", "name": "Base", "file": "shaders/Base.shader", "pathID": 0}]})",
         "<content>/assets/A0.json: objects[0] \"Base\" (Shader): \"pathID\" must be an integer from 1 to"},
    };
    for (const PinCase& test : cases)
    {
        SCOPED_TRACE(test.m_Message);
        ScratchFolder folder;
        WriteShaderContent(folder);
        folder.Write("content/assets/A0.json", test.m_Assets);
        std::string error;
        DataBuild build;
        EXPECT_FALSE(build.Build(folder.Path("content"), error));
        std::string expected = test.m_Message;
        // Each round searches from the start again, so the loop ends only because the folder's
        // path does not itself contain "<content>".
        for (size_t at = expected.find("<content>"); at != std::string::npos; at = expected.find("<content>"))
            expected.replace(at, std::string("<content>").size(), folder.Path("content"));
        EXPECT_EQ(expected, error.substr(0, expected.size()));
    }
}

// The Data folder's default resources hold every built-in asset the engine loads so far at the
// file ID the built-in table gives it, of the table's class.
TEST(DataBuildShaders, TheDefaultResourcesSitAtTheBuiltinTablesFileIDs)
{
    // Each row gives a name and a class, and both must match a row of the built-in table. An asset
    // that the default resources gain has to be added here to be covered.
    const struct
    {
        const char* m_Name;
        int m_ClassID;
    } resources[] = {
        {"Normal-Diffuse.shader", kClassIDShader},
        {"Camera-DepthTexture.shader", kClassIDShader},
        {"Camera-DepthNormalTexture.shader", kClassIDShader},
        {"Internal-BlitCopy.shader", kClassIDShader},
        {"Internal-Flare.shader", kClassIDShader},
        {"Internal-Halo.shader", kClassIDShader},
        {"Internal-GUITextureClip.shader", kClassIDShader},
        {"Internal-GUITextureClipText.shader", kClassIDShader},
        {"Internal-GUITexture.shader", kClassIDShader},
        {"Internal-GUITextureBlit.shader", kClassIDShader},
        {"Internal-GUITextureText.shader", kClassIDShader},
        {"Font.shader", kClassIDShader},
        {"Default-Diffuse.mat", kClassIDMaterial},
        {"Cube.fbx", kClassIDMesh},
        {"New-Sphere.fbx", kClassIDMesh},
        {"New-Capsule.fbx", kClassIDMesh},
        {"New-Cylinder.fbx", kClassIDMesh},
        {"New-Plane.fbx", kClassIDMesh},
    };
    ReaderView view;
    // This test reads the Data folder named by the build configuration instead of a scratch
    // folder, so that folder has to be built before the test runs.
    ASSERT_TRUE(view.Read(std::string(ORVIK_DATA_DIR) + "/" + DataBuild::kDefaultResourcesName));
    BuiltinResourceManager table;
    // Fills the table, so it has to run before the lookups below.
    table.Initialize();
    for (const auto& resource : resources)
    {
        SCOPED_TRACE(resource.m_Name);
        // The iterators come from separate GetResources calls, which is valid only as long as each
        // call returns the same container and not a copy.
        const auto row = std::find_if(table.GetResources().begin(), table.GetResources().end(),
                                      [&](const BuiltinResourceManager::Resource& candidate) {
                                          return std::string(candidate.m_Name) == resource.m_Name &&
                                                 candidate.m_ClassID == resource.m_ClassID;
                                      });
        // Asserted before row is dereferenced in the next search. As an ASSERT it ends the whole
        // test, so the resources after a missing one are not checked.
        ASSERT_NE(table.GetResources().end(), row);
        const auto object = std::find_if(view.m_Objects.begin(), view.m_Objects.end(),
                                         [&](const ReaderView::Object& candidate) {
                                             // The table's file ID is the object's path ID inside
                                             // the default resources file; this equality is the
                                             // link the test is about.
                                             return candidate.m_PathID == row->m_FileID;
                                         });
        ASSERT_NE(view.m_Objects.end(), object);
        EXPECT_EQ(resource.m_ClassID, object->m_ClassID);
    }
    // The default material draws with the default shader, by its declared name.
    const auto material = std::find_if(view.m_Objects.begin(), view.m_Objects.end(),
                                       [](const ReaderView::Object& candidate) { return candidate.m_PathID == 10302; });
    ASSERT_NE(view.m_Objects.end(), material);
    // File ID 0 again means the same file: the shader is the object at path ID 7 of the default
    // resources.
    EXPECT_EQ(ShaderFileReference(0, 7), material->m_Fields["m_Shader"]);
}

// A dump shows a pinned path ID as "pathID": fed back, the files come out the same.
TEST(DataBuildShaders, DumpsKeepPinnedPathIDs)
{
    ScratchFolder folder;
    WriteShaderContent(folder);
    // The shader is listed first but pinned far behind, at 40, while the material takes a free ID
    // before it. The material names its shader by the entry's name, "Base", here, not by the
    // declared "Test/Base".
    folder.Write("content/assets/A0.json", R"({"objects": [
        {"class": "Shader", "name": "Base", "file": "shaders/Base.shader", "pathID": 40},
        {"class": "Material", "name": "M", "fields": {"m_Shader": "Base"}}]})");
    std::string error;
    DataBuild build;
    ASSERT_TRUE(build.Build(folder.Path("content"), error) && build.Write(folder.Path("Data"), error)) << error;
    ClassTypeTrees trees;
    std::vector<std::string> warnings;
    for (const char* name : {"mainData", "sharedassets0.assets"})
    {
        nlohmann::ordered_json dump;
        ASSERT_TRUE(DumpSerializedFile(folder.Path("Data/") + name, trees, dump, warnings, error)) << error;
        // Each dump is saved as a content file of its own, ready to be named by the build.json
        // written below.
        folder.Write(std::string("dumped/") + name + ".json", dump.dump(2));
        if (std::string(name) == "sharedassets0.assets")
        {
            // The dump lists objects by path ID: the PreloadData, the material, then the shader at
            // 40, hence index 2. The default of 0 is no valid pin, so a missing "pathID" fails the
            // check.
            EXPECT_EQ(40, dump["objects"][2].value("pathID", 0));
            // The material got its ID from the build, so the dump must not turn it into a pin.
            EXPECT_FALSE(dump["objects"][1].contains("pathID"));
        }
    }
    // The dump of mainData stands in as the level's scene and there is no "settings" list, yet the
    // result has to match the first build byte for byte.
    folder.Write("dumped/build.json",
                 R"({"levels": [{"scene": ["mainData.json"], "sharedAssets": ["sharedassets0.assets.json"]}]})");
    DataBuild rebuild;
    ASSERT_TRUE(rebuild.Build(folder.Path("dumped"), error)) << error;
    // Asserted first because the loop uses one index for both lists. Files are paired by position,
    // so their order has to agree as well.
    ASSERT_EQ(build.GetFiles().size(), rebuild.GetFiles().size());
    for (size_t i = 0; i < build.GetFiles().size(); ++i)
        EXPECT_EQ(build.GetFiles()[i].m_Bytes, rebuild.GetFiles()[i].m_Bytes) << build.GetFiles()[i].m_Name;
}
