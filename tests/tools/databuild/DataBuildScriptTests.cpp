// The data build's scripts, through the tool: compiles into Managed/Assembly-CSharp.dll (and other
// script assemblies), the
// script assets and the script manager it writes, text assets from files, and the faults that
// refuse a build and leave the previous Data folder as it was.
#include "tests/tools/databuild/DataBuildTestSupport.h"
#include "tools/databuild/DataDump.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace
{
const char* const kBehaviourScript = R"(using OrvikEngine;
namespace Game
{
    public class Runner : MonoBehaviour
    {
        void Update() {}
    }
    public abstract class Shape : MonoBehaviour {}
    public class Plain {}
}
)";

// A level with one behaviour of `scriptClass` and a text asset.
void WriteScriptContent(const ScratchFolder& folder, const std::string& scriptClass)
{
    folder.Write("content/build.json",
                 R"({"settings": [], "levels": [{"scene": ["scenes/L0.json"], "sharedAssets": []}],
                                           "defaultResources": [], "scripts": ["scripts"]})");
    folder.Write("content/scenes/L0.json", R"({"objects": [
      {"class": "GameObject", "name": "Main", "fields": {"m_Name": "Main", "m_IsActive": 1,
        "m_Component": [{"first": 114, "second": "Behaviour"}]}},
      {"class": "MonoBehaviour", "name": "Behaviour", "script": ")" +
                                               scriptClass +
                                               R"(", "fields": {"m_GameObject": "Main"}},
      {"class": "TextAsset", "name": "Text", "file": "text/bytes.bin", "fields": {"m_Name": "bytes"}}]})");
    folder.Write("content/scripts/Runner.cs", kBehaviourScript);
    folder.Write("content/text/bytes.bin", std::string("A\xE9"
                                                       "B\0C",
                                                       5));
}

struct BuildRun
{
    int m_Status = -1;
    std::string m_Output; // stdout and stderr
};

// `options` go between the folders and the managed files (the --script sources).
BuildRun Build(const ScratchFolder& folder, const std::string& options = "")
{
    const std::string engine = ORVIK_ENGINE_ASSEMBLY;
    const std::string command = std::string(ORVIK_DATABUILD_TOOL) + " build '" + folder.Path("content") + "' '" +
                                folder.Path("Data") + "' " + options + " '" + engine + "' '" + engine + ".mdb' > '" +
                                folder.Path("out.txt") + "' 2>&1";
    const int status = std::system(command.c_str());
    BuildRun run;
    run.m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::vector<uint8_t> out = ReadFileBytes(folder.Path("out.txt"));
    run.m_Output.assign(out.begin(), out.end());
    return run;
}

bool Contains(const std::vector<uint8_t>& bytes, const std::string& part)
{
    return std::string(bytes.begin(), bytes.end()).find(part) != std::string::npos;
}

// A Data file as dump prints it, read in this process; null when it cannot be read.
nlohmann::ordered_json DumpHere(const std::string& path)
{
    ClassTypeTrees trees;
    nlohmann::ordered_json dump;
    std::vector<std::string> warnings;
    std::string error;
    EXPECT_TRUE(DumpSerializedFile(path, trees, dump, warnings, error)) << error;
    EXPECT_EQ(std::vector<std::string>(), warnings) << path;
    return dump;
}

// Compiles one source into `<folder>/Managed/Assembly-CSharp.dll`, beside a copy of the engine
// assembly.
void CompileProbeAssembly(const ScratchFolder& scratch, const std::string& folder, const std::string& source)
{
    scratch.Write(folder + "/Probe.cs", source);
    const std::filesystem::path managed = scratch.Path(folder + "/Managed");
    std::filesystem::create_directories(managed);
    std::filesystem::copy_file(ORVIK_ENGINE_ASSEMBLY, managed / "OrvikEngine.dll",
                               std::filesystem::copy_options::overwrite_existing);
    std::string error;
    ASSERT_TRUE(ScriptAssembly::Compile(scratch.Path(folder), {"Probe.cs"}, {(managed / "OrvikEngine.dll").string()},
                                        (managed / "Assembly-CSharp.dll").string(), error))
        << error;
}

