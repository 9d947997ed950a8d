// The data build's manifest: "build.json", the content files it lists, the scripts, and the
// look-ups of outputs and content by name. See DataBuild.h.
#include "tools/databuild/DataBuild.h"
#include "tools/databuild/DataBuildReferences.h"

#include "Runtime/Utilities/StringUtility.h"
#include "tools/databuild/ScriptAssembly.h"

#include <algorithm>
#include <filesystem>

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using namespace databuild;

namespace
{
// A script assembly's file name in Managed/: a plain name ending in ".dll", not the engine's two.
bool IsScriptAssemblyName(const std::string& name)
{
    // The length test refuses a bare ".dll" and also keeps the subtraction in compare() from
    // wrapping below zero: "A.dll" has 5 characters, so the comparison starts at 1. The match is
    // case-sensitive, so "A.DLL" is refused.
    const std::string suffix = ".dll";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0 ||
        name[0] == '.' || name[0] == '-' || name == "OrvikEngine.dll" || name == "OrvikEditor.dll")
        return false;
    for (char c : name)
    {
        // Where char is signed, the bytes of a non-ASCII UTF-8 name are negative and would count
        // as below 32; the cast makes them 128 or more, so such names pass.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32 || c == 127)
            return false;
    }
    return true;
}
} // namespace

namespace databuild
{
// Works on the text alone and never looks at the disk: "scenes//./a.json" becomes "scenes/a.json",
// with forward slashes on every platform. Links are not followed; ResolvePath does that.
std::string NormalizeContentPath(const std::string& path)
{
    return fs::path(path).lexically_normal().generic_string();
}

// Gives the absolute path with links followed. The part of the path that does not exist is kept as
// written, so a missing file is no error here and the caller has to test for it.
fs::path ResolvePath(const std::string& path, std::error_code& code)
{
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, code), code);
    // A path such as "/data/content/" ends in an empty component, which IsWithin would compare
    // with a real name and fail on. Trailing separators are stripped here; the has_relative_path
    // test ends the loop at the root, whose parent is itself.
    while (!resolved.has_filename() && resolved.has_relative_path())
        resolved = resolved.parent_path();
    return resolved;
}

// Compares whole components rather than characters, so "/data/content2/a" is not within
// "/data/content", though its text starts the same. A path counts as within itself. Both paths
// should come from ResolvePath, since a link or ".." left in either would spoil the comparison.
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
} // namespace databuild

namespace
{
const char* const kManifestName = "build.json";
} // namespace

