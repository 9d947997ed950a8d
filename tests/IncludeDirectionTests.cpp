// The include direction of the engine, the tools and the shell: every #include "..." of their
// sources is checked against one table of layers, bottom first. A file may include files of its
// own layer and of the layers below. A node is a folder, or a single file where a folder is not
// one layer (the player and its level loading stand above the scripting host, the rest of Misc
// below it). Tests and benchmarks (*Tests.cpp, *Benchmarks.cpp, *TestSupport.h, *BenchSupport.h)
// are built into the test binaries and may include whatever they test.
#include "tests/LayerTable.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Bottom first. Within a layer the nodes may include each other.
const orvik_tests::LayerTable kIncludeLayers({
    // Our kits for what the platform lacks: they include nothing of the engine.
    // The game service's peer transport shares the network kit's ENet start-up.
    {"External/blitter", "External/physicskit", "External/audiokit", "External/gameservice/peer", "External/netkit"},
    // Utilities, threads and math.
    {"Runtime/Utilities", "Runtime/Threads", "Runtime/Math"},
    // The object model and its transfer protocol (every class's transfer is in its .cpp).
    {"Runtime/BaseClasses", "Runtime/Serialize"},
    // Subsystems on the object model. The packed vectors of compressed meshes sit here because
    // compressed animation clips store their rotation curves in them too.
    {"Runtime/GameCode", "Runtime/Animation",
     "Runtime/Filters/Mesh/PackedBitVector", "Runtime/Filters/Mesh/CompressedAnimationCurve"},
    // Graphics: the devices, their shaders and the textures they upload.
    {"Runtime/Graphics", "Runtime/GfxDevice", "Runtime/GfxDevice/opengles", "Runtime/GfxDevice/opengles20",
     "Runtime/Shaders", "External/shaderlang", "External/shaderlang/Library", "Runtime/Filters/Mesh"},
    // The rest of Misc: managers, operations, downloads, bundles, the screen. The shader and material
    // assets stand here: a shader is a text asset, and materials fall back to a built-in resource.
    {"Runtime/Misc", "Runtime/Shaders/Shader", "Runtime/Shaders/Material", "Runtime/Shaders/ScriptMapper",
     "Runtime/Shaders/MaterialPropertyBlock"},
    {"Runtime/Input"},
    // Cameras, culling and the render manager: they read the screen and the time manager.
    // The dynamic batcher stands with them: the render loops hand it their objects.
    {"Runtime/Camera", "Runtime/Camera/RenderLayers", "Runtime/Camera/RenderLoops",
     "Runtime/Filters/Mesh/DynamicBatcher"},
    // The filter and renderer components: the scene's view of a game object's mesh.
    {"Runtime/Filters/Misc", "Runtime/Filters/Particles", "Runtime/Filters/Deformation"},
    // Text layout and the screen-space GUI elements: fonts below, text meshes and GUI layers above.
    {"Runtime/GUI", "Runtime/Filters/Misc/TextMesh", "Runtime/Camera/RenderLayers/GUIText",
     "Runtime/Camera/RenderLayers/GUITexture"},
    // Sound: its components follow transforms and the clock, its clips come from downloads.
    {"Runtime/Audio"},
    // The scripting host.
    {"Runtime/Mono"},
    // The player over the scripting host: game objects with scripts, the frame, level loading; physics
    // writes poses into transforms and destroys broken joints.
    // Playing animations (states, binding, the component and its manager) write transforms, script
    // fields and materials and call scripts; clips and curves stay low.
    {"Runtime/Misc/GameObjectUtility", "Runtime/Misc/PlayerLoop", "Runtime/Misc/SaveAndLoadHelper",
     "Runtime/Misc/Player", "Runtime/Dynamics", "Runtime/Animation/Animation", "Runtime/Animation/AnimationState",
     "Runtime/Animation/AnimationBinder", "Runtime/Animation/AnimationManager",
     "Runtime/Filters/Particles/ParticleAutodestruct"},
    // Game networking: it reads the interface list and the quit request, broadcasts to scripts,
    // packs the state of bodies and animations, and clones and destroys what it instantiates.
    // Scripts are reached through its hooks, never by name.
    {"Runtime/Network"},
    // The bindings of the managed API.
    {"Runtime/Export"},
    // The platform layer, then the shell and the tools.
    {"PlatformDependent/Linux"},
    // The game-service client: its entry points answer scripts through the native message queue,
    // its views pause the player, its store lives in the persistent data folder.
    {"External/gameservice"},
    {"app", "tools/databuild"},
});

