// Tests of the script manager: which assemblies load and how failures are reported, the class-ID
// table, the common class table, and its serialized form. The runtime runs for the whole binary
// (ScriptingRuntimeTests.cpp starts it).
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>

#include <string>
#include <vector>

namespace
{
// Loads script managers over the assemblies in the test Data folder and checks what they expose
// afterwards: images by slot, classes by native class ID, the common class table, lookups by name
// and the serialized form. A test calls MakeManager when it has to watch the load or wants none,
// and Load when the load should already have run. Log output is compared as whole lists, so an
// extra message fails a test just as a missing one does. A capture therefore has to exist before
// the load whose messages it checks.
const std::string kManagedDir = kHostDataDir + "/Managed";

// Accepts null because the Mono name getters need a real class; a failed lookup then shows as
// "(null)" in the comparison instead of ending the test run.
std::string ClassName(MonoClass* klass)
{
    if (klass == nullptr)
        return "(null)";
    return std::string(mono_class_get_namespace(klass)) + "." + mono_class_get_name(klass);
}

using MonoManagerTest = HostManagerTest;

// The four names give four outcomes by slot: 0 loads, 1 is reserved, 2 has a file that is
// available but fails to load, and 3 has no file.
TEST_F(MonoManagerTest, OnlyEngineAndExistingScriptAssembliesLoadAndFailuresAreReported)
{
    MonoManager& manager = MakeManager({"OrvikEngine.dll", "OrvikEditor.dll", "Game.dll", "Missing.dll"});
    // The reserved slot stays clear although its file exists; a missing file is simply not loaded.
    DynamicBitSet available = manager.GetAvailableAssemblies();
    // An assertion rather than an expectation, since the bit tests below index up to 3 and need
    // all four bits to exist.
    ASSERT_EQ(available.GetBitCount(), 4u);
    EXPECT_TRUE(available.Test(0));
    EXPECT_FALSE(available.Test(1));
    EXPECT_TRUE(available.Test(2));
    EXPECT_FALSE(available.Test(3));

    ConsoleCapture console;
    LogModeCapture modes;
    manager.AfterLoad(kAfterLoadDefault);

    // Log entries reach the console too; only the plain console lines are compared.
    std::vector<std::string> consoleLines;
    for (std::string& line : console.Take())
    {
        if (line.find("(Filename: ") == std::string::npos)
            consoleLines.push_back(line);
    }
    EXPECT_EQ(consoleLines,
              (std::vector<std::string>{
                  "Non platform assembly: " + kManagedDir + "/OrvikEngine.dll (this message is harmless)\n",
                  "Failed loading assembly Managed/Game.dll\n",
              }));
    // The exact list also shows that the reserved slot 1 and the missing file in slot 3 add no log
    // entry of their own.
    EXPECT_EQ(modes.Take(), (std::vector<std::pair<std::string, int>>{
                          {"Loading script assembly \"Managed/Game.dll\" failed!", 0x44}}));
    EXPECT_NE(manager.GetAssemblyImage(0), nullptr);
    // Slot 2 was reported available above and still has no image here, so availability alone does
    // not promise an image.
    for (int index : {1, 2, 3})
        EXPECT_EQ(manager.GetAssemblyImage(index), nullptr) << index;
    EXPECT_EQ(manager.GetAssemblyIndexFromImage(manager.GetAssemblyImage(0)), 0);
    // A name keeps its index without a loaded image, so Game.dll is found at 2; an unknown name
    // gives -1.
    EXPECT_EQ(manager.GetAssemblyIndexFromName("Game.dll"), 2);
    EXPECT_EQ(manager.GetAssemblyIndexFromName("Nothing.dll"), -1);
}

TEST_F(MonoManagerTest, SecondLoadIsReportedAndStillCarriedOut)
{
    MonoManager& manager = Load({"OrvikEngine.dll", "OrvikEditor.dll"});
    // Created after the first load so that only the messages of the second one are compared.
    LogCapture log;
    manager.ReloadAssemblies(manager.GetAvailableAssemblies());
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{"Reload Assembly may not be called multiple times in the player"}));
    // The message is a report and not a refusal: after the second load the image and the class-ID
    // table are still filled.
    EXPECT_NE(manager.GetAssemblyImage(0), nullptr);
    EXPECT_NE(manager.GetClassForClassID(kClassIDMonoBehaviour), nullptr);
}

