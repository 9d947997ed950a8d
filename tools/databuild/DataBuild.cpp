// The data build's passes: reading the content, laying out and encoding every output, and the
// bundles of web streams. See DataBuild.h for the content layout and the rules; the manifest,
// layout, scripts, shaders and the Data folder on disk have files of their own.
#include "tools/databuild/DataBuild.h"
#include "tools/databuild/DataBuildReferences.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Utilities/StringUtility.h"
#include "tools/databuild/ClipContent.h"
#include "tools/databuild/TypeTreeCodec.h"

#include <algorithm>
#include <cstring>
#include <map>

using json = nlohmann::ordered_json;

const char* const DataBuild::kMainDataName = "mainData";
const char* const DataBuild::kDefaultResourcesName = "orvik default resources";
// The loader maps this path, in any case, to the default-resources file of the Data folder.
const char* const DataBuild::kDefaultResourcesReferenceName = "library/orvik default resources";
const char* const DataBuild::kManagedFolderName = "Managed";
const char* const DataBuild::kMarkerName = ".orvik-databuild";
const char* const DataBuild::kScriptStampName = ".orvik-scripts";

namespace
{
// Web stream file names that give the file a layout (see DataBuild::StreamFile).
const char* const kLevelFilePrefix = "BuildPlayer-";
// BuildStreamFiles lets only names with this prefix carry a bundle, and GenerateAssetBundle cuts
// off the prefix by its length to get the bundle's name.
const char* const kBundleFilePrefix = "CustomAssetBundle-";
} // namespace

// Both entry points call this first, so outputs of an earlier run can't mix with the new ones.
// m_ContentFolder is left alone because both set it right afterwards.
void DataBuild::Clear()
{
    RegisterClassesForDataBuild();
    m_Content.clear();
    m_LevelNames.clear();
    m_Files.clear();
}

// Takes its outputs from the manifest, then runs the same passes as BuildStreamFiles.
bool DataBuild::Build(const std::string& contentFolder, std::string& error)
{
    Clear();
    m_ContentFolder = contentFolder;
    if (!ReadManifest(contentFolder, error))
        return false;
    return BuildOutputs(error);
}

// Takes its outputs from the caller's list instead of a manifest. All files are added before
// BuildOutputs runs, so a file may refer to one listed after it.
bool DataBuild::BuildStreamFiles(const std::string& contentFolder, const std::vector<StreamFile>& files,
                                 std::string& error)
{
    Clear();
    m_ContentFolder = contentFolder;
    m_ScriptAssemblies.clear();
    for (const StreamFile& file : files)
    {
        const std::string where = "file \"" + file.m_Name + "\"";
        // The name decides the role: "BuildPlayer-Arena" is a level,
        // "BuildPlayer-Arena.sharedAssets" holds shared assets, and a name without the prefix
        // stays a plain stream file.
        Role role = kRoleStreamFile;
        if (BeginsWith(file.m_Name, kLevelFilePrefix))
        {
            const std::string suffix = ".sharedAssets";
            // The size test guards the subtraction, which is unsigned and would wrap for a name
            // shorter than the suffix.
            const bool shared = file.m_Name.size() > suffix.size() &&
                                file.m_Name.compare(file.m_Name.size() - suffix.size(), suffix.size(), suffix) == 0;
            role = shared ? kRoleSharedAssets : kRoleLevel;
        }
        if (!file.m_Bundle.is_null() && !BeginsWith(file.m_Name, kBundleFilePrefix))
        {
            error = where + ": only a \"CustomAssetBundle-\" file holds a bundle";
            return false;
        }
        const int output = AddOutput(file.m_Name, file.m_Name, role);
        // Only stored for now. The references in the description can be resolved once every file
        // is laid out, so GenerateAssetBundle reads it later.
        m_Files[output].m_Bundle = file.m_Bundle;
        if (!AddContentList(json(file.m_Content), where, output, error))
            return false;
    }
    return BuildOutputs(error);
}

// The order of the passes matters: each one relies on what the earlier ones left in m_Files. The
// first failure stops the build with its message in `error`.
bool DataBuild::BuildOutputs(std::string& error)
{
    if (!PrepareShaders(error) || !PrepareScripts(error))
        return false;
    // Every file is laid out before any reference is followed, since a reference may point into a
    // later file and needs the path ID its target has there.
    for (size_t output = 0; output < m_Files.size(); ++output)
    {
        if (!LayOut(static_cast<int>(output), error))
            return false;
    }
    // Must precede the bundle and encoding passes, which both read the objects' fields, including
    // links between components and game objects.
    if (!AttachComponents(error))
        return false;
    ListShadersInScriptMapper();
    // Bundles come after all other field changes, because their preload tables are found by
    // walking the finished fields. They come before encoding, because the bundle object itself is
    // written there.
    for (size_t output = 0; output < m_Files.size(); ++output)
    {
        if (!m_Files[output].m_Bundle.is_null() && !GenerateAssetBundle(static_cast<int>(output), error))
            return false;
    }
    // The dependency walk numbered external files; the files number them afresh, in use order.
    for (OutputFile& file : m_Files)
        file.m_Externals.clear();
    for (size_t output = 0; output < m_Files.size(); ++output)
    {
        if (!Encode(static_cast<int>(output), error))
            return false;
    }
    return true;
}

