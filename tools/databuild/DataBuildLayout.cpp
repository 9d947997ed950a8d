// The data build's layout: each output's objects sorted by role, the defaults the loader needs,
// path IDs, script assets, and the fields a content object gets from its files. See DataBuild.h.
#include "tools/databuild/DataBuild.h"
#include "tools/databuild/DataBuildReferences.h"

#include "External/audiokit/AudioKit.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Utilities/File.h"
#include "tools/databuild/TextureContent.h"

#include <algorithm>
#include <filesystem>
#include <map>

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using namespace databuild;

// The step order matters: the layout fixes the places first, then script assets and shaders settle
// among the rest, then numbers are given out in that order. "mainData" must go through here before
// the other outputs, because their behaviours read the script path IDs that LinkScriptAssets
// stores.
bool DataBuild::LayOut(int output, std::string& error)
{
    Classified classified;
    if (!Classify(output, classified, error))
        return false;
    // Counted before the script assets are appended, so these are numbered like ordinary content
    // objects and do not count as objects at fixed places.
    const size_t fixedCount = PlaceByRole(output, classified);
    OutputFile& file = m_Files[output];
    if (file.m_Role == kRoleMainData)
        AddScriptAssets(file);
    // Must come before the numbering, which gives the lowest free path IDs in vector order; moving
    // a shader afterwards would not change its path ID.
    OrderShaders(file.m_Objects);
    if (!NumberObjects(file, fixedCount, error))
        return false;
    if (file.m_Role == kRoleMainData)
        LinkScriptAssets(file);
    // Pins can leave the path IDs out of vector order. With no fixed objects, A, B (pinned to 1),
    // C are numbered 2, 1, 3 and end up as B, A, C. This restores the ascending order OutputFile
    // promises.
    std::stable_sort(file.m_Objects.begin(), file.m_Objects.end(),
                     [](const OutputObject& a, const OutputObject& b) { return a.m_PathID < b.m_PathID; });
    // Game objects of asset files are templates: a level preloads its shared assets whole, a
    // bundle's assets load by name, and an active template would join the scene (drawn at its
    // stored place, its scripts awake). Clones are made active whatever their template's flag.
    if (file.m_Role == kRoleSharedAssets || file.m_Role == kRoleDefaultResources || file.m_Role == kRoleStreamFile)
    {
        // Overwrites whatever flag the content gives, so a template cannot be stored active by its
        // content file.
        for (OutputObject& object : file.m_Objects)
            if (object.m_ClassID == kClassIDGameObject)
                object.m_Fields["m_IsActive"] = 0;
    }
    // A PreloadData the build made lists every other object of the file.
    for (OutputObject& object : file.m_Objects)
    {
        // A PreloadData from a content file keeps the asset list it was given; one made by
        // PlaceByRole has content -1 and is filled here, since its list needs the final path IDs.
        if (object.m_ClassID != kClassIDPreloadData || object.m_Content >= 0)
            continue;
        json assets = json::array();
        // The vector is already sorted, so the list runs by ascending path ID. Comparing addresses
        // leaves out the PreloadData itself: a file with path IDs 1 to 4 gets the list 2, 3, 4.
        for (const OutputObject& other : file.m_Objects)
            if (&other != &object)
                assets.push_back({{"file", file.m_ReferenceName}, {"pathID", other.m_PathID}});
        object.m_Fields["m_Assets"] = std::move(assets);
    }
    for (const OutputObject& object : file.m_Objects)
    {
        // Records where each content object landed, which AttachComponents reads later. Objects
        // the build made are skipped: their item index is -1 or a script class index, not a place
        // in a content file.
        if (object.m_Content >= 0)
            m_Content[object.m_Content].m_PathIDs[object.m_ContentItem] = object.m_PathID;
    }
    // OrderShaders moves only shaders without a pin, so a pinned one can still precede a shader it
    // names. That shows only in the final order, hence the check at the end.
    return CheckShaderOrder(file, error);
}

int DataBuild::PinnedPathID(const OutputObject& object) const
{
    // Objects made by the build have content -1 and so can never pin; the test also keeps -1 from
    // being used as an index.
    return object.m_Content >= 0 ? m_Content[object.m_Content].m_File->GetObjects()[object.m_ContentItem].m_PathID : 0;
}

