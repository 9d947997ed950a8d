// The data build's layout, reference resolution, encoding and folder replacement. See
// DataBuild.h for the content layout and the rules.
#include "tools/databuild/DataBuild.h"

#include "External/audiokit/AudioKit.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Utilities/StringUtility.h"
#include "Runtime/Mono/MonoBehaviourSerialization.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/File.h"
#include "tools/databuild/ClipContent.h"
#include "tools/databuild/ScriptAssembly.h"
#include "tools/databuild/ShaderContent.h"
#include "tools/databuild/TextureContent.h"
#include "Runtime/Graphics/Image.h"
#include "tools/databuild/TypeTreeCodec.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

const char* const DataBuild::kMainDataName = "mainData";
const char* const DataBuild::kDefaultResourcesName = "orvik default resources";
// The loader maps this path, in any case, to the default-resources file of the Data folder.
const char* const DataBuild::kDefaultResourcesReferenceName = "library/orvik default resources";
const char* const DataBuild::kManagedFolderName = "Managed";
const char* const DataBuild::kMarkerName = ".orvik-databuild";
const char* const DataBuild::kScriptStampName = ".orvik-scripts";

namespace
{
const char* const kManifestName = "build.json";
// Web stream file names that give the file a layout (see DataBuild::StreamFile).
const char* const kLevelFilePrefix = "BuildPlayer-";
const char* const kBundleFilePrefix = "CustomAssetBundle-";

std::string NormalizeContentPath(const std::string& path)
{
    return fs::path(path).lexically_normal().generic_string();
}

// The absolute path with symbolic links resolved as far as it exists, without a trailing
// separator (so that "out/" names the folder "out").
fs::path ResolvePath(const std::string& path, std::error_code& code)
{
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, code), code);
    while (!resolved.has_filename() && resolved.has_relative_path())
        resolved = resolved.parent_path();
    return resolved;
}

// `inner` is `outer` or lies inside it; both resolved.
bool IsWithin(const fs::path& inner, const fs::path& outer)
{
    fs::path::const_iterator at = inner.begin();
    for (const fs::path& part : outer)
    {
        if (at == inner.end() || *at != part)
            return false;
        ++at;
    }
    return true;
}

// Only what the build wrote may be replaced or deleted: a folder holding the marker, or an
// empty one, which holds nothing to lose.
bool MayReplace(const fs::path& folder)
{
    std::error_code code;
    const fs::file_status status = fs::symlink_status(folder, code);
    if (!fs::exists(status))
        return true;
    return fs::is_directory(status) &&
           (fs::is_regular_file(fs::symlink_status(folder / DataBuild::kMarkerName, code)) ||
            fs::is_empty(folder, code));
}
} // namespace

// Resolves the references of one object while it is encoded.
class DataBuild::References : public ReferenceCodec
{
public:
    References(DataBuild& build, int output, int content) : m_Build(build), m_Output(output), m_Content(content) {}

    // Records every object referenced, as (output, path ID), in field order.
    void CollectInto(std::vector<std::pair<int, int>>* collected) { m_Collected = collected; }

    bool Encode(const json& value, const std::string& className, int32_t& fileID, int32_t& pathID,
                std::string& error) override
    {
        fileID = pathID = 0;
        if (value.is_null())
            return true;
        int targetOutput = -1;
        const OutputObject* target = nullptr;
        const int expected = ClassNameToId(className);
        if (expected == kClassIDShader && value.is_string() && m_Content >= 0 &&
            m_Build.m_Content[m_Content].m_File->FindObject(value.get<std::string>()) < 0)
        {
            // A shader by the name its text declares.
            std::pair<int, int> place;
            if (!m_Build.FindDeclaredShader(value.get<std::string>(), place, error))
                return false;
            targetOutput = m_Build.m_Content[place.first].m_Output;
            target = m_Build.FindOutputObject(targetOutput, m_Build.m_Content[place.first].m_PathIDs[place.second]);
        }
        else if (!Resolve(value, targetOutput, target, error))
            return false;

        if (expected >= 0 && !IsClassDerivedFrom(target->m_ClassID, expected))
        {
            error = value.dump(-1, ' ', false, json::error_handler_t::replace) + " is a " +
                    ClassIdToName(target->m_ClassID) + ", not a " + className;
            return false;
        }
        // "$Name": a script field's managed class; the target's managed class must be it or
        // derive from it.
        if (!className.empty() && className[0] == '$')
        {
            std::string targetClass;
            if (!m_Build.ManagedClassFits(*target, className.substr(1), targetClass, error))
                return false;
            if (!targetClass.empty())
            {
                error = value.dump(-1, ' ', false, json::error_handler_t::replace) + " is a " + targetClass +
                        ", not a " + className.substr(1);
                return false;
            }
        }
        pathID = target->m_PathID;
        fileID = targetOutput == m_Output ? 0 : ExternalFileID(targetOutput);
        if (m_Collected != nullptr)
            m_Collected->push_back(std::make_pair(targetOutput, pathID));
        return true;
    }

    json Decode(int32_t, int32_t) override { return nullptr; }

