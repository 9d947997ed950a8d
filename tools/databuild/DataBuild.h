// DataBuild: turns the content folder into the player's Data folder.
//
// The content folder holds "build.json", which lists the content files (paths relative to
// the folder, never leaving it, also through symbolic links) that make up each Data file:
//   {"settings": [...], "levels": [{"scene": [...], "sharedAssets": [...]}, ...],
//    "defaultResources": [...]}
// Level 0's scene goes with the settings into "mainData"; level n's scene (n >= 1) into
// "level<n-1>"; level n's shared assets into "sharedassets<n>.assets"; the default resources
// into "orvik default resources"; "Managed" holds copies of the given managed assemblies and
// their symbol files.
// Levels may be named ({"name": "Menu", "scene": [...]}): every level or none, each name unique
// ignoring case and free of "/" and ".", since the loader compares names with the stored ones
// stripped of folder and extension. The build writes the names, in level order, as the build
// settings' "levels"; content build settings that list "levels" themselves then fail the build.
// "include": a content path of another manifest whose levels follow this one's (its other keys
// are not read, and it includes nothing itself): a staged build adds the game's levels, with the
// shared assets that the settings' resources name, without listing them again. A level of this
// manifest named like an included one takes its place (and its scenes, when it lists none): with
// {"manifest": path, "others": false} only those are kept, so a test may start at the game's
// fourth level with its own scenes. A level gets the included shared assets of the levels before it
// in the included order that no earlier level took.
//
// Scripts: "scripts" lists C# files or folders (searched for *.cs) of the content folder, which
// go into "Assembly-CSharp.dll", and objects {"assembly": "Name.dll", "scripts": [...]} that put
// theirs into the assembly named. The assemblies are compiled in order of first mention, each
// referencing OrvikEngine.dll and the ones before it, into "Managed/" with their symbols; each is
// compiled again only when its sources, OrvikEngine.dll or an assembly before it changed since the
// last build of the same Data folder. A MonoBehaviour names its class with {"class":
// "MonoBehaviour", "script": "Ns.Class"}; "mainData" then holds one MonoScript per class, naming
// the class's assembly, which the behaviours' "m_Script" and the script manager's "m_Scripts" refer
// to; the build writes the script manager's "m_AssemblyNames" itself: OrvikEngine.dll,
// OrvikEditor.dll, then the script assemblies in compile order. A
// TextAsset's {"file": "text/x.txt"} stores the file's bytes unchanged as its text.
// "dataFiles" lists content files copied unchanged into the Data folder under their own names
// (read by the player's code, not the loader); a name the build writes itself is refused.
//
// Layout, as the loader reads it:
// - "mainData": the global manager of slot s at path ID s + 1, made with its defaults when the
//   content has none; then the level managers in slot order; then the other objects in content
//   order (the level scan stops at the first object that is neither kind of manager).
// - level files: the level managers, then the other objects.
// - shared-assets files: the PreloadData at path ID 1 (the content's, or one that lists every
//   other object of the file), then the other objects.
// - an object whose content gives "pathID" takes that path ID (one the loader's order above
//   fixes, or another pinned object holds, fails the build); the others take the lowest free
//   ones in the order above.
// - shaders come after the shaders of the same file they name (Fallback, UsePass, Dependency), so
//   a loaded shader finds what it names already loaded.
// Shaders: {"class": "Shader", "file": "shaders/x.shader"} stores the text unchanged and its
// declared name as m_Name. Every shader text must parse, and every name it refers to must be
// declared by a shader of the build, without cycles. "mainData"'s script mapper lists every such
// shader under its declared name. A reference to a shader may give its declared name where no
// object of the same content file has that name.
// Attached components: a component whose content gives "attachTo": REFERENCE (a reference to a
// game object, as below) joins that game object: the build sets its m_GameObject and appends it to
// the object's m_Component after the components the object lists itself, the attached ones in
// build.json order (content files as listed, objects in file order). The game object must be in
// the component's Data file, and no game object may list an attached component itself.
// Each object is encoded through its class's type tree. References resolve by name within a
// content file, by {"file": content path, "name": ...} across content files, or by
// {"file": Data file name, "pathID": ...}; a reference into another Data file becomes an
// external reference of the file (m_FileID = its index + 1), in order of first use.
//
// Threads: the data-build tool's one thread.
#pragma once