// Works in two passes so that a pin late in the list is reserved before free numbers are given
// out. With one fixed object P, then A, B and C pinned to 2, the result is P 1, C 2, A 3, B 4.
bool DataBuild::NumberObjects(OutputFile& file, size_t fixedCount, std::string& error) const
{
    std::map<int, const OutputObject*> taken;
    for (size_t i = 0; i < file.m_Objects.size(); ++i)
    {
        OutputObject& object = file.m_Objects[i];
        const int pinned = PinnedPathID(object);
        // The leading objects get their position plus one. The others take their pin, or 0, which
        // marks them as still waiting for the second pass.
        object.m_PathID = i < fixedCount ? static_cast<int>(i) + 1 : pinned;
        // Can fail only for a leading object, since any other has just taken its pin. A leading
        // object may pin the very path ID it gets anyway.
        if (pinned != 0 && pinned != object.m_PathID)
        {
            error = object.m_Label + ": \"pathID\" " + std::to_string(pinned) +
                    ": the loader finds this object at path ID " + std::to_string(object.m_PathID) + " of \"" +
                    file.m_Name + "\"";
            return false;
        }
        if (object.m_PathID == 0)
            continue;
        // Keeps the holder of each path ID so that a clash can name both objects. The pointers
        // stay valid because the vector neither grows nor moves in this function.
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
        // The counter only moves forward, so numbers given here need no entry in the map. It just
        // has to step over the fixed and pinned ones.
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
    // The probe runs even when the content gives the type and format itself, so undecodable data
    // is refused in that case too.
    const int result = audiokit::ProbeSound(bytes.data(), bytes.size(), &info);
    if (result != audiokit::kOK)
    {
        error = label + ": \"" + path + "\" is no sound the audio kit can decode: " + audiokit::GetErrorString(result);
        return false;
    }
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    // The cast keeps each byte in the range 0 to 255. Where char is signed, byte 0xFF would
    // otherwise be stored as -1.
    for (char byte : bytes)
        data.push_back(static_cast<uint8_t>(byte));
    // As with type and format, audio data the content lists itself wins over the bytes of the
    // file.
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
    // Starts with path ID 0, meaning not numbered yet, and a copy of the fields, so that later
    // changes by the layout leave the content file's own object as it was read.
    object = {0, source.m_ClassID, content, item, source.m_Fields, source.m_Label};
    if (!source.m_Script.empty())
    {
        // The class list must be complete before the layout starts, as the position found here is
        // used directly. In "mainData" the path ID is a negative placeholder until
        // LinkScriptAssets replaces it: class 0 gives -1, class 2 gives -3. The extra one keeps
        // class 0 distinguishable from path ID 0.
        const size_t index =
            std::find(m_ScriptClasses.begin(), m_ScriptClasses.end(), source.m_Script) - m_ScriptClasses.begin();
        // "mainData" is laid out first; its own behaviours learn the path ID in AddScriptAssets.
        object.m_Fields["m_Script"] = {
            {"file", kMainDataName},
            {"pathID", role == kRoleMainData ? -static_cast<int>(index) - 1 : m_ScriptPathIDs[index]}};
    }
    // Textures leave before the general file handling below: their files are decoded into pixels
    // and must not end up as text in "m_Script".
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
        // Leaves early for the same reason as textures: sound bytes go to their own field, and the
        // clip gets no script text or path name.
        if (source.m_ClassID == kClassIDAudioClip)
            return SetAudioClipData(source.m_Label, path, bytes, object.m_Fields, error);
        // File text replaces any "m_Script" the content gives, and the path stored is the checked
        // one relative to the content folder.
        object.m_Fields["m_Script"] = bytes;
        object.m_Fields["m_PathName"] = path;
        const auto shader = m_ShaderInfos.find(std::make_pair(content, item));
        // The declared name is a default only: a name in the content stands. The shader infos must
        // have been gathered before the layout for this lookup to find anything.
        if (shader != m_ShaderInfos.end() && !object.m_Fields.contains("m_Name"))
            object.m_Fields["m_Name"] = shader->second.m_Name;
    }
    return true;
}