// The default of a script class's field in the loaded scripts; null when the class is not there.
nlohmann::ordered_json ProbeDefault(const std::string& fullClassName, const std::string& field)
{
    ClassTypeTrees trees;
    std::string error;
    const ClassTypeTrees::Entry* entry = trees.FindScript(fullClassName, error);
    return entry != nullptr ? entry->m_Defaults.value(field, nlohmann::ordered_json()) : nlohmann::ordered_json();
}
} // namespace

// Script assemblies of one name with other content, loaded one after the other into this process
// (from another folder, or built again in the same one), each show their own classes and values.
TEST(DataBuildScripts, AssembliesOfOneNameLoadedInTurnShowEachOnesContent)
{
    RegisterClassesForDataBuild();
    ScratchFolder scratch;
    const char* const kProbe =
        "namespace Probe { public class Holder : OrvikEngine.MonoBehaviour { public int number = %d; } %s }";
    const auto source = [&](int number, const char* more)
    {
        char text[512];
        std::snprintf(text, sizeof(text), kProbe, number, more);
        return std::string(text);
    };
    CompileProbeAssembly(scratch, "first", source(1, ""));
    CompileProbeAssembly(scratch, "second",
                         source(2, "public class Added : OrvikEngine.MonoBehaviour { public int more = 5; }"));
    const std::vector<std::string> names = {"Assembly-CSharp.dll"};
    std::string error;

    ASSERT_TRUE(ScriptAssembly::StartScripts(scratch.Path("first/Managed"), names, error)) << error;
    EXPECT_EQ(1, ProbeDefault("Probe.Holder", "number"));
    EXPECT_EQ(nullptr, ScriptAssembly::FindScriptClass("Probe.Added"));

    ASSERT_TRUE(ScriptAssembly::StartScripts(scratch.Path("second/Managed"), names, error)) << error;
    EXPECT_EQ(2, ProbeDefault("Probe.Holder", "number"));
    EXPECT_EQ(5, ProbeDefault("Probe.Added", "more"));

    CompileProbeAssembly(scratch, "first", source(3, ""));
    ASSERT_TRUE(ScriptAssembly::StartScripts(scratch.Path("first/Managed"), names, error)) << error;
    EXPECT_EQ(3, ProbeDefault("Probe.Holder", "number"));
    EXPECT_EQ(nullptr, ScriptAssembly::FindScriptClass("Probe.Added"));

    // The same files again from another folder: the loaded assemblies serve.
    std::filesystem::create_directories(scratch.Path("copy/Managed"));
    for (const char* file : {"OrvikEngine.dll", "Assembly-CSharp.dll"})
        std::filesystem::copy_file(scratch.Path("first/Managed/") + file, scratch.Path("copy/Managed/") + file);
    ASSERT_TRUE(ScriptAssembly::StartScripts(scratch.Path("copy/Managed"), names, error)) << error;
    EXPECT_EQ(3, ProbeDefault("Probe.Holder", "number"));
}

TEST(DataBuildScripts, CompilesOnceAndWritesScriptsManagerAndTextBytes)
{
    ScratchFolder folder;
    WriteScriptContent(folder, "Game.Runner");
    const BuildRun first = Build(folder);
    ASSERT_EQ(0, first.m_Status) << first.m_Output;
    // The managed runtime started for the scripts prints nothing of its own.
    EXPECT_EQ(std::string::npos, first.m_Output.find("WARNING")) << first.m_Output;
    const std::vector<uint8_t> mainData = ReadFileBytes(folder.Path("Data/mainData"));
    EXPECT_FALSE(ReadFileBytes(folder.Path("Data/Managed/Assembly-CSharp.dll")).empty());
    EXPECT_FALSE(ReadFileBytes(folder.Path("Data/Managed/Assembly-CSharp.dll.mdb")).empty());
    for (const char* text : {"Assembly-CSharp.dll", "OrvikEditor.dll", "Runner", "Game", "text/bytes.bin"})
        EXPECT_TRUE(Contains(mainData, text)) << text;
    EXPECT_TRUE(Contains(mainData, std::string("A\xE9"
                                               "B\0C",
                                               5)));

    // Unchanged sources: the same bytes everywhere, the assembly included (mcs would give it a
    // new module ID).
    const std::map<std::string, std::vector<uint8_t>> before = Snapshot(folder.Path("Data"));
    ASSERT_EQ(0, Build(folder).m_Status);
    EXPECT_EQ(before, Snapshot(folder.Path("Data")));

    // A changed source compiles again.
    folder.Write("content/scripts/Runner.cs", std::string(kBehaviourScript) + "public class Added {}\n");
    const BuildRun changed = Build(folder);
    ASSERT_EQ(0, changed.m_Status) << changed.m_Output;
    EXPECT_NE(before.at(folder.Path("Data/Managed/Assembly-CSharp.dll")),
              ReadFileBytes(folder.Path("Data/Managed/Assembly-CSharp.dll")));
}