// Turns build.json into the build's state: outputs and loaded content first, then script
// assemblies, data files and the default resources. The parameter only locates build.json; every
// path in it is resolved against m_ContentFolder, which must be set before the call. The first
// problem ends the reading with a message in error, and what was added until then stays in the
// members.
bool DataBuild::ReadManifest(const std::string& contentFolder, std::string& error)
{
    const std::string manifestPath = (fs::path(contentFolder) / kManifestName).string();
    json manifest;
    if (!ParseJsonFile(manifestPath, manifestPath, manifest, error))
        return false;
    // This check has to come before any value() call, because value() throws on JSON that is not
    // an object.
    const std::string shapeProblem =
        ShapeProblem(manifest, {"settings", "levels", "defaultResources", "scripts", "dataFiles", "include"});
    if (!shapeProblem.empty())
    {
        error = manifestPath + ": " + shapeProblem;
        return false;
    }
    // A copy, not a reference, because IncludeLevels rewrites the list. The null default makes a
    // missing key fail the same test as a wrong type.
    json levels = manifest.value("levels", json());
    if (!levels.is_array() || levels.empty())
    {
        error = manifestPath + ": \"levels\" must list at least level 0";
        return false;
    }
    // Runs before the loop below so that included levels get the same shape and name checks, and
    // the same numbering, as the manifest's own.
    if (manifest.contains("include") && !IncludeLevels(manifest["include"], manifestPath + ": include", levels, error))
        return false;

    for (size_t level = 0; level < levels.size(); ++level)
    {
        const std::string where = manifestPath + ": levels[" + std::to_string(level) + "]";
        const std::string levelProblem = ShapeProblem(levels[level], {"scene", "sharedAssets", "name"});
        if (!levelProblem.empty())
        {
            error = where + ": " + levelProblem;
            return false;
        }
        if (!CheckLevelName(levels, level, where, error))
            return false;
        // The scene file's number lags one behind the level's, while the shared assets keep the
        // level's own: level 0 gives the main data file and sharedassets0.assets, level 1 gives
        // level0 and sharedassets1.assets.
        const int scene = level == 0 ? AddOutput(kMainDataName, kMainDataName, kRoleMainData)
                                     : AddOutput("level" + std::to_string(level - 1), "", kRoleLevel);
        const std::string assetsName = "sharedassets" + std::to_string(level) + ".assets";
        const int assets = AddOutput(assetsName, assetsName, kRoleSharedAssets);
        // The settings go into the main data file ahead of level 0's scene, so their content files
        // come first in m_Content.
        if (level == 0 &&
            !AddContentList(manifest.value("settings", json::array()), manifestPath + ": settings", scene, error))
            return false;
        if (!AddContentList(levels[level].value("scene", json::array()), where + ".scene", scene, error) ||
            !AddContentList(levels[level].value("sharedAssets", json::array()), where + ".sharedAssets", assets, error))
            return false;
    }
    // value() returns a temporary here; binding it to a const reference keeps it alive to the end
    // of the function.
    const json& scripts = manifest.value("scripts", json::array());
    if (!scripts.is_array())
    {
        error = manifestPath + ": \"scripts\" must list C# files or folders";
        return false;
    }
    m_ScriptAssemblies.clear();
    // Finds the assembly or appends it, so m_ScriptAssemblies keeps the order in which names were
    // first asked for. The returned reference points into that vector, and a later call that
    // appends can invalidate it: finish with one assembly's sources before asking for the next.
    auto assemblyNamed = [this](const std::string& name) -> std::vector<std::string>&
    {
        for (ScriptAssemblySources& assembly : m_ScriptAssemblies)
            if (assembly.m_Name == name)
                return assembly.m_Sources;
        m_ScriptAssemblies.push_back({name, {}});
        return m_ScriptAssemblies.back().m_Sources;
    };
    // One C# file or folder of the content folder into the assembly's sources.
    auto addSources = [&](const json& entry, const std::string& where, std::vector<std::string>& sources)
    {
        std::string path;
        if (!entry.is_string())
        {
            error = where + ": expected a path";
            return false;
        }
        // On success path holds the normalized form, relative to the content folder. It may still
        // name nothing on disk, which the branches below find out.
        if (!CheckContentPath(entry.get<std::string>(), where, path, error))
            return false;
        const fs::path full = fs::path(m_ContentFolder) / path;
        std::error_code code;
        if (fs::is_directory(full, code))
        {
            std::vector<std::string> found;
            // Descends into subfolders, but by the iterator's default does not follow links to
            // folders.
            for (fs::recursive_directory_iterator it(full, code), end; !code && it != end; it.increment(code))
            {
                if (it->is_regular_file(code) && it->path().extension() == ".cs")
                    found.push_back(fs::relative(it->path(), m_ContentFolder, code).string());
            }
            // The order of directory iteration is unspecified; sorting gives the same source order
            // on every machine and run.
            std::sort(found.begin(), found.end());
            sources.insert(sources.end(), found.begin(), found.end());
        }
        else if (fs::is_regular_file(full, code))
            sources.push_back(path);
        else
        {
            error = where + ": \"" + path + "\" is neither a C# file nor a folder";
            return false;
        }
        return true;
    };
    // The assemblies given sources on the command line come first, in their order; the content's own
    // scripts join the one they name (by default Assembly-CSharp.dll), so they may use the
    // assemblies compiled before it.
    for (const ScriptAssemblySources& extras : m_ExtraScripts)
    {
        // Skipped before assemblyNamed is called: an empty entry would otherwise claim an early
        // place in the order, and an assembly of that name filled later from build.json would move
        // ahead of others.
        if (extras.m_Sources.empty())
            continue;
        if (!IsScriptAssemblyName(extras.m_Name))
        {
            error = "\"" + extras.m_Name + "\" cannot name a script assembly";
            return false;
        }
        std::vector<std::string>& sources = assemblyNamed(extras.m_Name);
        for (const std::string& extra : extras.m_Sources)
        {
            std::error_code code;
            // Command-line scripts are relative to the working directory and may lie outside the
            // content folder, so CheckContentPath is not applied. They are stored as absolute
            // paths, whereas the content's own are stored relative to the content folder.
            const fs::path full = fs::absolute(extra, code);
            if (code || !fs::is_regular_file(full, code))
            {
                error = "the script \"" + extra + "\" is not a file";
                return false;
            }
            sources.push_back(full.string());
        }
    }
    for (size_t i = 0; i < scripts.size(); ++i)
    {
        const std::string where = manifestPath + ": scripts[" + std::to_string(i) + "]";
        // An entry that is not an object goes to the default assembly, and addSources refuses it
        // unless it is a string. For example, ["Scripts", {"assembly": "Game.dll", "scripts":
        // ["Game"]}] fills the default assembly first and Game.dll second.
        if (!scripts[i].is_object())
        {
            if (!addSources(scripts[i], where, assemblyNamed(ScriptAssembly::kDefaultAssemblyName)))
                return false;
            continue;
        }
        const json& name = scripts[i].value("assembly", json());
        const json& list = scripts[i].value("scripts", json());
        // The order of the tests matters: get<std::string>() throws on a value that is not a
        // string, so is_string() must come before it.
        if (!name.is_string() || !IsScriptAssemblyName(name.get<std::string>()) || !list.is_array())
        {
            error = where + ": expected {\"assembly\": \"Name.dll\", \"scripts\": [...]}, the name a plain file "
                            "name ending in .dll other than the engine's";
            return false;
        }
        // Entries naming the same assembly add to one source list. The reference stays valid
        // through the loop because addSources never adds an assembly.
        std::vector<std::string>& sources = assemblyNamed(name.get<std::string>());
        for (size_t j = 0; j < list.size(); ++j)
        {
            if (!addSources(list[j], where + ".scripts[" + std::to_string(j) + "]", sources))
                return false;
        }
    }
    // An assembly named without sources would be an empty library: left out.
    m_ScriptAssemblies.erase(std::remove_if(m_ScriptAssemblies.begin(), m_ScriptAssemblies.end(),
                                            [](const ScriptAssemblySources& a) { return a.m_Sources.empty(); }),
                             m_ScriptAssemblies.end());
    // Files the player's code reads itself (the game service's catalogue), copied unchanged.
    const json& dataFiles = manifest.value("dataFiles", json::array());
    if (!dataFiles.is_array())
    {
        error = manifestPath + ": \"dataFiles\" must list files of the content folder";
        return false;
    }
    m_DataFiles.clear();
    for (size_t i = 0; i < dataFiles.size(); ++i)
    {
        const std::string where = manifestPath + ": dataFiles[" + std::to_string(i) + "]";
        std::string path;
        if (!dataFiles[i].is_string())
        {
            error = where + ": expected a path";
            return false;
        }
        if (!CheckContentPath(dataFiles[i].get<std::string>(), where, path, error))
            return false;
        std::error_code code;
        const std::string name = fs::path(path).filename().string();
        if (!fs::is_regular_file(fs::path(m_ContentFolder) / path, code))
        {
            error = where + ": \"" + path + "\" is not a file";
            return false;
        }
        // File names are compared without their folders, so "a/items.json" and "b/items.json"
        // clash. The comparison is case-sensitive.
        for (const std::string& taken : m_DataFiles)
        {
            if (fs::path(taken).filename() == name)
            {
                error = where + ": another data file is named \"" + name + "\" already";
                return false;
            }
        }
        m_DataFiles.push_back(path);
    }
    // Added after all the levels' outputs, and even when the manifest lists no default resources;
    // the output then simply has no content files.
    const int resources = AddOutput(kDefaultResourcesName, kDefaultResourcesReferenceName, kRoleDefaultResources);
    return AddContentList(manifest.value("defaultResources", json::array()), manifestPath + ": defaultResources",
                          resources, error);
}