    // The object a content reference names (not null).
    bool Resolve(const json& value, int& targetOutput, const OutputObject*& target, std::string& error)
    {
        if (value.is_string() && m_Content >= 0)
        {
            if (!FindNamed(m_Content, value.get<std::string>(), targetOutput, target, error))
                return false;
        }
        else if (value.is_object() && value.size() == 2 && value.contains("file") && value["file"].is_string() &&
                 value.contains("name") && value["name"].is_string())
        {
            const int content = m_Build.FindContent(value["file"].get<std::string>());
            if (content < 0)
            {
                error = "no content file \"" + value["file"].get<std::string>() + "\" in the build";
                return false;
            }
            if (!FindNamed(content, value["name"].get<std::string>(), targetOutput, target, error))
                return false;
        }
        else if (value.is_object() && value.size() == 2 && value.contains("file") && value["file"].is_string() &&
                 value.contains("pathID") && value["pathID"].is_number_integer())
        {
            const std::string& file = value["file"].get_ref<const std::string&>();
            targetOutput = m_Build.FindOutput(file);
            if (targetOutput < 0)
            {
                error = "no Data file \"" + file + "\" in the build";
                return false;
            }
            const int64_t id = value["pathID"].get<int64_t>();
            target = id > 0 && id <= INT32_MAX ? m_Build.FindOutputObject(targetOutput, static_cast<int>(id)) : nullptr;
            if (target == nullptr)
            {
                error = "no object with path ID " + std::to_string(id) + " in \"" + file + "\"";
                return false;
            }
        }
        else
        {
            error = "expected a reference (null, a name, {\"file\", \"name\"} or {\"file\", \"pathID\"}), got " +
                    value.dump(-1, ' ', false, json::error_handler_t::replace);
            return false;
        }
        return true;
    }

private:
    bool FindNamed(int content, const std::string& name, int& output, const OutputObject*& target, std::string& error)
    {
        const ContentFile& file = *m_Build.m_Content[content].m_File;
        const int index = file.FindObject(name);
        if (index < 0)
        {
            error = "no object named \"" + name + "\" in " + file.GetDisplayPath();
            return false;
        }
        output = m_Build.m_Content[content].m_Output;
        target = m_Build.FindOutputObject(output, m_Build.m_Content[content].m_PathIDs[index]);
        return true;
    }

    int ExternalFileID(int targetOutput)
    {
        std::vector<int>& externals = m_Build.m_Files[m_Output].m_Externals;
        std::vector<int>::iterator found = std::find(externals.begin(), externals.end(), targetOutput);
        if (found == externals.end())
            found = externals.insert(externals.end(), targetOutput);
        return static_cast<int>(found - externals.begin()) + 1;
    }

    DataBuild& m_Build;
    int m_Output;
    int m_Content;
    std::vector<std::pair<int, int>>* m_Collected = nullptr;
};

void DataBuild::Clear()
{
    RegisterClassesForDataBuild();
    m_Content.clear();
    m_Files.clear();
}

bool DataBuild::Build(const std::string& contentFolder, std::string& error)
{
    Clear();
    m_ContentFolder = contentFolder;
    if (!ReadManifest(contentFolder, error))
        return false;
    return BuildOutputs(error);
}

bool DataBuild::BuildStreamFiles(const std::string& contentFolder, const std::vector<StreamFile>& files,
                                 std::string& error)
{
    Clear();
    m_ContentFolder = contentFolder;
    m_ScriptSources.clear();
    for (const StreamFile& file : files)
    {
        const std::string where = "file \"" + file.m_Name + "\"";
        Role role = kRoleStreamFile;
        if (BeginsWith(file.m_Name, kLevelFilePrefix))
        {
            const std::string suffix = ".sharedAssets";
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
        m_Files[output].m_Bundle = file.m_Bundle;
        if (!AddContentList(json(file.m_Content), where, output, error))
            return false;
    }
    return BuildOutputs(error);
}

bool DataBuild::BuildOutputs(std::string& error)
{
    if (!PrepareShaders(error) || !PrepareScripts(error))
        return false;
    for (size_t output = 0; output < m_Files.size(); ++output)
    {
        if (!LayOut(static_cast<int>(output), error))
            return false;
    }
    ListShadersInScriptMapper();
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

bool DataBuild::CollectDependencies(int output, int pathID, std::vector<std::pair<int, int>>& objects,
                                    std::string& error)
{
    // Depth first, each object after the one that first references it.
    std::vector<std::pair<int, int>> pending(1, std::make_pair(output, pathID));
    std::vector<uint8_t> scratch;
    while (!pending.empty())
    {
        const std::pair<int, int> next = pending.back();
        pending.pop_back();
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
        pending.insert(pending.end(), referenced.rbegin(), referenced.rend());
    }
    return true;
}

bool DataBuild::GenerateAssetBundle(int output, std::string& error)
{
    OutputFile& file = m_Files[output];
    const json& description = file.m_Bundle;
    const std::string where = "file \"" + file.m_Name + "\": bundle";
    const std::string shapeProblem = ShapeProblem(description, {"assets", "mainAsset"});
    if (!shapeProblem.empty() || !description.value("assets", json::array()).is_array())
    {
        error = where + ": expected {\"assets\": [{\"path\", \"asset\"}, ...], \"mainAsset\": reference}" +
                (description.is_object() && !shapeProblem.empty() ? " (" + shapeProblem + ")" : std::string());
        return false;
    }
    References resolver(*this, output, -1);
    json preloadTable = json::array();
    json container = json::array();
    // Each asset's slice of the preload table, by asset: an asset listed twice shares its slice.
    std::map<std::pair<int, int>, std::pair<int, int>> slices;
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
            slice = slices.emplace(asset, std::make_pair(int(preloadTable.size()), int(objects.size()))).first;
            for (const std::pair<int, int>& object : objects)
                preloadTable.push_back({{"file", m_Files[object.first].m_ReferenceName}, {"pathID", object.second}});
        }
        info = {{"preloadIndex", slice->second.first},
                {"preloadSize", slice->second.second},
                {"asset", {{"file", m_Files[asset.first].m_ReferenceName}, {"pathID", asset.second}}}};
        return true;
    };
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
        container.push_back({{"first", ToLowerString(item["path"].get<std::string>())}, {"second", info}});
    }
    json mainAsset = {{"preloadIndex", 0}, {"preloadSize", 0}, {"asset", nullptr}};
    if (description.contains("mainAsset") && !description["mainAsset"].is_null())
    {
        std::string problem;
        if (!describe(description["mainAsset"], mainAsset, problem))
        {
            error = where + ".mainAsset: " + problem;
            return false;
        }
    }
    OutputObject& bundle = file.m_Objects.front();
    bundle.m_Fields = {{"m_Name", file.m_Name.substr(std::strlen(kBundleFilePrefix))},
                       {"m_PreloadTable", preloadTable},
                       {"m_Container", container},
                       {"m_MainAsset", mainAsset}};
    return true;
}