// The pixels come from one of three places: picture files, a generated picture that has to be
// converted, or the fields just as the content gives them.
bool DataBuild::MakeTextureObject(const ContentFile::Object& source, OutputObject& object, std::string& error) const
{
    // The single "file" goes after the listed files. The order counts, because the pictures are
    // passed on in it.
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
    // Accepts true or false as well as a number, where anything but 0 means yes. A missing field
    // or another type means no mip maps.
    const bool mipMap =
        mipMapField.is_boolean() ? mipMapField.get<bool>() : mipMapField.is_number() && mipMapField.get<double>() != 0;
    // A generated picture is made again in the wanted format, with its mip maps or in the class's shape.
    if (pictures.empty() && source.m_Generated &&
        (!source.m_Format.empty() || mipMap || source.m_ClassID != kClassIDTexture2D))
    {
        // Reached only when no files were given. A generated plain 2D texture with neither a
        // format nor mip maps skips this and keeps the fields it already has.
        pictures.emplace_back();
        if (!PictureFromTextureFields(object.m_Fields, pictures.back(), error))
        {
            error = source.m_Label + ": " + error;
            return false;
        }
    }
    // With no picture to convert, the fields already copied are the finished texture.
    if (pictures.empty())
        return true;
    // Plain pointers into the pictures above, which must outlive the call below. They let one
    // picture stand for six cube faces without six copies.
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

// Goes through the content files in build order and each file's objects in file order, so the
// ordinary objects keep that order for the numbering. Managers and the PreloadData are set apart
// because their places do not depend on where the content lists them.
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
            // Fills in files and scripts before the role checks, so an object with an unreadable
            // file is reported for that even if it is also in the wrong kind of file.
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
    // Looks for the exact class ID, not a base class, so a manager class without a slot of its own
    // is refused below.
    while (slot < ManagerContext::kManagerCount && slots.GetClassID(slot) != source.m_ClassID)
        ++slot;
    if (slot == ManagerContext::kManagerCount)
    {
        error = source.m_Label + ": " + source.m_ClassName + " has no manager slot";
        return false;
    }
    // A reference to the slot itself: it stays empty through the checks and is filled by the move
    // at the end, so a refused manager never occupies it.
    std::optional<OutputObject>& manager = classified.m_Managers[slot];
    if (manager)
    {
        error = source.m_Label + ": a second " + source.m_ClassName + " in \"" + file.m_Name + "\"; the first is " +
                manager->m_Label;
        return false;
    }
    // Handles build settings that come from content; PlaceByRole gives the names to the default
    // ones. The names must be added before the object is moved into its slot.
    if (source.m_ClassID == kClassIDBuildSettings && !m_LevelNames.empty())
    {
        if (source.m_Fields.contains("levels"))
        {
            error = source.m_Label + ": lists \"levels\" while build.json names its levels; keep one of the two";
            return false;
        }
        object.m_Fields["levels"] = m_LevelNames;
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
    // Once this place is filled, PlaceByRole makes no PreloadData of its own, so the content's
    // object is the one at path ID 1.
    if (classified.m_PreloadData)
    {
        error = source.m_Label + ": a second PreloadData in \"" + file.m_Name + "\"; the first is " +
                classified.m_PreloadData->m_Label;
        return false;
    }
    classified.m_PreloadData = std::move(object);
    return true;
}

// The count returned must cover exactly the objects placed ahead of the ordinary ones, as
// NumberObjects turns their positions into path IDs. A file of plain objects without a bundle
// returns 0, which leaves all its path IDs open to pins.
size_t DataBuild::PlaceByRole(int output, Classified& classified)
{
    OutputFile& file = m_Files[output];
    std::vector<OutputObject>& placed = file.m_Objects;
    // Placed first so that it gets path ID 1. Its fields stay empty here, because its container
    // refers to objects that have no path IDs yet.
    if (!file.m_Bundle.is_null())
        placed.push_back({0, kClassIDAssetBundle, -1, -1, json::object(), file.m_Name + ": the AssetBundle"});
    if (file.m_Role == kRoleMainData)
    {
        // Every global slot has to yield an object: one gap would shift all later managers down by
        // one path ID, away from slot plus one.
        for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
        {
            const int classID = GetManagerContext().GetClassID(slot);
            if (!classified.m_Managers[slot])
            {
                classified.m_Managers[slot] = OutputObject{
                    0, classID, -1, -1, json::object(), file.m_Name + ": the default " + ClassIdToName(classID)};
                if (classID == kClassIDBuildSettings && !m_LevelNames.empty())
                    classified.m_Managers[slot]->m_Fields["levels"] = m_LevelNames;
            }
            placed.push_back(std::move(*classified.m_Managers[slot]));
        }
    }
    if (file.m_Role == kRoleMainData || file.m_Role == kRoleLevel)
    {
        for (int slot = ManagerContext::kGlobalManagerCount; slot < ManagerContext::kManagerCount; ++slot)
        {
            // Unlike global managers, missing level managers get no default and leave no gap. If
            // only the second level slot is filled in a level file, that manager gets path ID 1.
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
        // The last dot separates namespace and class: "Game.UI.Menu" gives "Game.UI" and "Menu",
        // while "Menu" alone gives an empty namespace.
        const size_t dot = fullName.rfind('.');
        const std::string className = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
        json fields = {{"m_Name", className},
                       {"m_ClassName", className},
                       {"m_Namespace", dot == std::string::npos ? std::string() : fullName.substr(0, dot)},
                       {"m_AssemblyName", m_ScriptClassAssemblies[i]},
                       {"m_IsEditorScript", false}};
        // The item index numbers the build's script assets.
        placed.push_back(
            {0, kClassIDMonoScript, -1, static_cast<int>(i), fields, file.m_Name + ": the script " + fullName});
    }
}

// Runs after the numbering, which gives the script assets their path IDs. The stored IDs stay in
// the member because the outputs laid out later read them in MakeOutputObject.
void DataBuild::LinkScriptAssets(OutputFile& file)
{
    std::vector<OutputObject>& placed = file.m_Objects;
    m_ScriptPathIDs.assign(m_ScriptClasses.size(), 0);
    // The content test matters: for a script asset that comes from a content file, the item index
    // is its place in that file, not a class index.
    for (const OutputObject& object : placed)
        if (object.m_ClassID == kClassIDMonoScript && object.m_Content < 0)
            m_ScriptPathIDs[object.m_ContentItem] = object.m_PathID;
    json scripts = json::array();
    // Lists the scripts in class order, which can differ from path ID order.
    for (int pathID : m_ScriptPathIDs)
        scripts.push_back({{"file", kMainDataName}, {"pathID", pathID}});
    for (OutputObject& object : placed)
    {
        if (object.m_ClassID != kClassIDMonoManager)
            continue;
        json assemblyNames = {"OrvikEngine.dll", "OrvikEditor.dll"};
        for (const ScriptAssemblySources& assembly : m_ScriptAssemblies)
            assemblyNames.push_back(assembly.m_Name);
        // Without compiled scripts (a dump fed back) the content's own list stands, else the
        // default names the one script assembly.
        if (!m_ScriptAssemblies.empty() || !object.m_Fields.contains("m_AssemblyNames"))
        {
            if (m_ScriptAssemblies.empty())
                assemblyNames.push_back("Assembly-CSharp.dll");
            object.m_Fields["m_AssemblyNames"] = assemblyNames;
        }
        // Content without "script" classes (a dump fed back) keeps the script list it gives.
        if (!m_ScriptClasses.empty() || !object.m_Fields.contains("m_Scripts"))
            object.m_Fields["m_Scripts"] = scripts;
    }
    // The behaviours' placeholders (minus the class index, less one) become the assets' path IDs.
    for (OutputObject& object : placed)
    {
        // Behaviours that reached this point with a reference of their own, such as one by name or
        // with a positive path ID, are left alone; only negative placeholders are replaced. For
        // example, -3 becomes the path ID of class 2.
        if (object.m_ClassID != kClassIDMonoBehaviour || !object.m_Fields.contains("m_Script"))
            continue;
        json& script = object.m_Fields["m_Script"];
        if (script.is_object() && script.value("pathID", 0) < 0)
            script["pathID"] = m_ScriptPathIDs[-script["pathID"].get<int>() - 1];
    }
}

// Needs every output laid out, since it resolves references and reads final path IDs. It first
// gathers the attachments, then notes which components are already listed by hand, and only then
// changes any object.
bool DataBuild::AttachComponents(std::string& error)
{
    struct Attachment
    {
        int m_Content, m_Item;
    };
    std::vector<Attachment> attachments;
    for (size_t content = 0; content < m_Content.size(); ++content)
    {
        const std::vector<ContentFile::Object>& objects = m_Content[content].m_File->GetObjects();
        for (size_t item = 0; item < objects.size(); ++item)
            if (!objects[item].m_AttachTo.is_null())
                attachments.push_back({int(content), int(item)});
    }
    if (attachments.empty())
        return true;

    // The components the game objects list themselves, as (output, path ID), with the lister's
    // label. Entries that do not resolve are left to the encoding, which names them.
    std::map<std::pair<int, int>, std::string> listed;
    // Searches all outputs, so a component listed by a game object in another Data file is found
    // as well. The map is finished before anything is attached, so entries appended below cannot
    // be mistaken for hand-made ones.
    for (size_t output = 0; output < m_Files.size(); ++output)
    {
        for (const OutputObject& object : m_Files[output].m_Objects)
        {
            if (object.m_ClassID != kClassIDGameObject || !object.m_Fields.contains("m_Component") ||
                !object.m_Fields["m_Component"].is_array())
                continue;
            // Names resolve from the point of view of the content file the game object comes from,
            // so each lister needs its own resolver.
            References references(*this, int(output), object.m_Content);
            for (const json& entry : object.m_Fields["m_Component"])
            {
                int targetOutput = -1;
                const OutputObject* target = nullptr;
                std::string problem;
                // If several game objects list the same component, the first one stays in the map
                // and is the one a message names.
                if (entry.is_object() && entry.contains("second") && !entry["second"].is_null() &&
                    references.Resolve(entry["second"], targetOutput, target, problem))
                    listed.emplace(std::make_pair(targetOutput, target->m_PathID), object.m_Label);
            }
        }
    }

    for (const Attachment& attachment : attachments)
    {
        const Content& content = m_Content[attachment.m_Content];
        const ContentFile::Object& source = content.m_File->GetObjects()[attachment.m_Item];
        const int output = content.m_Output;
        const int pathID = content.m_PathIDs[attachment.m_Item];
        int targetOutput = -1;
        const OutputObject* target = nullptr;
        std::string problem;
        References references(*this, output, attachment.m_Content);
        if (!references.Resolve(source.m_AttachTo, targetOutput, target, problem))
        {
            error = source.m_Label + ": \"attachTo\": " + problem;
            return false;
        }
        if (target->m_ClassID != kClassIDGameObject)
        {
            error = source.m_Label + ": \"attachTo\": " + target->m_Label + " is no GameObject";
            return false;
        }
        // Compares outputs, not content files: a component and its game object may come from
        // different content files as long as both go into the same Data file.
        if (targetOutput != output)
        {
            error = source.m_Label + ": \"attachTo\": " + target->m_Label + " is in \"" + m_Files[targetOutput].m_Name +
                    "\", the component in \"" + m_Files[output].m_Name +
                    "\"; a component joins a game object of its own Data file";
            return false;
        }
        const std::map<std::pair<int, int>, std::string>::const_iterator lister =
            listed.find(std::make_pair(output, pathID));
        if (lister != listed.end())
        {
            error = source.m_Label + ": attached to " + target->m_Label + " and listed in the m_Component of " +
                    lister->second + "; give it one way only";
            return false;
        }
        const std::string& file = m_Files[output].m_ReferenceName;
        // The resolver returns a read-only object, so it is looked up again by path ID to be
        // changed.
        OutputObject* gameObject = FindOutputObject(output, target->m_PathID);
        // A missing field is created here as null and then becomes an empty list, so a game object
        // need not list any component itself.
        json& components = gameObject->m_Fields["m_Component"];
        if (components.is_null())
            components = json::array();
        if (!components.is_array())
        {
            error = gameObject->m_Label + ": m_Component: expected a list of components";
            return false;
        }
        // The link is written on both sides, by file and path ID, so it no longer depends on
        // content names. A component at path ID 7 attached to game object 4 adds an entry pointing
        // to 7, and its own "m_GameObject" points to 4, replacing any value the content gave.
        components.push_back({{"first", source.m_ClassID}, {"second", {{"file", file}, {"pathID", pathID}}}});
        FindOutputObject(output, pathID)->m_Fields["m_GameObject"] = {{"file", file}, {"pathID", target->m_PathID}};
    }
    return true;
}