TEST_F(MonoManagerTest, EveryNativeClassMapsToItsNearestManagedAncestor)
{
    MonoManager& manager = Load({"OrvikEngine.dll", "OrvikEditor.dll"});
    struct Case
    {
        int classID;
        const char* expected;
    };
    const Case cases[] = {
        {kClassIDObject, "OrvikEngine.Object"},
        {kClassIDMonoManager, "OrvikEngine.Object"}, // managers have no managed class
        {kClassIDComponent, "OrvikEngine.Component"},
        {kClassIDTransform, "OrvikEngine.Transform"},
        {kClassIDPipeline, "OrvikEngine.Component"}, // not in the assembly
        {kClassIDMonoBehaviour, "OrvikEngine.MonoBehaviour"},
        {kClassIDCamera, "OrvikEngine.Camera"},
        {kClassIDTexture2D, "OrvikEngine.Texture2D"},
        {kClassIDCubemap, "OrvikEngine.Cubemap"},
        {kClassIDTexture3D, "OrvikEngine.Texture2D"}, // not in the assembly
        {kClassIDRenderTexture, "OrvikEngine.RenderTexture"},
        {kClassIDAudioSource, "OrvikEngine.AudioSource"},
        {kClassIDHalo, "OrvikEngine.Behaviour"}, // not in the assembly
    };
    for (const Case& c : cases)
    {
        // The class ID is streamed into the failure text because the loop goes on after a failed
        // row, and the ID is what tells the rows apart.
        EXPECT_EQ(ClassName(manager.GetClassForClassID(c.classID)), c.expected) << c.classID;
        EXPECT_NE(GetScriptingVTableForClassID(c.classID), nullptr) << c.classID;
    }
    // IDs outside the table, negative or far too large, have to give null from both lookups.
    EXPECT_EQ(manager.GetClassForClassID(-1), nullptr);
    EXPECT_EQ(manager.GetClassForClassID(100000), nullptr);
    EXPECT_EQ(GetScriptingVTableForClassID(100000), nullptr);
}

TEST_F(MonoManagerTest, CommonClassTableResolvesFromTheEngineAssemblyAndTheCoreLibrary)
{
    // Captures before the load, because the class table is filled during it; the empty list then
    // proves that no logged entry was missing.
    LogCapture log;
    MonoManager& manager = Load({"OrvikEngine.dll", "OrvikEditor.dll"});
    EXPECT_EQ(log.Take(), std::vector<std::string>());

    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    EXPECT_EQ(classes.m_MonoBehaviour, manager.GetClassForClassID(kClassIDMonoBehaviour));
    EXPECT_EQ(ClassName(classes.m_Object), "OrvikEngine.Object");
    EXPECT_EQ(ClassName(classes.m_Vector3), "OrvikEngine.Vector3");
    EXPECT_EQ(ClassName(classes.m_SystemEnum), "System.Enum");
    EXPECT_EQ(ClassName(classes.m_SystemIEnumerator), "System.Collections.IEnumerator");
    EXPECT_EQ(ClassName(classes.m_SystemInt32), "System.Int32");
    EXPECT_EQ(ClassName(classes.m_IDList), "OrvikEngine.IDList");
    EXPECT_EQ(classes.m_Event, classes.m_Event2);
    // Two null entries would also compare equal on the line above, so this rules that case out.
    EXPECT_NE(classes.m_Event, nullptr);
    EXPECT_NE(classes.m_Application_CallLogCallback, nullptr);
    EXPECT_NE(classes.m_GUIUtility_Internal_SetKeyboardControl, nullptr);
    EXPECT_EQ(ClassName(classes.m_Mesh), "OrvikEngine.Mesh");
    // Entries of later subsystems that may be missing stay null silently.
    EXPECT_EQ(classes.m_Terrain_CullAllTerrains, nullptr);
    EXPECT_NE(classes.m_GUI_BeginWindows, nullptr);

    // The three failing lookups differ in logging: FindEngineMethod is silent, GetCommonMethod
    // logs, and GetCommonClass is silent when its second argument is true. The last Take therefore
    // holds exactly one line.
    EXPECT_EQ(manager.FindEngineMethod("Nothing", "Here"), nullptr);
    EXPECT_EQ(log.Take(), std::vector<std::string>());
    EXPECT_EQ(manager.GetCommonMethod("GUIUtility", "Nothing"), nullptr);
    EXPECT_EQ(manager.GetCommonClass("Nothing", true), nullptr);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Mono Class GUIUtility and method Nothing couldn't be found! "
                                                    "This might lead to random crashes later on!"}));
}