// Scripts can add or create any behaviour or scriptable-object class: each gets one script asset,
// the used ones first, the others in the assembly's type order. Classes no script asset can name
// (nested, generic) and classes of neither kind get none.
TEST(DataBuildScripts, EveryBehaviourAndScriptableObjectClassGetsOneScriptAsset)
{
    ScratchFolder folder;
    WriteScriptContent(folder, "Game.Runner");
    folder.Write("content/scripts/More.cs", R"(using OrvikEngine;
namespace Game
{
    public class Store : ScriptableObject {}
    public class Outer : MonoBehaviour { public class Inner : MonoBehaviour {} }
    public class Box<T> : MonoBehaviour {}
}
public class Global : Game.Runner {}
)");
    const BuildRun run = Build(folder);
    ASSERT_EQ(0, run.m_Status) << run.m_Output;
    ReaderView mainData;
    ASSERT_TRUE(mainData.Read(folder.Path("Data/mainData")));
    std::vector<std::string> scripts;
    std::vector<int> scriptPathIDs;
    nlohmann::ordered_json listed;
    for (const ReaderView::Object& object : mainData.m_Objects)
    {
        if (object.m_ClassID == kClassIDMonoScript)
        {
            const std::string nameSpace = object.m_Fields["m_Namespace"].get<std::string>();
            scripts.push_back((nameSpace.empty() ? "" : nameSpace + ".") +
                              object.m_Fields["m_ClassName"].get<std::string>());
            scriptPathIDs.push_back(object.m_PathID);
        }
        if (object.m_ClassID == kClassIDMonoManager)
            listed = object.m_Fields["m_Scripts"];
    }
    // More.cs compiles before Runner.cs.
    EXPECT_EQ((std::vector<std::string>{"Game.Runner", "Game.Store", "Game.Outer", "Global", "Game.Shape"}), scripts);
    ASSERT_EQ(scripts.size(), listed.size());
    for (size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(scriptPathIDs[i], listed[i]["pathID"].get<int>());
}

TEST(DataBuildScripts, SourcesOutsideTheContentCompileWithIt)
{
    ScratchFolder folder;
    WriteScriptContent(folder, "Game.Outside");
    folder.Write("content/scripts/Runner.cs", "namespace Game { public class Outside : Base {} }\n");
    folder.Write("game/Base.cs", "namespace Game { public class Base : OrvikEngine.MonoBehaviour {} }\n");
    const BuildRun run = Build(folder, "--script '" + folder.Path("game/Base.cs") + "'");
    ASSERT_EQ(0, run.m_Status) << run.m_Output;
    EXPECT_TRUE(Contains(ReadFileBytes(folder.Path("Data/Managed/Assembly-CSharp.dll")), "Base"));

    const BuildRun missing = Build(folder, "--script '" + folder.Path("game/Gone.cs") + "'");
    EXPECT_EQ(1, missing.m_Status);
    EXPECT_NE(std::string::npos, missing.m_Output.find("Gone.cs\" is not a file")) << missing.m_Output;
}

// Assemblies given on the command line come first, in their order: a level's own scripts join
// Assembly-CSharp.dll after the bindings' assembly and may use its classes (the game's test levels).
TEST(DataBuildScripts, LevelScriptsJoinTheCommandLinesGameAssemblyAfterTheOnesBeforeIt)
{
    ScratchFolder folder;
    WriteScriptContent(folder, "Game.Outside");
    folder.Write("content/scripts/Runner.cs",
                 "namespace Game { public class Outside : Base { Plugin.Service service; } }\n");
    folder.Write("plugin/Service.cs", "namespace Plugin { public class Service : OrvikEngine.MonoBehaviour {} }\n");
    folder.Write("game/Base.cs", "namespace Game { public class Base : OrvikEngine.MonoBehaviour {} }\n");
    const BuildRun run =
        Build(folder, "--assembly Assembly-CSharp-firstpass.dll --script '" + folder.Path("plugin/Service.cs") +
                          "' --assembly Assembly-CSharp.dll --script '" + folder.Path("game/Base.cs") + "'");
    ASSERT_EQ(0, run.m_Status) << run.m_Output;
    EXPECT_TRUE(Contains(ReadFileBytes(folder.Path("Data/Managed/Assembly-CSharp-firstpass.dll")), "Service"));
    const std::vector<uint8_t> game = ReadFileBytes(folder.Path("Data/Managed/Assembly-CSharp.dll"));
    EXPECT_TRUE(Contains(game, "Outside") && Contains(game, "Base"));
}

// Builds of the same scripts into other Data folders share one compile through --script-cache: the
// second build takes what the first put there (swapped here for an assembly with a marker class, to
// tell a copy from a compile). An assembly with sources of its content folder is cached apart for
// each folder: its symbols name the sources there.
TEST(DataBuildScripts, AScriptCacheSharesAnAssemblyBetweenBuildsOfTheSameScripts)
{
    ScratchFolder scripts, first, second, own;
    scripts.Write("game/Base.cs", "namespace Game { public class Base : OrvikEngine.MonoBehaviour {} }\n");
    const std::string options =
        "--script-cache '" + scripts.Path("cache") + "' --script '" + scripts.Path("game/Base.cs") + "'";
    for (const ScratchFolder* folder : {&first, &second})
    {
        WriteScriptContent(*folder, "Game.Base");
        std::filesystem::remove(folder->Path("content/scripts/Runner.cs"));
    }
    ASSERT_EQ(0, Build(first, options).m_Status);
    std::vector<std::filesystem::path> cached;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(scripts.Path("cache")))
    {
        const std::string extension = entry.path().extension().string();
        if (extension != ".mdb" && extension != ".lock")
            cached.push_back(entry.path());
    }
    ASSERT_EQ(1u, cached.size());
    CompileProbeAssembly(
        scripts, "marked",
        "namespace Game { public class Base : OrvikEngine.MonoBehaviour {} public class Marker {} }\n");
    std::filesystem::copy_file(scripts.Path("marked/Managed/Assembly-CSharp.dll"), cached[0],
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(scripts.Path("marked/Managed/Assembly-CSharp.dll.mdb"), cached[0].string() + ".mdb",
                               std::filesystem::copy_options::overwrite_existing);

    const BuildRun copied = Build(second, options);
    ASSERT_EQ(0, copied.m_Status) << copied.m_Output;
    EXPECT_TRUE(Contains(ReadFileBytes(second.Path("Data/Managed/Assembly-CSharp.dll")), "Marker"));

    WriteScriptContent(own, "Game.Outside");
    own.Write("content/scripts/Runner.cs", "namespace Game { public class Outside : Base {} }\n");
    const BuildRun compiled = Build(own, options);
    ASSERT_EQ(0, compiled.m_Status) << compiled.m_Output;
    const std::vector<uint8_t> assembly = ReadFileBytes(own.Path("Data/Managed/Assembly-CSharp.dll"));
    EXPECT_TRUE(Contains(assembly, "Outside"));
    EXPECT_FALSE(Contains(assembly, "Marker"));
}

// Several script assemblies: compiled in the order build.json names them, each referencing the ones
// before; listed in that order after the engine's two; each script asset names its class's
// assembly; an unchanged assembly is reused while a changed one, and every one after it, compiles
// again; dump decodes the behaviours of both.
TEST(DataBuildScripts, SeveralAssembliesCompileInOrderAndAreReusedOneByOne)
{
    ScratchFolder folder;
    folder.Write("content/build.json",
                 R"({"settings": [], "levels": [{"scene": ["scenes/L0.json"], "sharedAssets": []}],
                     "defaultResources": [],
                     "scripts": [{"assembly": "Assembly-CSharp-firstpass.dll", "scripts": ["first"]}, "scripts"]})");
    folder.Write("content/scenes/L0.json", R"({"objects": [
      {"class": "GameObject", "name": "Main", "fields": {"m_Name": "Main", "m_IsActive": 1,
        "m_Component": [{"first": 114, "second": "Service"}, {"first": 114, "second": "Player"}]}},
      {"class": "MonoBehaviour", "name": "Service", "script": "Plugin.Service",
       "fields": {"m_GameObject": "Main", "port": 7}},
      {"class": "MonoBehaviour", "name": "Player", "script": "Game.Player",
       "fields": {"m_GameObject": "Main", "lives": 3}}]})");
    folder.Write("content/first/Service.cs",
                 "namespace Plugin { public class Service : OrvikEngine.MonoBehaviour { public int port; } }\n");
    // The later assembly uses the earlier one's class.
    folder.Write("content/scripts/Player.cs", "namespace Game { public class Player : OrvikEngine.MonoBehaviour "
                                              "{ public int lives; Plugin.Service service; } }\n");
    const BuildRun first = Build(folder);
    ASSERT_EQ(0, first.m_Status) << first.m_Output;

    // Read through dump in this process, which may have loaded other assemblies of these names.
    const nlohmann::ordered_json dump = DumpHere(folder.Path("Data/mainData"));
    ASSERT_TRUE(dump.is_object());
    std::map<std::string, std::string> assemblyOf;
    nlohmann::ordered_json names;
    std::vector<std::string> decoded;
    for (const nlohmann::ordered_json& object : dump["objects"])
    {
        const nlohmann::ordered_json& fields = object["fields"];
        if (object["class"] == "MonoScript")
            assemblyOf[fields["m_ClassName"].get<std::string>()] = fields["m_AssemblyName"].get<std::string>();
        if (object["class"] == "MonoManager")
            names = fields["m_AssemblyNames"];
        if (object["class"] != "MonoBehaviour")
            continue;
        EXPECT_FALSE(object.contains("undecoded")) << object.dump();
        decoded.push_back(fields.contains("port") ? "port " + fields["port"].dump()
                                                  : "lives " + fields["lives"].dump());
    }
    EXPECT_EQ(nlohmann::ordered_json(
                  {"OrvikEngine.dll", "OrvikEditor.dll", "Assembly-CSharp-firstpass.dll", "Assembly-CSharp.dll"}),
              names);
    EXPECT_EQ((std::map<std::string, std::string>{{"Service", "Assembly-CSharp-firstpass.dll"},
                                                  {"Player", "Assembly-CSharp.dll"}}),
              assemblyOf);
    EXPECT_EQ((std::vector<std::string>{"port 7", "lives 3"}), decoded);

    const std::string firstpass = folder.Path("Data/Managed/Assembly-CSharp-firstpass.dll");
    const std::string main = folder.Path("Data/Managed/Assembly-CSharp.dll");
    const std::map<std::string, std::vector<uint8_t>> before = Snapshot(folder.Path("Data"));
    ASSERT_EQ(0, Build(folder).m_Status);
    EXPECT_EQ(before, Snapshot(folder.Path("Data")));

    folder.Write("content/scripts/Player.cs", "namespace Game { public class Player : OrvikEngine.MonoBehaviour "
                                              "{ public int lives; public int extra; } }\n");
    ASSERT_EQ(0, Build(folder).m_Status);
    EXPECT_EQ(before.at(firstpass), ReadFileBytes(firstpass));
    EXPECT_NE(before.at(main), ReadFileBytes(main));

    // mcs may write the same bytes for the same sources, so what each assembly was made from shows in
    // the stamps: a line per assembly, in order, both new.
    const auto stampLines = [&]()
    {
        const std::vector<uint8_t> bytes = ReadFileBytes(folder.Path("Data/.orvik-scripts"));
        std::vector<std::string> lines;
        std::string line;
        for (uint8_t c : bytes)
        {
            if (c == '\n')
                lines.push_back(line), line.clear();
            else
                line += static_cast<char>(c);
        }
        return lines;
    };
    const std::vector<std::string> stampsBefore = stampLines();
    ASSERT_EQ(2u, stampsBefore.size());
    EXPECT_EQ(0u, stampsBefore[0].find("Assembly-CSharp-firstpass.dll "));
    EXPECT_EQ(0u, stampsBefore[1].find("Assembly-CSharp.dll "));
    folder.Write("content/first/Service.cs",
                 "namespace Plugin { public class Service : OrvikEngine.MonoBehaviour { public int port, more; } }\n");
    ASSERT_EQ(0, Build(folder).m_Status);
    EXPECT_NE(before.at(firstpass), ReadFileBytes(firstpass));
    const std::vector<std::string> stampsAfter = stampLines();
    ASSERT_EQ(2u, stampsAfter.size());
    EXPECT_NE(stampsBefore[0], stampsAfter[0]);
    EXPECT_NE(stampsBefore[1], stampsAfter[1]);

    // An assembly name that is no plain file name in Managed/ is refused.
    for (const char* name : {"../Escape.dll", "OrvikEngine.dll", "NoSuffix", ".dll"})
    {
        folder.Write("content/build.json",
                     std::string(R"({"settings": [], "levels": [{"scene": ["scenes/L0.json"], "sharedAssets": []}],
                         "defaultResources": [], "scripts": [{"assembly": ")") +
                         name + R"(", "scripts": ["first"]}, "scripts"]})");
        const BuildRun refused = Build(folder);
        EXPECT_EQ(1, refused.m_Status) << name;
        EXPECT_NE(std::string::npos, refused.m_Output.find("scripts[0]: expected {\"assembly\"")) << refused.m_Output;
    }
}