bool DataBuild::ReadManifest(const std::string& contentFolder, std::string& error)
{
    const std::string manifestPath = (fs::path(contentFolder) / kManifestName).string();
    json manifest;
    if (!ParseJsonFile(manifestPath, manifestPath, manifest, error))
        return false;
    const std::string shapeProblem = ShapeProblem(manifest, {"settings", "levels", "defaultResources", "scripts"});
    if (!shapeProblem.empty())
    {
        error = manifestPath + ": " + shapeProblem;
        return false;
    }
    const json& levels = manifest.value("levels", json());
    if (!levels.is_array() || levels.empty())
    {
        error = manifestPath + ": \"levels\" must list at least level 0";
        return false;
    }

    for (size_t level = 0; level < levels.size(); ++level)
    {
        const std::string where = manifestPath + ": levels[" + std::to_string(level) + "]";
        const std::string levelProblem = ShapeProblem(levels[level], {"scene", "sharedAssets"});
        if (!levelProblem.empty())
        {
            error = where + ": " + levelProblem;
            return false;
        }
        const int scene = level == 0 ? AddOutput(kMainDataName, kMainDataName, kRoleMainData)
                                     : AddOutput("level" + std::to_string(level - 1), "", kRoleLevel);
        const std::string assetsName = "sharedassets" + std::to_string(level) + ".assets";
        const int assets = AddOutput(assetsName, assetsName, kRoleSharedAssets);
        if (level == 0 &&
            !AddContentList(manifest.value("settings", json::array()), manifestPath + ": settings", scene, error))
            return false;
        if (!AddContentList(levels[level].value("scene", json::array()), where + ".scene", scene, error) ||
            !AddContentList(levels[level].value("sharedAssets", json::array()), where + ".sharedAssets", assets, error))
            return false;
    }
    const json& scripts = manifest.value("scripts", json::array());
    if (!scripts.is_array())
    {
        error = manifestPath + ": \"scripts\" must list C# files or folders";
        return false;
    }
    m_ScriptSources.clear();
    for (size_t i = 0; i < scripts.size(); ++i)
    {
        const std::string where = manifestPath + ": scripts[" + std::to_string(i) + "]";
        std::string path;
        if (!scripts[i].is_string())
        {
            error = where + ": expected a path";
            return false;
        }
        if (!CheckContentPath(scripts[i].get<std::string>(), where, path, error))
            return false;
        const fs::path full = fs::path(m_ContentFolder) / path;
        std::error_code code;
        if (fs::is_directory(full, code))
        {
            std::vector<std::string> found;
            for (fs::recursive_directory_iterator it(full, code), end; !code && it != end; it.increment(code))
            {
                if (it->is_regular_file(code) && it->path().extension() == ".cs")
                    found.push_back(fs::relative(it->path(), m_ContentFolder, code).string());
            }
            std::sort(found.begin(), found.end());
            m_ScriptSources.insert(m_ScriptSources.end(), found.begin(), found.end());
        }
        else if (fs::is_regular_file(full, code))
            m_ScriptSources.push_back(path);
        else
        {
            error = where + ": \"" + path + "\" is neither a C# file nor a folder";
            return false;
        }
    }
    for (const std::string& extra : m_ExtraScripts)
    {
        std::error_code code;
        const fs::path full = fs::absolute(extra, code);
        if (code || !fs::is_regular_file(full, code))
        {
            error = "the script \"" + extra + "\" is not a file";
            return false;
        }
        m_ScriptSources.push_back(full.string());
    }
    const int resources = AddOutput(kDefaultResourcesName, kDefaultResourcesReferenceName, kRoleDefaultResources);
    return AddContentList(manifest.value("defaultResources", json::array()), manifestPath + ": defaultResources",
                          resources, error);
}

int DataBuild::AddOutput(const std::string& name, const std::string& referenceName, Role role)
{
    OutputFile file;
    file.m_Name = name;
    file.m_Role = role;
    // Level files are referenced as themselves; the reference name is the file name.
    file.m_ReferenceName = referenceName.empty() ? name : referenceName;
    m_Files.push_back(std::move(file));
    return static_cast<int>(m_Files.size()) - 1;
}

bool DataBuild::AddContentList(const json& list, const std::string& where, int output, std::string& error)
{
    if (!list.is_array())
    {
        error = where + ": expected a list of content files";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i)
    {
        const std::string itemWhere = where + "[" + std::to_string(i) + "]";
        if (!list[i].is_string())
        {
            error = itemWhere + ": expected a content file path";
            return false;
        }
        // Entries stay inside the content folder, whose files are the build's dependencies.
        const std::string& entry = list[i].get_ref<const std::string&>();
        const fs::path entryPath(entry);
        if (entryPath.is_absolute() || std::find(entryPath.begin(), entryPath.end(), "..") != entryPath.end())
        {
            error = itemWhere + ": \"" + entry + "\" is not a path inside the content folder";
            return false;
        }
        const std::string path = NormalizeContentPath(entry);
        std::error_code code;
        const fs::path resolved = ResolvePath((fs::path(m_ContentFolder) / path).string(), code);
        if (code || !IsWithin(resolved, ResolvePath(m_ContentFolder, code)))
        {
            error = itemWhere + ": \"" + entry + "\" leads outside the content folder, to " + resolved.string();
            return false;
        }
        // Links resolved: two names of one file would make two copies of its objects.
        const std::vector<Content>::const_iterator same = std::find_if(
            m_Content.begin(), m_Content.end(), [&](const Content& known) { return known.m_ResolvedPath == resolved; });
        if (same != m_Content.end())
        {
            const std::string& first = same->m_File->GetDisplayPath();
            error = itemWhere + ": \"" + path + "\" is listed twice" +
                    (first == (fs::path(m_ContentFolder) / path).string() ? std::string()
                                                                          : " (it is the file " + first + ")");
            return false;
        }
        std::unique_ptr<ContentFile> content(new ContentFile());
        const std::string fullPath = (fs::path(m_ContentFolder) / path).string();
        if (!content->Load(fullPath, fullPath, error))
            return false;
        const size_t objectCount = content->GetObjects().size();
        m_Content.push_back({std::move(content), resolved, output, std::vector<int>(objectCount, 0)});
    }
    return true;
}

int DataBuild::FindContent(const std::string& path) const
{
    const std::string wanted = (fs::path(m_ContentFolder) / NormalizeContentPath(path)).string();
    for (size_t i = 0; i < m_Content.size(); ++i)
    {
        if (m_Content[i].m_File->GetDisplayPath() == wanted)
            return static_cast<int>(i);
    }
    return -1;
}