// Single files that are nodes of their own, without extension.
const std::set<std::string> kFileNodes = {
    "Runtime/Misc/GameObjectUtility",       "Runtime/Misc/PlayerLoop",
    "Runtime/Misc/SaveAndLoadHelper",       "Runtime/Misc/Player",
    "Runtime/Filters/Mesh/PackedBitVector", "Runtime/Filters/Mesh/CompressedAnimationCurve",
    "Runtime/Shaders/Shader",               "Runtime/Shaders/Material",
    "Runtime/Shaders/ScriptMapper",         "Runtime/Shaders/MaterialPropertyBlock",
    "Runtime/Animation/Animation",          "Runtime/Animation/AnimationState",
    "Runtime/Animation/AnimationBinder",    "Runtime/Animation/AnimationManager",
    "Runtime/Filters/Particles/ParticleAutodestruct",
    "Runtime/Filters/Mesh/DynamicBatcher",
    "Runtime/Filters/Misc/TextMesh",
    "Runtime/Camera/RenderLayers/GUIText",
    "Runtime/Camera/RenderLayers/GUITexture"};

std::string NodeOf(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const std::string stem = dot == std::string::npos ? path : path.substr(0, dot);
    if (kFileNodes.count(stem) != 0)
        return stem;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Empty when the file (a path from the repository root) may include the header (as written in
// the include); otherwise why not.
std::string CheckInclude(const std::string& file, const std::string& included)
{
    // A name without a folder is beside the including file.
    const std::string target = included.find('/') == std::string::npos ? NodeOf(file) + "/" + included : included;
    return kIncludeLayers.Check(NodeOf(file), NodeOf(target));
}

// Arrows inside one layer that run the wrong way. The device's shared code serves both back ends
// and sits below the material layer, so it names neither; of Graphics/ it reads only the pixel
// formats and the pixel conversions it uploads and reads back. A back end is made by the
// platform layer and seen by the rest of the engine only through the device interface. The
// scripting host's lowest wrappers are handed the class-ID table by the script manager above
// them. Empty when the file may include the header; otherwise why not.
const char* const kBackEnds[] = {"Runtime/GfxDevice/opengles20/", "Runtime/GfxDevice/opengles/"};
const char* const kDeviceReadsOfGraphics[] = {"Runtime/Graphics/TextureFormat.h", "Runtime/Graphics/Image.h",
                                              "Runtime/Graphics/PixelConversion.h",
                                              "Runtime/Graphics/ETC1Decompression.h"};
const char* const kAboveTheDevice[] = {"Runtime/Shaders/", "Runtime/Camera/", "Runtime/Graphics/"};
const char* const kLowestScriptingWrappers[] = {
    "Runtime/Mono/ScriptingObjectWrapper", "Runtime/Mono/ScriptingWrapperLayout", "Runtime/Mono/ScriptingObject",
    "Runtime/Mono/ScriptingMarshalling",   "Runtime/Mono/ScriptingMethodLookup",  "Runtime/Mono/MonoScriptingGCHandles",
    "Runtime/Mono/CommonScriptingClasses", "Runtime/Mono/ScriptingImages"};

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string CheckOneWayInsideALayer(const std::string& file, const std::string& included)
{
    if (included.find('/') == std::string::npos)
        return std::string(); // beside the including file
    for (const char* backEnd : kBackEnds)
    {
        if (StartsWith(included, backEnd) && !StartsWith(file, backEnd) && StartsWith(file, "Runtime/"))
            return std::string("a back end is seen only through the device interface");
    }
    const bool sharedDeviceCode =
        StartsWith(file, "Runtime/GfxDevice/") && file.find('/', std::strlen("Runtime/GfxDevice/")) == std::string::npos;
    if (sharedDeviceCode)
    {
        for (const char* read : kDeviceReadsOfGraphics)
            if (included == read)
                return std::string();
        for (const char* above : kAboveTheDevice)
            if (StartsWith(included, above))
                return std::string("the device's shared code sits below ") + above;
    }
    const size_t dot = file.rfind('.');
    const std::string stem = file.substr(0, dot);
    for (const char* wrapper : kLowestScriptingWrappers)
    {
        if (stem == wrapper && included == "Runtime/Mono/MonoManager.h")
            return std::string("the lowest wrappers are handed the class-ID table; they do not fetch it");
    }
    return std::string();
}

bool IsTestCode(const std::string& name)
{
    static const std::regex kTestFile(".*(Tests|Benchmarks)\\.cpp|.*(TestSupport|BenchSupport)\\.h");
    return std::regex_match(name, kTestFile);
}

// Every quoted include of the engine, the tools and the shell as (file, included), read once per
// process: both checks, and every repeat, walk the same tree.
const std::vector<std::pair<std::string, std::string>>& SourceIncludes()
{
    static const std::vector<std::pair<std::string, std::string>> includes = [] {
        static const std::regex kInclude("^\\s*#\\s*include\\s*\"([^\"]+)\".*");
        std::vector<std::pair<std::string, std::string>> found;
        orvik_tests::ForEachSourceFile(
            ORVIK_SOURCE_DIR, {"Runtime", "External", "PlatformDependent", "app", "tools"}, {".cpp", ".h"},
            [](const std::filesystem::path& relative) { return IsTestCode(relative.filename().string()); },
            [&](const std::string& file, const std::string& text) {
                std::istringstream in(text);
                std::string line;
                std::smatch match;
                while (std::getline(in, line))
                {
                    // The pattern needs "include"; most lines have none and skip the regex.
                    if (line.find("include") != std::string::npos && std::regex_match(line, match, kInclude))
                        found.emplace_back(file, match[1].str());
                }
            });
        return found;
    }();
    return includes;
}

// "file -> include" of every include the check refuses, with why.
std::map<std::string, std::string> RefusedIncludes(std::string (*check)(const std::string&, const std::string&))
{
    std::map<std::string, std::string> refused;
    for (const auto& include : SourceIncludes())
    {
        const std::string why = check(include.first, include.second);
        if (!why.empty())
            refused[include.first + " -> " + include.second] = why;
    }
    return refused;
}
} // namespace

TEST(IncludeDirection, TheTableRefusesUpwardIncludesAndFoldersWithoutARow)
{
    const struct
    {
        const char* file;
        const char* included;
        bool allowed;
    } cases[] = {
        {"Runtime/Mono/CoroutineRecord.cpp", "Runtime/BaseClasses/DelayedCallManager.h", true},
        {"Runtime/Mono/MonoManager.cpp", "Runtime/Misc/TextAsset.h", true}, // the rest of Misc is below
        {"Runtime/Mono/CoroutineRecord.cpp", "Runtime/Misc/PlayerLoop.h", false},
        {"Runtime/Mono/ScriptingRuntime.cpp", "Runtime/Misc/Player.h", false},
        {"Runtime/Mono/InternalCallRegistry.cpp", "Runtime/Export/WWWBindings.h", false},
        {"Runtime/Misc/AsyncOperation.cpp", "Runtime/Mono/CoroutineRecord.h", false},
        {"Runtime/Misc/PlayerLoop.cpp", "Runtime/Mono/CoroutineRecord.h", true},
        {"Runtime/GfxDevice/opengles/GfxDeviceGLES.cpp", "Runtime/Misc/ScreenManager.h", false},
        {"Runtime/BaseClasses/GameObject.cpp", "Runtime/Serialize/TransferFunctions.h", true},
        {"Runtime/Utilities/File.cpp", "Runtime/BaseClasses/BaseObject.h", false},
        {"Runtime/Utilities/File.cpp", "Helper.h", true},
        {"Runtime/Fresh/Thing.cpp", "Runtime/Utilities/File.h", false},
        {"app/PlayerGlue.cpp", "Runtime/Misc/Player.h", true},
        {"tools/databuild/DataBuild.cpp", "Runtime/Mono/MonoScript.h", true},
        {"Runtime/Export/WWWBindings.cpp", "PlatformDependent/Linux/CurlWWW.h", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.allowed, CheckInclude(c.file, c.included).empty()) << c.file << " -> " << c.included;
}

TEST(IncludeDirection, EveryIncludeOfTheEngineToolsAndShellFollowsTheLayerTable)
{
    const std::map<std::string, std::string> refused = RefusedIncludes(&CheckInclude);
    for (const auto& include : refused)
        ADD_FAILURE() << include.first << ": " << include.second;
}

TEST(IncludeDirection, TheOneWayCheckRefusesBackArrowsInsideGraphicsAndTheScriptingHost)
{
    const struct
    {
        const char* file;
        const char* included;
        bool allowed;
    } cases[] = {
        {"Runtime/GfxDevice/GpuPrograms.cpp", "Runtime/GfxDevice/opengles20/GpuProgramsGLES20.h", false},
        {"Runtime/GfxDevice/GfxDevice.cpp", "Runtime/GfxDevice/opengles/GfxDeviceGLES.h", false},
        {"Runtime/Shaders/Shader.cpp", "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h", false},
        {"Runtime/GfxDevice/opengles20/GLES2VBO.cpp", "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h", true},
        {"PlatformDependent/Linux/GLView.cpp", "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h", true},
        {"Runtime/GfxDevice/GfxDevice.cpp", "Runtime/Graphics/Texture.h", false},
        {"Runtime/GfxDevice/GfxDevice.cpp", "Runtime/Graphics/RenderTexture.h", false},
        {"Runtime/GfxDevice/GpuProgramParameters.cpp", "Runtime/Shaders/ShaderPropertyName.h", false},
        {"Runtime/GfxDevice/GfxDevice.h", "Runtime/Camera/Camera.h", false},
        {"Runtime/GfxDevice/TextureUploadGLES.cpp", "Runtime/Graphics/TextureFormat.h", true},
        {"Runtime/GfxDevice/GpuProgramParameters.cpp", "Runtime/GfxDevice/ShaderPropertyName.h", true},
        {"Runtime/Shaders/PropertySheet.cpp", "Runtime/Graphics/Texture.h", true},
        {"Runtime/Mono/ScriptingObjectWrapper.cpp", "Runtime/Mono/MonoManager.h", false},
        {"Runtime/Mono/ScriptingMarshalling.h", "Runtime/Mono/MonoManager.h", false},
        {"Runtime/Mono/MonoScript.cpp", "Runtime/Mono/MonoManager.h", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.allowed, CheckOneWayInsideALayer(c.file, c.included).empty()) << c.file << " -> " << c.included;
}

TEST(IncludeDirection, GraphicsAndTheScriptingHostKeepTheirInnerArrowsOneWay)
{
    const std::map<std::string, std::string> refused = RefusedIncludes(&CheckOneWayInsideALayer);
    for (const auto& include : refused)
        ADD_FAILURE() << include.first << ": " << include.second;
}