// "dataFiles" are copied unchanged into the Data folder; one that would replace a file the build
// writes itself is refused and the previous Data folder stays.
TEST(DataBuildScripts, DataFilesAreCopiedUnchangedUnlessTheyReplaceTheBuildsOwn)
{
    ScratchFolder folder;
    WriteScriptContent(folder, "Game.Runner");
    const std::string manifest = R"({"settings": [], "levels": [{"scene": ["scenes/L0.json"], "sharedAssets": []}],
                                     "defaultResources": [], "scripts": ["scripts"], "dataFiles": [")";
    folder.Write("content/build.json", manifest + R"(service/Catalogue.json"]})");
    folder.Write("content/service/Catalogue.json", "{\"boards\": []}\n\x01");
    const BuildRun run = Build(folder);
    ASSERT_EQ(0, run.m_Status) << run.m_Output;
    EXPECT_EQ(ReadFileBytes(folder.Path("content/service/Catalogue.json")),
              ReadFileBytes(folder.Path("Data/Catalogue.json")));

    const std::map<std::string, std::vector<uint8_t>> before = Snapshot(folder.Path("Data"));
    for (const char* entry : {"service/mainData", "service/Managed", "service/missing.json"})
    {
        folder.Write("content/service/mainData", "not a serialized file");
        folder.Write("content/service/Managed", "not a folder");
        folder.Write("content/build.json", manifest + entry + "\"]}");
        const BuildRun refused = Build(folder);
        EXPECT_EQ(1, refused.m_Status) << entry << "\n" << refused.m_Output;
        EXPECT_EQ(before, Snapshot(folder.Path("Data"))) << entry;
    }
}