TEST_F(MonoManagerTest, EngineAssemblyLackingEntriesLogsOnlyTheLoggedOnes)
{
    // Lacks IDList (logged class), Application.CallLogCallback (logged method) and
    // ControllerColliderHit (a class that may be missing). Lines come in table order.
    LogCapture log;
    Load({"OrvikEngineLacking.dll", "OrvikEditor.dll"});
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{
                  "Mono Class Application and method CallLogCallback couldn't be found! This might lead to random "
                  "crashes later on!",
                  "Mono Class IDList couldn't be found! This might lead to random crashes later on!",
              }));
    // The absent class leaves a null entry without a line in the list above, and the rest of the
    // table is still filled.
    EXPECT_EQ(GetCommonScriptingClasses().m_ControllerColliderHit, nullptr);
    EXPECT_NE(GetCommonScriptingClasses().m_Object, nullptr);
}

TEST_F(MonoManagerTest, WithoutTheEngineAssemblyEveryTableIsEmpty)
{
    LogCapture log;
    MonoManager& manager = Load({"Absent.dll", "OrvikEditor.dll", "OrvikManagerTests.dll"});
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Loading script assembly \"Managed/Absent.dll\" failed!"}));
    // This assembly loads in the lookup test below, so the null image here comes from the failed
    // engine assembly in slot 0.
    EXPECT_EQ(manager.GetAssemblyImage(2), nullptr);
    EXPECT_EQ(manager.GetClassForClassID(kClassIDObject), nullptr);
    EXPECT_EQ(GetScriptingVTableForClassID(kClassIDObject), nullptr);
    EXPECT_EQ(GetCommonScriptingClasses().m_Object, nullptr);
    // System.Int32 lives in the core library, yet its entry is null too: without the engine
    // assembly the table is not filled in part.
    EXPECT_EQ(GetCommonScriptingClasses().m_SystemInt32, nullptr);
}

TEST_F(MonoManagerTest, ScriptClassLookupByAssemblyFileOrFullName)
{
    MonoManager& manager = Load({"OrvikEngine.dll", "OrvikEditor.dll", "OrvikManagerTests.dll"});
    EXPECT_EQ(ClassName(manager.GetScriptingClass("WrapperChecks", "OrvikManagerTests", "OrvikManagerTests.dll")),
              "OrvikManagerTests.WrapperChecks");
    // The core library is not among the loaded names, so this goes by assembly name rather than by
    // slot.
    EXPECT_EQ(ClassName(manager.GetScriptingClass("String", "System", "mscorlib")), "System.String");
    // The class exists in slot 2, but the lookup keeps to the assembly it is given and does not
    // search the others; the next line checks the same for an unknown assembly.
    EXPECT_EQ(manager.GetScriptingClass("WrapperChecks", "OrvikManagerTests", "OrvikEditor.dll"), nullptr);
    EXPECT_EQ(manager.GetScriptingClass("Object", "OrvikEngine", "NotLoaded"), nullptr);
    EXPECT_EQ(manager.GetAssemblyPath(2), "Managed/OrvikManagerTests.dll");
    EXPECT_EQ(manager.GetAssemblyPath(3), "");
}

TEST_F(MonoManagerTest, SerializedFormKeepsScriptsInIdOrderAndTheAssemblyNames)
{
    MonoManager& written = MakeManager({"OrvikEngine.dll", "OrvikEditor.dll", "Game.dll"});
    written.RegisterScript(40);
    written.RegisterScript(12);
    written.RegisterScript(40);
    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(written, bytes);

    // Created directly, because MakeManager would destroy the manager that `written` refers to.
    MonoManager* read =
        static_cast<MonoManager*>(CreateObjectFromClassId(kClassIDMonoManager, 0, nullptr, kCreateObjectDefault));
    read->RegisterScript(99); // reading replaces the set
    ReadObjectFromBuffer(*read, bytes);
    std::vector<int> scripts;
    for (const PPtr<MonoScript>& script : read->GetScripts())
        scripts.push_back(script.GetInstanceID());
    // The IDs were registered as 40, 12, 40: the duplicate collapses, the order is ascending, and
    // 99 is gone.
    EXPECT_EQ(scripts, (std::vector<int>{12, 40}));
    EXPECT_EQ(read->GetAssemblyNames(), written.GetAssemblyNames());

    TypeTree tree;
    GenerateTypeTree(*read, tree, 0);
    // Has to stop the test on failure, since front and back below need a child to exist.
    ASSERT_EQ(tree.m_Children.size(), 2u);
    EXPECT_EQ(tree.m_Version, 2);
    EXPECT_EQ(tree.m_Children.front().m_Name, "m_Scripts");
    EXPECT_EQ(tree.m_Children.front().m_Type, "set");
    EXPECT_EQ(tree.m_Children.back().m_Name, "m_AssemblyNames");
    // The fixture destroys only the manager it made itself, so this one is released here.
    DestroyEngineObject(read);
}
} // namespace