int DataBuild::FindOutput(const std::string& referenceName) const
{
    for (size_t i = 0; i < m_Files.size(); ++i)
    {
        // The loader matches the default-resources path in any case.
        if (m_Files[i].m_ReferenceName == referenceName ||
            (m_Files[i].m_Role == kRoleDefaultResources && ToLowerString(referenceName) == m_Files[i].m_ReferenceName))
            return static_cast<int>(i);
    }
    return -1;
}

const DataBuild::OutputObject* DataBuild::FindOutputObject(int output, int pathID) const
{
    const std::vector<OutputObject>& objects = m_Files[output].m_Objects;
    std::vector<OutputObject>::const_iterator found =
        std::lower_bound(objects.begin(), objects.end(), pathID,
                         [](const OutputObject& object, int id) { return object.m_PathID < id; });
    return found != objects.end() && found->m_PathID == pathID ? &*found : nullptr;
}

bool DataBuild::LayOut(int output, std::string& error)
{
    Classified classified;
    if (!Classify(output, classified, error))
        return false;
    const size_t fixedCount = PlaceByRole(output, classified);
    OutputFile& file = m_Files[output];
    if (file.m_Role == kRoleMainData)
        AddScriptAssets(file);
    OrderShaders(file.m_Objects);
    if (!NumberObjects(file, fixedCount, error))
        return false;
    if (file.m_Role == kRoleMainData)
        LinkScriptAssets(file);
    std::stable_sort(file.m_Objects.begin(), file.m_Objects.end(),
                     [](const OutputObject& a, const OutputObject& b) { return a.m_PathID < b.m_PathID; });
    // A PreloadData the build made lists every other object of the file.
    for (OutputObject& object : file.m_Objects)
    {
        if (object.m_ClassID != kClassIDPreloadData || object.m_Content >= 0)
            continue;
        json assets = json::array();
        for (const OutputObject& other : file.m_Objects)
            if (&other != &object)
                assets.push_back({{"file", file.m_ReferenceName}, {"pathID", other.m_PathID}});
        object.m_Fields["m_Assets"] = std::move(assets);
    }
    for (const OutputObject& object : file.m_Objects)
    {
        if (object.m_Content >= 0)
            m_Content[object.m_Content].m_PathIDs[object.m_ContentItem] = object.m_PathID;
    }
    return CheckShaderOrder(file, error);
}

int DataBuild::PinnedPathID(const OutputObject& object) const
{
    return object.m_Content >= 0 ? m_Content[object.m_Content].m_File->GetObjects()[object.m_ContentItem].m_PathID : 0;
}

bool DataBuild::NumberObjects(OutputFile& file, size_t fixedCount, std::string& error) const
{
    std::map<int, const OutputObject*> taken;
    for (size_t i = 0; i < file.m_Objects.size(); ++i)
    {
        OutputObject& object = file.m_Objects[i];
        const int pinned = PinnedPathID(object);
        object.m_PathID = i < fixedCount ? static_cast<int>(i) + 1 : pinned;
        if (pinned != 0 && pinned != object.m_PathID)
        {
            error = object.m_Label + ": \"pathID\" " + std::to_string(pinned) + ": the loader finds this object at path ID " +
                    std::to_string(object.m_PathID) + " of \"" + file.m_Name + "\"";
            return false;
        }
        if (object.m_PathID == 0)
            continue;
        const auto inserted = taken.emplace(object.m_PathID, &object);
        if (!inserted.second)
        {
            error = object.m_Label + ": path ID " + std::to_string(object.m_PathID) + " of \"" + file.m_Name +
                    "\" is taken by " + inserted.first->second->m_Label;
            return false;
        }
    }
    int next = 1;
    for (OutputObject& object : file.m_Objects)
    {
        if (object.m_PathID != 0)
            continue;
        while (taken.count(next))
            ++next;
        object.m_PathID = next++;
    }
    return true;
}

namespace
{
// The encoded bytes become m_AudioData; m_Type and m_Format come from the kit's probe unless the
// content gives them. Data no decoder takes fails the build.
bool SetAudioClipData(const std::string& label, const std::string& path, const std::string& bytes,
                      nlohmann::ordered_json& fields, std::string& error)
{
    audiokit::DecodedInfo info;
    const int result = audiokit::ProbeSound(bytes.data(), bytes.size(), &info);
    if (result != audiokit::kOK)
    {
        error = label + ": \"" + path + "\" is no sound the audio kit can decode: " + audiokit::GetErrorString(result);
        return false;
    }
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    for (char byte : bytes)
        data.push_back(static_cast<uint8_t>(byte));
    if (!fields.contains("m_AudioData"))
        fields["m_AudioData"] = std::move(data);
    if (!fields.contains("m_Type"))
        fields["m_Type"] = info.type;
    if (!fields.contains("m_Format"))
        fields["m_Format"] = info.format;
    return true;
}
} // namespace

bool DataBuild::MakeOutputObject(int content, int item, Role role, OutputObject& object, std::string& error) const
{
    const ContentFile::Object& source = m_Content[content].m_File->GetObjects()[item];
    object = {0, source.m_ClassID, content, item, source.m_Fields, source.m_Label};
    if (!source.m_Script.empty())
    {
        const size_t index =
            std::find(m_ScriptClasses.begin(), m_ScriptClasses.end(), source.m_Script) - m_ScriptClasses.begin();
        // "mainData" is laid out first; its own behaviours learn the path ID in AddScriptAssets.
        object.m_Fields["m_Script"] = {
            {"file", kMainDataName},
            {"pathID", role == kRoleMainData ? -static_cast<int>(index) - 1 : m_ScriptPathIDs[index]}};
    }
    if (IsClassDerivedFrom(source.m_ClassID, kClassIDTexture2D))
        return MakeTextureObject(source, object, error);
    if (!source.m_File.empty())
    {
        std::string path, bytes;
        if (!CheckContentPath(source.m_File, source.m_Label + ": \"file\"", path, error))
            return false;
        if (!ReadWholeFile(bytes, (fs::path(m_ContentFolder) / path).string()))
        {
            error = source.m_Label + ": cannot read \"" + path + "\"";
            return false;
        }
        if (source.m_ClassID == kClassIDAudioClip)
            return SetAudioClipData(source.m_Label, path, bytes, object.m_Fields, error);
        object.m_Fields["m_Script"] = bytes;
        object.m_Fields["m_PathName"] = path;
        const auto shader = m_ShaderInfos.find(std::make_pair(content, item));
        if (shader != m_ShaderInfos.end() && !object.m_Fields.contains("m_Name"))
            object.m_Fields["m_Name"] = shader->second.m_Name;
    }
    return true;
}