// Must be called for the levels in ascending order, once each, because it compares a name with
// those recorded by earlier calls and then records it in m_LevelNames. When no level is named it
// records nothing.
bool DataBuild::CheckLevelName(const json& levels, size_t level, const std::string& where, std::string& error)
{
    // Every level named or none: the loader finds levels by these names, and an unnamed one
    // among named ones could only be reached by index.
    const bool named = levels[level].contains("name");
    // Level 0 sets the rule for the rest; compared with itself it always passes.
    if (named != levels[0].contains("name"))
    {
        error = where + ": " + (named ? "levels[0] has no \"name\"" : "no \"name\", though levels[0] has one") +
                "; name every level or none";
        return false;
    }
    if (!named)
        return true;
    const json& value = levels[level]["name"];
    if (!value.is_string() || value.get_ref<const std::string&>().empty())
    {
        error = where + ": \"name\" must be a non-empty string";
        return false;
    }
    // The loader matches a level name against the stored one without folder and extension.
    const std::string& name = value.get_ref<const std::string&>();
    if (name.find_first_of("/.") != std::string::npos)
    {
        error = where + ": the level name \"" + name + "\" holds a \"/\" or \".\"";
        return false;
    }
    for (size_t other = 0; other < m_LevelNames.size(); ++other)
    {
        // "Arena" and "arena" clash. Since either every level is named or none is, each earlier
        // level has added one name, so the index into m_LevelNames is also the level's index in
        // the message.
        if (ToLowerString(m_LevelNames[other]) == ToLowerString(name))
        {
            error = where + ": the level name \"" + name + "\" is already used by levels[" + std::to_string(other) +
                    "] (\"" + m_LevelNames[other] + "\"); level names differ in more than case";
            return false;
        }
    }
    m_LevelNames.push_back(name);
    return true;
}