TEST(DataBuildScripts, FaultsExitWithOneAndLeaveTheDataFolder)
{
    struct Case
    {
        const char* m_Name;
        const char* m_ScriptClass;
        const char* m_Source; // replaces Runner.cs when given
        const char* m_Expected;
    };
    const Case cases[] = {
        {"syntax error", "Game.Runner", "public class Broken {\n    void Update( {}\n}\n", "scripts/Runner.cs(2,"},
        {"unknown class", "Game.Missing", nullptr,
         "scenes/L0.json: objects[1] \"Behaviour\" (MonoBehaviour): script class \"Game.Missing\" is not a class of "
         "the scripts"},
        {"abstract class", "Game.Shape", nullptr,
         "scenes/L0.json: objects[1] \"Behaviour\" (MonoBehaviour): script class \"Game.Shape\" is abstract"},
        {"not a behaviour", "Game.Plain", nullptr,
         "scenes/L0.json: objects[1] \"Behaviour\" (MonoBehaviour): script class \"Game.Plain\" is not derived from "
         "MonoBehaviour"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        ScratchFolder folder;
        WriteScriptContent(folder, "Game.Runner");
        ASSERT_EQ(0, Build(folder).m_Status);
        const std::map<std::string, std::vector<uint8_t>> before = Snapshot(folder.Path("Data"));
        WriteScriptContent(folder, c.m_ScriptClass);
        if (c.m_Source != nullptr)
            folder.Write("content/scripts/Runner.cs", c.m_Source);
        const BuildRun run = Build(folder);
        EXPECT_EQ(1, run.m_Status) << run.m_Output;
        EXPECT_NE(std::string::npos, run.m_Output.find(c.m_Expected)) << run.m_Output;
        if (c.m_Source != nullptr)
        {
            EXPECT_NE(std::string::npos, run.m_Output.find("): error CS")) << run.m_Output;
        }
        EXPECT_EQ(before, Snapshot(folder.Path("Data")));
    }
}

// A scriptable object of the engine assembly's own script class (the built-in GUI skin) in the
// built-in resources, beside the game's scripts: its styles, insets and settings are written and
// read back field by field, never the native record's address or the links to the owning style,
// and the game's classes still get their script assets. A game behaviour's skin field holds it.
TEST(DataBuildScripts, EngineScriptSkinRoundTripsItsStyles)
{
    ScratchFolder folder;
    WriteScriptContent(folder, "Game.Runner");
    folder.Write("content/scripts/Runner.cs", std::string(kBehaviourScript) + R"(namespace Game
{
    public class Skinned : MonoBehaviour { public GUISkin skin; }
}
)");
    folder.Write("content/scenes/L0.json", R"({"objects": [
      {"class": "GameObject", "name": "Main", "fields": {"m_Name": "Main", "m_IsActive": 1,
        "m_Component": [{"first": 114, "second": "Behaviour"}]}},
      {"class": "MonoBehaviour", "name": "Behaviour", "script": "Game.Skinned",
       "fields": {"m_GameObject": "Main", "skin": {"file": "skin.json", "name": "Skin"}}}]})");
    folder.Write("content/build.json",
                 R"({"settings": [], "levels": [{"scene": ["scenes/L0.json"], "sharedAssets": []}],
                     "defaultResources": ["skin.json"], "scripts": ["scripts"]})");
    folder.Write("content/skin.json", R"({"objects": [
      {"class": "Texture2D", "name": "Tile", "pathID": 11006, "generator": "BorderedTile",
       "arguments": {"width": 8, "height": 6, "border": 2, "fill": [10, 20, 30, 255], "edge": [1, 2, 3, 255]},
       "fields": {"m_Name": "tile"}},
      {"class": "MonoScript", "name": "GUISkin", "pathID": 12001, "fields": {"m_Name": "GUISkin",
       "m_ClassName": "GUISkin", "m_Namespace": "OrvikEngine", "m_AssemblyName": "OrvikEngine.dll"}},
      {"class": "MonoBehaviour", "name": "Skin", "pathID": 11000, "fields": {"m_Name": "Skin", "m_Script": "GUISkin",
       "m_Button": {"m_Normal": {"m_Background": "Tile", "m_TextColor": {"r": 0.25, "g": 0.5, "b": 0.75, "a": 1}},
                    "m_Padding": {"m_Left": 6, "m_Right": 5, "m_Top": 4, "m_Bottom": 3},
                    "m_FixedWidth": 10, "m_StretchHeight": 1, "m_TextClipping": 0},
       "m_CustomStyles": [{"m_Name": "Custom", "m_WordWrap": 1}],
       "m_Settings": {"m_CursorFlashSpeed": 0.5}}}]})");
    const BuildRun run = Build(folder);
    ASSERT_EQ(0, run.m_Status) << run.m_Output;

    // By absolute path, and by a path relative to the working directory: the Data folder's
    // scripts are found either way.
    const auto dumpFrom = [&](const std::string& workingFolder, const std::string& file)
    {
        const std::string command = "cd '" + workingFolder + "' && " + ORVIK_DATABUILD_TOOL + " dump '" + file +
                                    "' > '" + folder.Path("dump.json") + "' 2> '" + folder.Path("dump.txt") + "'";
        EXPECT_EQ(0, std::system(command.c_str())) << file;
        const std::vector<uint8_t> dumped = ReadFileBytes(folder.Path("dump.json"));
        return nlohmann::ordered_json::parse(dumped.begin(), dumped.end(), nullptr, false);
    };
    const nlohmann::ordered_json dump = dumpFrom("/", folder.Path("Data/orvik default resources"));
    const nlohmann::ordered_json level = DumpHere(folder.Path("Data/mainData"));
    bool skinHeld = false;
    int gameScripts = 0;
    for (const nlohmann::ordered_json& object : level["objects"])
    {
        if (object["class"] == "MonoBehaviour")
            skinHeld = object["fields"].contains("skin") && !object["fields"]["skin"].is_null();
        gameScripts += object["class"] == "MonoScript" ? 1 : 0;
    }
    EXPECT_EQ(3, gameScripts); // Game.Runner, Game.Shape and Game.Skinned
    EXPECT_TRUE(skinHeld) << level.dump();
    EXPECT_EQ(dump, dumpFrom(folder.Path("Data"), "../Data/orvik default resources"));
    EXPECT_EQ(dump, dumpFrom(folder.Path(""), "Data/orvik default resources"));
    nlohmann::ordered_json skin;
    for (const nlohmann::ordered_json& object : dump["objects"])
    {
        if (object["class"] == "MonoBehaviour")
            skin = object;
    }
    ASSERT_TRUE(skin.is_object());
    ASSERT_FALSE(skin.contains("undecoded")) << skin.dump();
    const nlohmann::ordered_json& fields = skin["fields"];
    const nlohmann::ordered_json& button = fields["m_Button"];
    EXPECT_EQ("Texture2D#11006", button["m_Normal"]["m_Background"]);
    EXPECT_EQ(0.75, button["m_Normal"]["m_TextColor"]["b"].get<double>());
    EXPECT_EQ((nlohmann::ordered_json{{"m_Left", 6}, {"m_Right", 5}, {"m_Top", 4}, {"m_Bottom", 3}}),
              button["m_Padding"]);
    EXPECT_EQ(10.0, button["m_FixedWidth"].get<double>());
    EXPECT_EQ(1, button["m_StretchHeight"].get<int>());
    EXPECT_EQ(0, button["m_TextClipping"].get<int>());
    // Fields the content left out keep a new style's values.
    EXPECT_EQ(1, fields["m_Box"]["m_StretchWidth"].get<int>());
    EXPECT_EQ(1, fields["m_Box"]["m_TextClipping"].get<int>());
    EXPECT_EQ(1.0, fields["m_Box"]["m_Hover"]["m_TextColor"]["a"].get<double>());
    ASSERT_EQ(1u, fields["m_CustomStyles"].size());
    EXPECT_EQ("Custom", fields["m_CustomStyles"][0]["m_Name"]);
    EXPECT_EQ(0.5, fields["m_Settings"]["m_CursorFlashSpeed"].get<double>());
    EXPECT_EQ(1, fields["m_Settings"]["m_SwitchA"].get<int>());
    // The style's record address and the owner links are run-time state.
    const std::string text = fields.dump();
    for (const char* name : {"m_Ptr", "m_Owner", "m_Styles"})
        EXPECT_EQ(std::string::npos, text.find(name)) << name;
}