// Walks references with an explicit stack of (output, path ID) pairs. `objects` is both the result
// and the record of what was visited, so pass it in empty. If A references B then C, and B also
// references C, the result is A, B, C.
bool DataBuild::CollectDependencies(int output, int pathID, std::vector<std::pair<int, int>>& objects,
                                    std::string& error)
{
    // Depth first, each object after the one that first references it.
    std::vector<std::pair<int, int>> pending(1, std::make_pair(output, pathID));
    // The encoded bytes are thrown away. Encoding is run only because it resolves each reference
    // on the way, so the walk sees the references the encoder sees.
    std::vector<uint8_t> scratch;
    while (!pending.empty())
    {
        const std::pair<int, int> next = pending.back();
        pending.pop_back();
        // An object can be pending several times before its first visit. Skipping it here keeps
        // the result free of duplicates and ends the walk on reference cycles.
        if (std::find(objects.begin(), objects.end(), next) != objects.end())
            continue;
        objects.push_back(next);
        const OutputObject* object = FindOutputObject(next.first, next.second);
        std::string problem;
        const ClassTypeTrees::Entry* entry = object != nullptr ? m_Trees.Find(object->m_ClassID, problem) : nullptr;
        if (entry == nullptr)
        {
            error = (object != nullptr ? object->m_Label : m_Files[next.first].m_Name) + ": " + problem;
            return false;
        }
        std::vector<std::pair<int, int>> referenced;
        References references(*this, next.first, object->m_Content);
        references.CollectInto(&referenced);
        scratch.clear();
        if (!EncodeObjectFields(entry->m_Tree, object->m_Fields, entry->m_Defaults, references, scratch, problem))
        {
            error = object->m_Label + ": " + problem;
            return false;
        }
        // Pushed in reverse so that the first reference ends on top of the stack and is visited
        // next.
        pending.insert(pending.end(), referenced.rbegin(), referenced.rend());
    }
    return true;
}

// Turns the file's bundle description into the fields of its bundle object. It needs a description
// that isn't null and a laid-out file whose first object is the bundle.
bool DataBuild::GenerateAssetBundle(int output, std::string& error)
{
    OutputFile& file = m_Files[output];
    const json& description = file.m_Bundle;
    const std::string where = "file \"" + file.m_Name + "\": bundle";
    // A description that isn't an object already has a shape problem, so the short circuit below
    // keeps value() from being called on it, which would throw.
    const std::string shapeProblem = ShapeProblem(description, {"assets", "mainAsset"});
    if (!shapeProblem.empty() || !description.value("assets", json::array()).is_array())
    {
        error = where + ": expected {\"assets\": [{\"path\", \"asset\"}, ...], \"mainAsset\": reference}" +
                (description.is_object() && !shapeProblem.empty() ? " (" + shapeProblem + ")" : std::string());
        return false;
    }
    // The description belongs to no content object, so -1 stands where other callers pass an
    // object's m_Content.
    References resolver(*this, output, -1);
    json preloadTable = json::array();
    json container = json::array();
    // Each asset's slice of the preload table, by asset: an asset listed twice shares its slice.
    std::map<std::pair<int, int>, std::pair<int, int>> slices;
    // Resolves one reference and fills `info` with its target and its slice of the preload table.
    // With a first asset of 3 objects and a second of 2, the slices are (0, 3) and (3, 2). An
    // object both depend on appears in both slices, as each must be contiguous.
    auto describe = [&](const json& reference, json& info, std::string& problem)
    {
        int targetOutput = -1;
        const OutputObject* target = nullptr;
        if (!resolver.Resolve(reference, targetOutput, target, problem))
            return false;
        const std::pair<int, int> asset(targetOutput, target->m_PathID);
        std::map<std::pair<int, int>, std::pair<int, int>>::iterator slice = slices.find(asset);
        if (slice == slices.end())
        {
            std::vector<std::pair<int, int>> objects;
            if (!CollectDependencies(asset.first, asset.second, objects, problem))
                return false;
            // The start index is the table's size before this asset's objects are appended, so
            // this must stay ahead of the loop.
            slice = slices.emplace(asset, std::make_pair(int(preloadTable.size()), int(objects.size()))).first;
            for (const std::pair<int, int>& object : objects)
                preloadTable.push_back({{"file", m_Files[object.first].m_ReferenceName}, {"pathID", object.second}});
        }
        info = {{"preloadIndex", slice->second.first},
                {"preloadSize", slice->second.second},
                {"asset", {{"file", m_Files[asset.first].m_ReferenceName}, {"pathID", asset.second}}}};
        return true;
    };
    // value() returns a copy, which the const reference keeps alive to the end of the function.
    // Without "assets" the list is empty, and so is the container.
    const json& assets = description.value("assets", json::array());
    for (size_t i = 0; i < assets.size(); ++i)
    {
        const std::string itemWhere = where + ".assets[" + std::to_string(i) + "]";
        const json& item = assets[i];
        if (!ShapeProblem(item, {"path", "asset"}).empty() || !item.value("path", json()).is_string() || !item.contains("asset"))
        {
            error = itemWhere + ": expected {\"path\": text, \"asset\": reference}";
            return false;
        }
        json info;
        std::string problem;
        if (!describe(item["asset"], info, problem))
        {
            error = itemWhere + ": " + problem;
            return false;
        }
        // Paths are stored in lower case, so "Assets/Ball.prefab" becomes "assets/ball.prefab".
        // Entries keep the order of the description.
        container.push_back({{"first", ToLowerString(item["path"].get<std::string>())}, {"second", info}});
    }
    // A missing or null main asset keeps this value: an empty slice and a null reference.
    json mainAsset = {{"preloadIndex", 0}, {"preloadSize", 0}, {"asset", nullptr}};
    if (description.contains("mainAsset") && !description["mainAsset"].is_null())
    {
        std::string problem;
        // Goes through the same lambda as the listed assets, so a main asset that is also listed
        // reuses its slice and adds nothing to the table.
        if (!describe(description["mainAsset"], mainAsset, problem))
        {
            error = where + ".mainAsset: " + problem;
            return false;
        }
    }
    OutputObject& bundle = file.m_Objects.front();
    // Replaces all the fields the bundle object had. The name is what follows the prefix:
    // "CustomAssetBundle-props" gives "props".
    bundle.m_Fields = {{"m_Name", file.m_Name.substr(std::strlen(kBundleFilePrefix))},
                       {"m_PreloadTable", preloadTable},
                       {"m_Container", container},
                       {"m_MainAsset", mainAsset}};
    return true;
}