bool DataBuild::MakeTextureObject(const ContentFile::Object& source, OutputObject& object, std::string& error) const
{
    std::vector<std::string> files = source.m_Files;
    if (!source.m_File.empty())
        files.push_back(source.m_File);
    std::vector<std::unique_ptr<Image>> pictures;
    for (const std::string& file : files)
    {
        std::string path, bytes, problem;
        if (!CheckContentPath(file, source.m_Label + ": \"file\"", path, error))
            return false;
        if (!ReadWholeFile(bytes, (fs::path(m_ContentFolder) / path).string()))
        {
            error = source.m_Label + ": cannot read \"" + path + "\"";
            return false;
        }
        pictures.emplace_back();
        if (!DecodeTexturePicture(bytes, pictures.back(), problem))
        {
            error = source.m_Label + ": \"" + path + "\" " + problem;
            return false;
        }
    }
    const json mipMapField = object.m_Fields.contains("m_MipMap") ? object.m_Fields["m_MipMap"] : json(0);
    const bool mipMap = mipMapField.is_boolean() ? mipMapField.get<bool>()
                                                 : mipMapField.is_number() && mipMapField.get<double>() != 0;
    // A generated picture is made again in the wanted format, with its mip maps or in the class's shape.
    if (pictures.empty() && source.m_Generated &&
        (!source.m_Format.empty() || mipMap || source.m_ClassID != kClassIDTexture2D))
    {
        pictures.emplace_back();
        if (!PictureFromTextureFields(object.m_Fields, pictures.back(), error))
        {
            error = source.m_Label + ": " + error;
            return false;
        }
    }
    if (pictures.empty())
        return true;
    std::vector<const Image*> views;
    for (const std::unique_ptr<Image>& picture : pictures)
        views.push_back(picture.get());
    // One picture for a cube map shows on all six faces.
    if (source.m_ClassID == kClassIDCubemap && views.size() == 1)
        views.assign(6, views[0]);
    if (!MakeTextureFields(source.m_ClassID, views, source.m_Format, mipMap, object.m_Fields, error))
    {
        error = source.m_Label + ": " + error;
        return false;
    }
    return true;
}

bool DataBuild::Classify(int output, Classified& classified, std::string& error) const
{
    const OutputFile& file = m_Files[output];
    classified.m_Managers.assign(ManagerContext::kManagerCount, std::nullopt);
    for (size_t content = 0; content < m_Content.size(); ++content)
    {
        if (m_Content[content].m_Output != output)
            continue;
        const std::vector<ContentFile::Object>& objects = m_Content[content].m_File->GetObjects();
        for (size_t item = 0; item < objects.size(); ++item)
        {
            const ContentFile::Object& source = objects[item];
            OutputObject object;
            if (!MakeOutputObject(static_cast<int>(content), static_cast<int>(item), file.m_Role, object, error))
                return false;
            if (IsClassDerivedFrom(source.m_ClassID, kClassIDGlobalGameManager) ||
                IsClassDerivedFrom(source.m_ClassID, kClassIDLevelGameManager))
            {
                if (!ClassifyManager(source, file, std::move(object), classified, error))
                    return false;
            }
            else if (source.m_ClassID == kClassIDPreloadData)
            {
                if (!ClassifyPreloadData(source, file, std::move(object), classified, error))
                    return false;
            }
            else
                classified.m_Others.push_back(std::move(object));
        }
    }
    return true;
}

bool DataBuild::ClassifyManager(const ContentFile::Object& source, const OutputFile& file, OutputObject&& object,
                                Classified& classified, std::string& error) const
{
    const bool isGlobal = IsClassDerivedFrom(source.m_ClassID, kClassIDGlobalGameManager);
    if (isGlobal && file.m_Role != kRoleMainData)
    {
        error = source.m_Label + ": global managers belong in \"mainData\" (the settings or level 0)";
        return false;
    }
    if (!isGlobal && file.m_Role != kRoleMainData && file.m_Role != kRoleLevel)
    {
        error = source.m_Label + ": level managers belong in a scene";
        return false;
    }
    const ManagerContext& slots = GetManagerContext();
    int slot = 0;
    while (slot < ManagerContext::kManagerCount && slots.GetClassID(slot) != source.m_ClassID)
        ++slot;
    if (slot == ManagerContext::kManagerCount)
    {
        error = source.m_Label + ": " + source.m_ClassName + " has no manager slot";
        return false;
    }
    std::optional<OutputObject>& manager = classified.m_Managers[slot];
    if (manager)
    {
        error = source.m_Label + ": a second " + source.m_ClassName + " in \"" + file.m_Name + "\"; the first is " +
                manager->m_Label;
        return false;
    }
    manager = std::move(object);
    return true;
}

bool DataBuild::ClassifyPreloadData(const ContentFile::Object& source, const OutputFile& file, OutputObject&& object,
                                    Classified& classified, std::string& error) const
{
    if (file.m_Role != kRoleSharedAssets)
    {
        error = source.m_Label + ": a PreloadData belongs in a shared-assets file";
        return false;
    }
    if (classified.m_PreloadData)
    {
        error = source.m_Label + ": a second PreloadData in \"" + file.m_Name + "\"; the first is " +
                classified.m_PreloadData->m_Label;
        return false;
    }
    classified.m_PreloadData = std::move(object);
    return true;
}