#include "tools/databuild/ClassTypeTrees.h"
#include "tools/databuild/ContentFile.h"
#include "tools/databuild/ShaderContent.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DataBuild
{
public:
    // What a Data file is, which decides its layout.
    enum Role
    {
        kRoleMainData,
        kRoleLevel,
        kRoleSharedAssets,
        kRoleDefaultResources,
        kRoleStreamFile, // plain objects of a web stream's file
    };
    struct OutputObject
    {
        int m_PathID;
        int m_ClassID;
        int m_Content;     // the content file it comes from, -1 when the build made it
        int m_ContentItem; // its index in that file; a script asset the build made: its class index
        nlohmann::ordered_json m_Fields;
        std::string m_Label; // the start of its messages
    };
    struct OutputFile
    {
        std::string m_Name;          // file name in the Data folder
        std::string m_ReferenceName; // the path other files' external references give
        Role m_Role;
        nlohmann::ordered_json m_Bundle;     // its bundle description, or null
        std::vector<OutputObject> m_Objects; // ascending path IDs
        std::vector<int> m_Externals;        // the outputs its references point into, in use order
        std::vector<uint8_t> m_Bytes;
    };

    // Reads the content folder and builds every Data file in memory. False with one message in
    // `error` (naming the content file and the object or field) on the first fault.
    bool Build(const std::string& contentFolder, std::string& error);

    // A serialized file of a web stream, made from content files of one folder. Its name gives
    // its layout: "BuildPlayer-NAME" a level, "BuildPlayer-NAME.sharedAssets" its shared assets
    // (the PreloadData at path ID 1), any other name plain objects. A bundle file
    // ("CustomAssetBundle-NAME") with `m_Bundle` gets the AssetBundle at path ID 1, generated
    // from {"assets": [{"path": P, "asset": REFERENCE}, ...], "mainAsset": REFERENCE}: its
    // container maps each lower-case path to the asset and the slice of the preload table that
    // lists the asset and every object it references, directly or not (first use order).
    // References name content objects ({"file", "name"}) or file objects ({"file", "pathID"});
    // a file's reference name is its own name.
    struct StreamFile
    {
        std::string m_Name;
        std::vector<std::string> m_Content; // content files, relative to the folder
        nlohmann::ordered_json m_Bundle;    // null for no bundle object
    };
    // Builds the files in memory (GetFiles, in the given order). False with one message.
    bool BuildStreamFiles(const std::string& contentFolder, const std::vector<StreamFile>& files, std::string& error);
    // Files copied into "Managed" by Write (the engine's assembly and its symbols).
    void SetManagedFiles(const std::vector<std::string>& paths) { m_ManagedFiles = paths; }
    // The sources of one script assembly.
    struct ScriptAssemblySources
    {
        std::string m_Name; // "Assembly-CSharp.dll"
        std::vector<std::string> m_Sources;
    };
    // C# sources kept outside the content folder (the game's own scripts), by assembly; each
    // joins the assembly of its name that build.json lists, the others follow in the given order.
    void SetExtraScripts(const std::vector<ScriptAssemblySources>& assemblies) { m_ExtraScripts = assemblies; }
    // The Data folder a previous build wrote: its compiled scripts are reused when unchanged.
    void SetPreviousDataFolder(const std::string& folder) { m_PreviousDataFolder = folder; }
    // A folder of compiled script assemblies by stamp, shared by the builds of one tree: builds of
    // the same scripts into different Data folders compile them once. "" (the default): none.
    void SetScriptCacheFolder(const std::string& folder) { m_ScriptCacheFolder = folder; }
    ~DataBuild();
    // Writes the built files, the "Managed" folder with the managed files and the marker file to
    // a sibling temporary folder ("<folder>.tmp"), then puts it in place of `outputFolder` (the
    // old one moves aside to "<folder>.old" until then); on failure the previous folder stays as
    // it was. Refuses, touching nothing, a Data folder that is, contains or lies inside the
    // content folder (symbolic links resolved), and one of these three folders that exists but
    // holds neither the marker nor nothing at all.
    bool Write(const std::string& outputFolder, std::string& error) const;

    const std::vector<OutputFile>& GetFiles() const { return m_Files; }

    // What the built files hold, by class: objects and their encoded bytes (headers and tables
    // aside), in class ID order.
    struct ClassTotal
    {
        int m_ClassID = 0;
        size_t m_Objects = 0;
        size_t m_Bytes = 0;
    };
    std::vector<ClassTotal> GetClassTotals() const;
    // One line: each class's name, objects and bytes, the largest first.
    std::string DescribeClassTotals() const;

    // The file names of the Data folder.
    static const char* const kMainDataName;
    static const char* const kDefaultResourcesName;
    static const char* const kDefaultResourcesReferenceName;
    static const char* const kManagedFolderName;
    // The file that marks a folder as written by the build, which a later build may replace.
    static const char* const kMarkerName;
    // What the compiled scripts of the folder were made from.
    static const char* const kScriptStampName;

private:
    class References;
    // A content file and where its objects went.
    struct Content
    {
        std::unique_ptr<ContentFile> m_File;
        std::filesystem::path m_ResolvedPath; // symbolic links resolved
        int m_Output;                         // the output it goes into
        std::vector<int> m_PathIDs;           // per object, once laid out
    };
    // One output's content objects, sorted by what the layout does with them.
    struct Classified
    {
        std::vector<std::optional<OutputObject>> m_Managers; // by manager slot
        std::optional<OutputObject> m_PreloadData;
        std::vector<OutputObject> m_Others; // in content order
    };

    void Clear();
    // Lays out, generates the bundle objects and encodes every output.
    bool BuildOutputs(std::string& error);
    // Fills the AssetBundle object of a bundle output (see StreamFile).
    bool GenerateAssetBundle(int output, std::string& error);
    // Every object the object at (output, pathID) references, directly or not, after it.
    bool CollectDependencies(int output, int pathID, std::vector<std::pair<int, int>>& objects, std::string& error);
    bool PrepareScripts(std::string& error);
    // Parses the shaders of the build, checks the names they refer to, learns their declared names.
    bool PrepareShaders(std::string& error);
    // Some content object is a script asset itself.
    bool HasScriptAssets() const;
    // Compiles one script assembly into the scratch folder, or takes the previous build's when its
    // stamp line is unchanged. `references`: the assemblies before it, OrvikEngine.dll first.
    bool CompileScriptAssembly(const ScriptAssemblySources& assembly, const std::string& stampLine,
                               const std::vector<std::string>& references, std::string& error);
    bool CheckContentPath(const std::string& entry, const std::string& where, std::string& path,
                          std::string& error) const;
    bool CheckOutputFolder(const std::string& outputFolder, std::filesystem::path& target, std::string& error) const;
    bool ReadManifest(const std::string& contentFolder, std::string& error);
    // Places the levels of the manifest `include` names among and after `levels` (see above).
    bool IncludeLevels(const nlohmann::ordered_json& include, const std::string& where, nlohmann::ordered_json& levels,
                       std::string& error);
    // Learns the level's "name" (see the manifest above); false when it breaks the naming rules.
    bool CheckLevelName(const nlohmann::ordered_json& levels, size_t level, const std::string& where,
                        std::string& error);
    bool AddContentList(const nlohmann::ordered_json& list, const std::string& where, int output, std::string& error);
    // Places the output's objects and gives them path IDs (see the layout above).
    bool LayOut(int output, std::string& error);
    // Once every output is laid out: each "attachTo" component joins its game object.
    bool AttachComponents(std::string& error);
    // The output object of a content object, its script reference and file bytes filled in.
    bool MakeOutputObject(int content, int item, Role role, OutputObject& object, std::string& error) const;
    // A texture from its picture files or generated picture: format, mip maps, sizes and pixels.
    bool MakeTextureObject(const ContentFile::Object& source, OutputObject& object, std::string& error) const;
    // Sorts the output's content objects; refuses managers and PreloadData where they don't belong.
    bool Classify(int output, Classified& classified, std::string& error) const;
    // A manager takes its slot, once per output, in a file its kind may be in.
    bool ClassifyManager(const ContentFile::Object& source, const OutputFile& file, OutputObject&& object,
                         Classified& classified, std::string& error) const;
    // One PreloadData per output, in a shared-assets file.
    bool ClassifyPreloadData(const ContentFile::Object& source, const OutputFile& file, OutputObject&& object,
                             Classified& classified, std::string& error) const;
    // Puts the objects in the file in the loader's order, adding the defaults its role needs;
    // answers how many lead the file at places the loader fixes (path IDs 1 to that count).
    size_t PlaceByRole(int output, Classified& classified);
    // "mainData": one script asset per class, appended.
    void AddScriptAssets(OutputFile& file);
    // Once numbered: the script manager's lists and the behaviours' script path IDs.
    void LinkScriptAssets(OutputFile& file);
    // Moves the shaders that pin no path ID among their places so that each comes after the
    // shaders of the file it names.
    void OrderShaders(std::vector<OutputObject>& objects) const;
    // Path IDs: the leading `fixedCount` objects 1 onwards, pinned objects their own, the others
    // the lowest free ones in order. False when a pin is taken or moves a fixed object.
    bool NumberObjects(OutputFile& file, size_t fixedCount, std::string& error) const;
    // Refuses a pinned shader placed before a shader of its file that it names.
    bool CheckShaderOrder(const OutputFile& file, std::string& error) const;
    // "mainData"'s script mapper lists every shader of the build by its declared name.
    void ListShadersInScriptMapper();
    // The path ID the object's content pins; 0 when none.
    int PinnedPathID(const OutputObject& object) const;
    // The declared and named shaders of a shader read from a file; null for other objects.
    const ShaderSourceInfo* ShaderInfoOf(const OutputObject& object) const;
    // The one shader of the build declaring `name`, as (content, item); false with `error` when
    // none or several do.
    bool FindDeclaredShader(const std::string& name, std::pair<int, int>& place, std::string& error) const;
    bool Encode(int output, std::string& error);
    int AddOutput(const std::string& name, const std::string& referenceName, Role role);
    int FindOutput(const std::string& referenceName) const;
    const OutputObject* FindOutputObject(int output, int pathID) const;
    OutputObject* FindOutputObject(int output, int pathID)
    {
        return const_cast<OutputObject*>(static_cast<const DataBuild*>(this)->FindOutputObject(output, pathID));
    }
    int FindContent(const std::string& path) const;
    // The script class ("Ns.Class") of a behaviour: the content's "script", else the one its
    // m_Script asset names; "" when it has neither.
    bool ScriptClassOf(const OutputObject& object, std::string& fullClassName, std::string& error);
    // Starts the scripts' runtime for the script trees when the build compiled none.
    bool LoadScriptsForTrees(std::string& error);
    // Whether the target's managed class is `className` or derives from it; `targetClass` names
    // the target's class when not, and is "" when it fits.
    bool ManagedClassFits(const OutputObject& target, const std::string& className, std::string& targetClass,
                          std::string& error);

    std::string m_ContentFolder;
    std::vector<Content> m_Content;
    std::vector<std::string> m_LevelNames; // build.json's level names in level order; empty when unnamed
    std::vector<OutputFile> m_Files;
    std::vector<std::vector<size_t>> m_EncodedBytes; // per file, each object's encoded size
    std::vector<std::string> m_ManagedFiles;
    // Sources relative to the content folder, sorted per list; extras last and absolute.
    std::vector<ScriptAssemblySources> m_ScriptAssemblies; // in compile order
    std::vector<ScriptAssemblySources> m_ExtraScripts;     // absolute, or relative to the working folder
    // The classes behaviours name, in order of first use, then the assemblies' other behaviour
    // and scriptable-object classes: one script asset each, naming the class's assembly.
    std::vector<std::string> m_ScriptClasses;
    std::vector<std::string> m_ScriptClassAssemblies;
    std::vector<std::string> m_DataFiles;                          // relative to the content folder
    std::map<std::pair<int, int>, ShaderSourceInfo> m_ShaderInfos; // (content, item) -> what it declares and names
    std::vector<int> m_ScriptPathIDs;                              // their MonoScripts in "mainData"
    std::string m_ScriptStamp;  // what the compiled scripts were made from: a line per assembly
    std::string m_ScriptFolder; // scratch folder of the compiled scripts; "" when none
    std::string m_PreviousDataFolder;
    std::string m_ScriptCacheFolder;
    ClassTypeTrees m_Trees;
};