// Merges another manifest's levels into levels, in place: first the own levels are matched by name
// and completed, then the unmatched included ones are appended in their order. Only the "levels"
// of the included manifest are used; its settings, scripts and other lists have no effect. Its
// content paths are later read relative to this build's content folder, wherever the included
// manifest lies in it.
bool DataBuild::IncludeLevels(const json& include, const std::string& where, json& levels, std::string& error)
{
    // A path, or {"manifest": path, "others": false} to keep only the included levels this manifest names.
    json manifestPath = include;
    // Stays true for the plain path form, so that form takes in every included level.
    bool others = true;
    if (include.is_object())
    {
        const std::string shapeProblem = ShapeProblem(include, {"manifest", "others"});
        if (!shapeProblem.empty())
        {
            error = where + ": " + shapeProblem;
            return false;
        }
        manifestPath = include.value("manifest", json());
        const json& othersValue = include.value("others", json(true));
        if (!othersValue.is_boolean())
        {
            error = where + ".others: expected true or false";
            return false;
        }
        others = othersValue.get<bool>();
    }
    std::string path;
    // Also catches an object without "manifest", whose value was read as null.
    if (!manifestPath.is_string())
    {
        error = where + ": expected the path of a manifest";
        return false;
    }
    if (!CheckContentPath(manifestPath.get<std::string>(), where, path, error))
        return false;
    const std::string fullPath = (fs::path(m_ContentFolder) / path).string();
    json included;
    if (!ParseJsonFile(fullPath, fullPath, included, error))
        return false;
    const json& more = included.value("levels", json());
    if (!more.is_array() || more.empty())
    {
        error = fullPath + ": \"levels\" lists no level";
        return false;
    }
    // One step only: what the included manifest itself includes would be a second list to keep.
    if (included.contains("include"))
    {
        error = fullPath + ": includes another manifest; only one may be included";
        return false;
    }
    // Lower-cased to agree with CheckLevelName, which treats names differing only in case as the
    // same. A level without a usable name gives an empty string, which the search below never
    // matches.
    auto nameOf = [](const json& level) -> std::string
    {
        const json& name = level.is_object() ? level.value("name", json()) : json();
        return name.is_string() ? ToLowerString(name.get<std::string>()) : std::string();
    };
    // A level may use the assets of every level before it in the included order. Whatever order
    // the levels end in, each takes the included shared assets up to its own that no level placed
    // before it took, so every asset lies in its users' file or an earlier one, and once.
    size_t pulled = 0;
    // pulled counts the included levels whose assets are already handed out and only grows. With
    // included levels A, B, C and own levels C, A: C pulls up to index 2 and gets the assets of A,
    // B and C, leaving pulled at 3; A then asks for index 0 and gets nothing more. The level's own
    // assets stay in front of the pulled ones.
    auto pullAssets = [&](size_t upTo, json& level)
    {
        json assets = level.value("sharedAssets", json::array());
        if (!assets.is_array())
            return; // the level's own shape check says so
        for (; pulled <= upTo; ++pulled)
            for (const json& asset : more[pulled].value("sharedAssets", json::array()))
                assets.push_back(asset);
        level["sharedAssets"] = assets;
    };
    // An own level named like an included one takes that level's place: its scenes when it lists
    // none of its own, and the shared assets due to it.
    std::vector<bool> placed(more.size(), false);
    for (size_t own = 0; own < levels.size(); ++own)
    {
        json& level = levels[own];
        const std::string name = nameOf(level);
        size_t match = more.size();
        // Levels already placed are passed over, so two own levels of one name cannot both take
        // the same included level.
        for (size_t k = 0; k < more.size() && !name.empty(); ++k)
            if (!placed[k] && nameOf(more[k]) == name)
                match = k;
        if (match == more.size())
        {
            // A level that is not an object is let through here; the shape check in ReadManifest
            // reports it.
            if (level.is_object() && !level.contains("scene"))
            {
                error = where + ": levels[" + std::to_string(own) + "] lists no scene and names no level of " +
                        fullPath;
                return false;
            }
            continue;
        }
        // A match implies a non-empty name, which nameOf gives only for objects, so both levels
        // can be read as objects from here on.
        placed[match] = true;
        if (!level.contains("scene"))
            level["scene"] = more[match].value("scene", json::array());
        pullAssets(match, level);
    }
    // With "others" false the loop does not run, and assets of included levels after the last one
    // pulled stay out: if only B of A, B, C is named, the assets of A and B come in and C's do
    // not.
    for (size_t k = 0; k < more.size() && others; ++k)
    {
        if (placed[k])
            continue;
        json level = more[k];
        if (level.is_object())
        {
            // Without this reset the level's own assets would be in the list twice, once from the
            // copy and once from the pull, and AddContentList would refuse the second as a
            // duplicate.
            level["sharedAssets"] = json::array(); // its own come with the pull
            pullAssets(k, level);
        }
        levels.push_back(level);
    }
    return true;
}