size_t DataBuild::PlaceByRole(int output, Classified& classified)
{
    OutputFile& file = m_Files[output];
    std::vector<OutputObject>& placed = file.m_Objects;
    if (!file.m_Bundle.is_null())
        placed.push_back({0, kClassIDAssetBundle, -1, -1, json::object(), file.m_Name + ": the AssetBundle"});
    if (file.m_Role == kRoleMainData)
    {
        for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
        {
            const int classID = GetManagerContext().GetClassID(slot);
            if (!classified.m_Managers[slot])
                classified.m_Managers[slot] = OutputObject{
                    0, classID, -1, -1, json::object(), file.m_Name + ": the default " + ClassIdToName(classID)};
            placed.push_back(std::move(*classified.m_Managers[slot]));
        }
    }
    if (file.m_Role == kRoleMainData || file.m_Role == kRoleLevel)
    {
        for (int slot = ManagerContext::kGlobalManagerCount; slot < ManagerContext::kManagerCount; ++slot)
        {
            if (classified.m_Managers[slot])
                placed.push_back(std::move(*classified.m_Managers[slot]));
        }
    }
    if (file.m_Role == kRoleSharedAssets)
    {
        // Made without assets: LayOut lists every other object once they are numbered.
        if (!classified.m_PreloadData)
            classified.m_PreloadData =
                OutputObject{0, kClassIDPreloadData, -1, -1, json::object(), file.m_Name + ": the PreloadData"};
        placed.push_back(std::move(*classified.m_PreloadData));
    }
    const size_t fixedCount = placed.size();
    for (OutputObject& object : classified.m_Others)
        placed.push_back(std::move(object));
    return fixedCount;
}

void DataBuild::AddScriptAssets(OutputFile& file)
{
    std::vector<OutputObject>& placed = file.m_Objects;
    for (size_t i = 0; i < m_ScriptClasses.size(); ++i)
    {
        const std::string& fullName = m_ScriptClasses[i];
        const size_t dot = fullName.rfind('.');
        const std::string className = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
        json fields = {{"m_Name", className},
                       {"m_ClassName", className},
                       {"m_Namespace", dot == std::string::npos ? std::string() : fullName.substr(0, dot)},
                       {"m_AssemblyName", "Assembly-CSharp.dll"},
                       {"m_IsEditorScript", false}};
        // The item index numbers the build's script assets.
        placed.push_back({0, kClassIDMonoScript, -1, static_cast<int>(i), fields, file.m_Name + ": the script " + fullName});
    }
}

void DataBuild::LinkScriptAssets(OutputFile& file)
{
    std::vector<OutputObject>& placed = file.m_Objects;
    m_ScriptPathIDs.assign(m_ScriptClasses.size(), 0);
    for (const OutputObject& object : placed)
        if (object.m_ClassID == kClassIDMonoScript && object.m_Content < 0)
            m_ScriptPathIDs[object.m_ContentItem] = object.m_PathID;
    json scripts = json::array();
    for (int pathID : m_ScriptPathIDs)
        scripts.push_back({{"file", kMainDataName}, {"pathID", pathID}});
    for (OutputObject& object : placed)
    {
        if (object.m_ClassID != kClassIDMonoManager)
            continue;
        object.m_Fields["m_AssemblyNames"] = {"OrvikEngine.dll", "OrvikEditor.dll", "Assembly-CSharp.dll"};
        // Content without "script" classes (a dump fed back) keeps the script list it gives.
        if (!m_ScriptClasses.empty() || !object.m_Fields.contains("m_Scripts"))
            object.m_Fields["m_Scripts"] = scripts;
    }
    // The behaviours' placeholders (minus the class index, less one) become the assets' path IDs.
    for (OutputObject& object : placed)
    {
        if (object.m_ClassID != kClassIDMonoBehaviour || !object.m_Fields.contains("m_Script"))
            continue;
        json& script = object.m_Fields["m_Script"];
        if (script.is_object() && script.value("pathID", 0) < 0)
            script["pathID"] = m_ScriptPathIDs[-script["pathID"].get<int>() - 1];
    }
}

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

bool DataBuild::ScriptClassOf(const OutputObject& object, std::string& fullClassName, std::string& error)
{
    fullClassName.clear();
    if (object.m_Content >= 0)
    {
        fullClassName = m_Content[object.m_Content].m_File->GetObjects()[object.m_ContentItem].m_Script;
        if (!fullClassName.empty())
            return true;
    }
    // A behaviour given with its m_Script reference (a dump fed back): the script asset names it.
    json::const_iterator script = object.m_Fields.find("m_Script");
    if (script == object.m_Fields.end() || script->is_null())
        return true;
    References references(*this, -1, object.m_Content);
    int output = -1;
    const OutputObject* target = nullptr;
    std::string problem;
    if (!references.Resolve(*script, output, target, problem))
    {
        error = "m_Script: " + problem;
        return false;
    }
    if (target->m_ClassID != kClassIDMonoScript)
        return true; // the codec reports the wrong class
    const std::string className = target->m_Fields.value("m_ClassName", std::string());
    const std::string nameSpace = target->m_Fields.value("m_Namespace", std::string());
    fullClassName = nameSpace.empty() ? className : nameSpace + "." + className;
    return true;
}

bool DataBuild::LoadScriptsForTrees(std::string& error)
{
    if (!ScriptAssembly::GetScriptsFolder().empty())
        return true;
    // No scripts were compiled (a dump fed back): the assembly must be among the managed files.
    for (const std::string& file : m_ManagedFiles)
    {
        if (fs::path(file).filename() == "Assembly-CSharp.dll")
        {
            std::error_code code;
            return ScriptAssembly::StartScripts(fs::absolute(file, code).parent_path().string(), error);
        }
    }
    // No game scripts at all: behaviours can only run the engine assembly's script classes.
    std::string engineAssembly;
    for (const std::string& file : m_ManagedFiles)
    {
        if (fs::path(file).filename() == "OrvikEngine.dll")
            engineAssembly = file;
    }
    if (engineAssembly.empty())
    {
        error = "script behaviours need the scripts, or Assembly-CSharp.dll among the managed files";
        return false;
    }
    char scratch[] = "/tmp/orvik-databuild-scripts-XXXXXX";
    if (mkdtemp(scratch) == nullptr)
    {
        error = "cannot make a scratch folder for the engine's scripts";
        return false;
    }
    m_ScriptFolder = scratch;
    const fs::path managed = fs::path(m_ScriptFolder) / kManagedFolderName;
    std::error_code code;
    fs::create_directories(managed, code);
    fs::copy_file(engineAssembly, managed / "OrvikEngine.dll", code);
    if (code)
    {
        error = "cannot copy " + engineAssembly + " for the engine's scripts: " + code.message();
        return false;
    }
    return ScriptAssembly::StartScripts(managed.string(), error);
}