// Encodes the file's objects in order, then adds the external files they turned out to use, and
// writes the result to m_Bytes.
bool DataBuild::Encode(int output, std::string& error)
{
    OutputFile& file = m_Files[output];
    SerializedFileWriter writer;
    std::vector<uint8_t> bytes;
    for (const OutputObject& object : file.m_Objects)
    {
        std::string problem;
        std::string scriptClass;
        if (object.m_ClassID == kClassIDMonoBehaviour && !ScriptClassOf(object, scriptClass, problem))
        {
            error = object.m_Label + ": " + problem;
            return false;
        }
        // A behaviour's script fields come from a fresh instance of its class.
        const ClassTypeTrees::Entry* entry = nullptr;
        // An empty script class, as for any object that isn't a MonoBehaviour, selects the engine
        // class's tree. If the scripts fail to load, `entry` stays null and the check below
        // reports the problem.
        if (scriptClass.empty())
            entry = m_Trees.Find(object.m_ClassID, problem);
        else if (LoadScriptsForTrees(problem))
            entry = m_Trees.FindScript(scriptClass, problem);
        if (entry == nullptr)
        {
            error = object.m_Label + ": " + problem;
            return false;
        }
        References references(*this, output, object.m_Content);
        bytes.clear();
        // A compressed clip given with plain rotation curves is stored packed.
        json clipFields;
        // Packing works on a copy, so the output object keeps its plain curves. Other classes are
        // encoded straight from their own fields without copying.
        const bool packedClip = object.m_ClassID == kClassIDAnimationClip;
        if (packedClip)
        {
            clipFields = object.m_Fields;
            if (!PackCompressedClipRotations(*entry, clipFields, problem))
            {
                error = object.m_Label + ": " + problem;
                return false;
            }
        }
        if (!EncodeObjectFields(entry->m_Tree, packedClip ? clipFields : object.m_Fields, entry->m_Defaults, references,
                                bytes, problem))
        {
            error = object.m_Label + ": " + problem;
            return false;
        }
        writer.AddObject(object.m_PathID, object.m_ClassID, bytes.data(), bytes.size());
    }
    // Must follow the object loop, since encoding is what fills m_Externals. The order is kept
    // because the encoded references identify a file by its number in this list.
    for (int target : file.m_Externals)
    {
        ExternalReference reference;
        reference.m_PathName = m_Files[target].m_ReferenceName;
        writer.AddExternalReference(reference);
    }
    if (!writer.WriteToMemory(file.m_Bytes))
    {
        error = file.m_Name + ": the serialized-file writer refused the file";
        return false;
    }
    return true;
}