// Returns an index rather than a pointer, because m_Files may move its elements when the next
// output is added.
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

// Checks and loads each listed file and ties it to the output with index output. An empty list is
// fine. Duplicates are looked for in all content loaded so far, so a file may appear only once
// across settings, scenes, shared assets and default resources.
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
        // Tests components, not text: "a..b.json" passes, while "scenes/../a.json" is refused even
        // though it would normalize to a path inside the folder.
        if (entryPath.is_absolute() || std::find(entryPath.begin(), entryPath.end(), "..") != entryPath.end())
        {
            error = itemWhere + ": \"" + entry + "\" is not a path inside the content folder";
            return false;
        }
        const std::string path = NormalizeContentPath(entry);
        std::error_code code;
        // The test above sees only the written path. Resolving it also catches a link inside the
        // content folder that points out of it.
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
            // The path is added to the message only when it differs from the listed one, that is,
            // when the same file was reached under another name.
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
        // Counted before the next line moves content away, which leaves the pointer null.
        const size_t objectCount = content->GetObjects().size();
        m_Content.push_back({std::move(content), resolved, output, std::vector<int>(objectCount, 0)});
    }
    return true;
}

// Compares the path text with the one given to Load, built the same way, so "scenes/./a.json"
// finds "scenes/a.json". Links are not resolved: another name for a loaded file is not found.
// Returns -1 when there is no match.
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

// Returns the index of the first match, or -1. For the default resources only the requested name
// is lower-cased, so the stored reference name has to be in lower case for the looser match to
// work.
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

// The binary search needs m_Objects sorted by ascending m_PathID. output is not checked, so a -1
// from FindOutput must be handled before the call. The pointer is good only until that output's
// object list changes.
const DataBuild::OutputObject* DataBuild::FindOutputObject(int output, int pathID) const
{
    const std::vector<OutputObject>& objects = m_Files[output].m_Objects;
    std::vector<OutputObject>::const_iterator found =
        std::lower_bound(objects.begin(), objects.end(), pathID,
                         [](const OutputObject& object, int id) { return object.m_PathID < id; });
    // lower_bound gives the first id not below the wanted one, so equality must still be tested:
    // with ids 1, 4, 9, a search for 5 lands on 9 and returns null.
    return found != objects.end() && found->m_PathID == pathID ? &*found : nullptr;
}

// Applies the same path rules as AddContentList to entries that are not loaded as content:
// scripts, data files and the included manifest. It does not require the file to exist. Use path
// only when the result is true, since it is already written when the link test fails.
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