bool DataBuild::ManagedClassFits(const OutputObject& target, const std::string& className, std::string& targetClass,
                                 std::string& error)
{
    targetClass.clear();
    MonoClass* klass = nullptr;
    if (target.m_ClassID == kClassIDMonoBehaviour)
    {
        std::string scriptClass;
        if (!ScriptClassOf(target, scriptClass, error))
            return false;
        klass = ScriptAssembly::FindScriptClass(scriptClass);
        targetClass = scriptClass.empty() ? std::string("MonoBehaviour without a script") : scriptClass;
    }
    else
    {
        MonoManager* manager = GetMonoManagerPtr();
        klass = manager != nullptr ? manager->GetClassForClassID(target.m_ClassID) : nullptr;
        targetClass = ClassIdToName(target.m_ClassID);
    }
    if (klass != nullptr && ScriptingClassIsOrDerivesFrom(klass, className.c_str()))
        targetClass.clear();
    return true;
}

bool DataBuild::CheckOutputFolder(const std::string& outputFolder, fs::path& target, std::string& error) const
{
    std::error_code code;
    const fs::path content = ResolvePath(m_ContentFolder, code);
    if (!code)
        target = ResolvePath(outputFolder, code);
    if (code)
    {
        error = "cannot resolve the Data folder " + outputFolder + ": " + code.message();
        return false;
    }
    // The folder and its two staging siblings are each deleted at some point: none of them may
    // hold the content or anything not written by the build.
    fs::path temporary = target, previous = target;
    temporary += ".tmp";
    previous += ".old";
    for (const fs::path& folder : {target, temporary, previous})
    {
        std::string problem;
        const std::string what = folder == target ? "the Data folder " + folder.string()
                                                  : folder.string() + " (where the build stages the Data folder)";
        if (folder == content)
            problem = what + " is the content folder";
        else if (IsWithin(folder, content))
            problem = what + " lies inside the content folder " + content.string();
        else if (IsWithin(content, folder))
            problem = what + " contains the content folder " + content.string();
        else if (!MayReplace(folder))
            problem = folder.string() + " exists and was not written by orvik-databuild (it has no \"" + kMarkerName +
                      "\" file); remove it or choose another Data folder";
        if (!problem.empty())
        {
            error = problem;
            return false;
        }
    }
    return true;
}

bool DataBuild::Write(const std::string& outputFolder, std::string& error) const
{
    fs::path target;
    if (!CheckOutputFolder(outputFolder, target, error))
        return false;
    fs::path temporary = target;
    temporary += ".tmp";
    fs::path previous = target;
    previous += ".old";
    std::error_code code;
    fs::remove_all(temporary, code);
    if (!fs::create_directories(temporary / kManagedFolderName, code))
    {
        error = "cannot create " + temporary.string() + ": " + code.message();
        return false;
    }
    // The marker first: whatever happens next, the folder is known to be the build's.
    std::ofstream marker(temporary / kMarkerName, std::ios::binary | std::ios::trunc);
    marker << "Written by orvik-databuild; the next build replaces this folder.\n";
    marker.close();
    if (!marker)
    {
        error = "cannot write " + (temporary / kMarkerName).string();
        fs::remove_all(temporary, code);
        return false;
    }
    if (!m_ScriptStamp.empty())
    {
        std::ofstream stamp(temporary / kScriptStampName, std::ios::binary | std::ios::trunc);
        stamp << m_ScriptStamp;
    }
    for (const std::string& managedFile : m_ManagedFiles)
    {
        const fs::path source(managedFile);
        fs::copy_file(source, temporary / kManagedFolderName / source.filename(), code);
        if (code)
        {
            error = "cannot copy " + managedFile + " into " + kManagedFolderName + ": " + code.message();
            fs::remove_all(temporary, code);
            return false;
        }
    }
    for (const OutputFile& file : m_Files)
    {
        const fs::path path = temporary / file.m_Name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.m_Bytes.data()),
                  static_cast<std::streamsize>(file.m_Bytes.size()));
        out.close();
        if (!out)
        {
            error = "cannot write " + path.string();
            fs::remove_all(temporary, code);
            return false;
        }
    }

    // Swap the folders: the old one moves aside until the new one is in place.
    fs::remove_all(previous, code);
    const bool hadPrevious = fs::exists(target, code);
    if (hadPrevious)
    {
        fs::rename(target, previous, code);
        if (code)
        {
            error = "cannot move " + target.string() + " aside: " + code.message();
            fs::remove_all(temporary, code);
            return false;
        }
    }
    fs::rename(temporary, target, code);
    if (code)
    {
        error = "cannot move " + temporary.string() + " to " + target.string() + ": " + code.message();
        if (hadPrevious)
            fs::rename(previous, target, code);
        fs::remove_all(temporary, code);
        return false;
    }
    fs::remove_all(previous, code);
    return true;
}

DataBuild::~DataBuild()
{
    std::error_code code;
    if (!m_ScriptFolder.empty())
        fs::remove_all(m_ScriptFolder, code);
}

bool DataBuild::CheckContentPath(const std::string& entry, const std::string& where, std::string& path,
                                 std::string& error) const
{
    const fs::path entryPath(entry);
    if (entryPath.is_absolute() || std::find(entryPath.begin(), entryPath.end(), "..") != entryPath.end())
    {
        error = where + ": \"" + entry + "\" is not a path inside the content folder";
        return false;
    }
    path = NormalizeContentPath(entry);
    std::error_code code;
    const fs::path resolved = ResolvePath((fs::path(m_ContentFolder) / path).string(), code);
    if (code || !IsWithin(resolved, ResolvePath(m_ContentFolder, code)))
    {
        error = where + ": \"" + entry + "\" leads outside the content folder, to " + resolved.string();
        return false;
    }
    return true;
}

bool DataBuild::HasScriptAssets() const
{
    for (const Content& content : m_Content)
    {
        for (const ContentFile::Object& object : content.m_File->GetObjects())
        {
            // The engine's own scripts (the built-in skin's) sit beside whatever the game brings.
            if (object.m_ClassID == kClassIDMonoScript &&
                object.m_Fields.value("m_AssemblyName", std::string()) != "OrvikEngine.dll")
                return true;
        }
    }
    return false;
}

bool DataBuild::PrepareScripts(std::string& error)
{
    m_ScriptClasses.clear();
    m_ScriptPathIDs.clear();
    const ContentFile::Object* firstUse = nullptr;
    for (const Content& content : m_Content)
    {
        for (const ContentFile::Object& object : content.m_File->GetObjects())
        {
            if (object.m_Script.empty() ||
                std::find(m_ScriptClasses.begin(), m_ScriptClasses.end(), object.m_Script) != m_ScriptClasses.end())
                continue;
            m_ScriptClasses.push_back(object.m_Script);
            if (firstUse == nullptr)
                firstUse = &object;
        }
    }
    if (m_ScriptSources.empty())
    {
        if (firstUse != nullptr)
        {
            error = firstUse->m_Label + ": script class \"" + firstUse->m_Script + "\" but build.json lists no scripts";
            return false;
        }
        return true;
    }

    std::string engineAssembly;
    for (const std::string& file : m_ManagedFiles)
    {
        if (fs::path(file).filename() == "OrvikEngine.dll")
            engineAssembly = file;
    }
    if (engineAssembly.empty())
    {
        error = "the scripts need OrvikEngine.dll among the managed files";
        return false;
    }
    // What the assembly is made from: the sources (names and bytes) and the engine assembly.
    unsigned long long hash = 14695981039346656037ULL;
    std::string bytes;
    for (const std::string& source : m_ScriptSources)
    {
        if (!ReadWholeFile(bytes, (fs::path(m_ContentFolder) / source).string()))
        {
            error = "cannot read the script " + source;
            return false;
        }
        hash = ScriptAssembly::HashBytes(source + '\0' + std::to_string(bytes.size()) + '\0' + bytes, hash);
    }
    if (!ReadWholeFile(bytes, engineAssembly))
    {
        error = "cannot read " + engineAssembly;
        return false;
    }
    hash = ScriptAssembly::HashBytes(bytes, hash);
    m_ScriptStamp = std::to_string(hash) + "\n";
    if (!CompileScripts(m_ScriptStamp, error))
        return false;

    std::vector<int> types;
    if (!ScriptAssembly::ReadScriptTypes((fs::path(m_ScriptFolder) / kManagedFolderName).string(), m_ScriptClasses,
                                         types, error))
        return false;
    for (size_t i = 0; i < m_ScriptClasses.size(); ++i)
    {
        const char* problem = nullptr;
        if (types[i] == kScriptTypeClassNotFound)
            problem = "is not a class of the scripts";
        else if (types[i] == kScriptTypeAbstract)
            problem = "is abstract";
        else if (types[i] != kScriptTypeMonoBehaviour && types[i] != kScriptTypeScriptableObject)
            problem = "is not derived from MonoBehaviour or ScriptableObject";
        if (problem == nullptr)
            continue;
        for (const Content& content : m_Content)
        {
            for (const ContentFile::Object& object : content.m_File->GetObjects())
            {
                if (object.m_Script == m_ScriptClasses[i])
                {
                    error = object.m_Label + ": script class \"" + object.m_Script + "\" " + problem;
                    return false;
                }
            }
        }
    }
    // Every behaviour and scriptable-object class gets a script asset, used or not, so that
    // scripts can add or create any class they name. Content that brings its own script assets
    // (a dump fed back) keeps exactly those.
    if (!HasScriptAssets())
    {
        for (const std::string& fullName : ScriptAssembly::ListScriptClasses())
        {
            if (std::find(m_ScriptClasses.begin(), m_ScriptClasses.end(), fullName) == m_ScriptClasses.end())
                m_ScriptClasses.push_back(fullName);
        }
    }
    const fs::path managed = fs::path(m_ScriptFolder) / kManagedFolderName;
    m_ManagedFiles.push_back((managed / "Assembly-CSharp.dll").string());
    m_ManagedFiles.push_back((managed / "Assembly-CSharp.dll.mdb").string());
    return true;
}

bool DataBuild::CompileScripts(const std::string& stamp, std::string& error)
{
    char scratch[] = "/tmp/orvik-databuild-scripts-XXXXXX";
    if (mkdtemp(scratch) == nullptr)
    {
        error = "cannot make a scratch folder for the scripts";
        return false;
    }
    m_ScriptFolder = scratch;
    const fs::path managed = fs::path(m_ScriptFolder) / kManagedFolderName;
    std::error_code code;
    fs::create_directories(managed, code);
    std::string engineAssembly;
    for (const std::string& file : m_ManagedFiles)
    {
        if (fs::path(file).filename() == "OrvikEngine.dll")
            engineAssembly = fs::absolute(file, code).string();
    }
    fs::copy_file(engineAssembly, managed / "OrvikEngine.dll", code);

    // mcs writes a new module ID every run: an unchanged assembly is taken from the last build.
    if (!m_PreviousDataFolder.empty())
    {
        const fs::path previous = fs::path(m_PreviousDataFolder);
        std::string previousStamp;
        if (ReadWholeFile(previousStamp, (previous / kScriptStampName).string()) && previousStamp == stamp)
        {
            std::error_code dll, mdb;
            fs::copy_file(previous / kManagedFolderName / "Assembly-CSharp.dll", managed / "Assembly-CSharp.dll", dll);
            fs::copy_file(previous / kManagedFolderName / "Assembly-CSharp.dll.mdb",
                          managed / "Assembly-CSharp.dll.mdb", mdb);
            if (!dll && !mdb)
                return true;
        }
    }
    const std::string content = fs::absolute(m_ContentFolder, code).string();
    return ScriptAssembly::Compile(content, m_ScriptSources, engineAssembly, (managed / "Assembly-CSharp.dll").string(),
                                   error);
}
