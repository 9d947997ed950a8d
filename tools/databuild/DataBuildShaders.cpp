// The data build's shaders: parsing them, their order in a file, the script mapper's list and
// references by declared name. See DataBuild.h.
#include "tools/databuild/DataBuild.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Utilities/File.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Reads the text of the content's shader objects, has them checked as one set, and keeps the
// results in m_ShaderInfos, keyed by content index and object index. The other methods reach that
// map directly or through ShaderInfoOf, so they find no shaders until PrepareShaders has
// succeeded. OrderShaders then arranges a file's shaders so that named ones come first.
// CheckShaderOrder and ListShadersInScriptMapper read path IDs and therefore belong after those
// have been given out.
bool DataBuild::PrepareShaders(std::string& error)
{
    m_ShaderInfos.clear();
    std::vector<ShaderSource> sources;
    // Runs parallel to sources: places[i] is the map key for sources[i]. Both grow together, after
    // an object has passed its path check and been read.
    std::vector<std::pair<int, int>> places;
    for (size_t content = 0; content < m_Content.size(); ++content)
    {
        const std::vector<ContentFile::Object>& objects = m_Content[content].m_File->GetObjects();
        for (size_t item = 0; item < objects.size(); ++item)
        {
            const ContentFile::Object& object = objects[item];
            // A shader object that gives no file is passed over here, so ShaderInfoOf returns null
            // for it and the ordering and listing below ignore it.
            if (object.m_ClassID != kClassIDShader || object.m_File.empty())
                continue;
            ShaderSource source;
            source.m_Label = object.m_Label;
            if (!CheckContentPath(object.m_File, object.m_Label + ": \"file\"", source.m_Path, error))
                return false;
            if (!ReadWholeFile(source.m_Text, (fs::path(m_ContentFolder) / source.m_Path).string()))
            {
                error = object.m_Label + ": cannot read \"" + source.m_Path + "\"";
                return false;
            }
            // Parse messages name the file as the content folder holds it.
            source.m_Path = (fs::path(m_ContentFolder) / source.m_Path).string();
            sources.push_back(std::move(source));
            places.push_back(std::make_pair(static_cast<int>(content), static_cast<int>(item)));
        }
    }
    std::vector<ShaderSourceInfo> infos;
    std::string warnings;
    if (!CheckShaderSources(sources, infos, warnings, error))
        return false;
    // Warnings are printed only once the whole set has passed, and they do not make the step fail.
    if (!warnings.empty())
        std::fputs(warnings.c_str(), stderr);
    // Relies on CheckShaderSources returning one info per source, in the order of the sources.
    for (size_t i = 0; i < places.size(); ++i)
        m_ShaderInfos[places[i]] = std::move(infos[i]);
    return true;
}

const ShaderSourceInfo* DataBuild::ShaderInfoOf(const OutputObject& object) const
{
    // A negative content index means the object comes from no content item, so there is no key to
    // look up.
    if (object.m_Content < 0)
        return nullptr;
    const auto found = m_ShaderInfos.find(std::make_pair(object.m_Content, object.m_ContentItem));
    return found != m_ShaderInfos.end() ? &found->second : nullptr;
}

// Takes the unpinned shaders out of their slots and refills the same slots in dependency order, so
// all other objects keep their index. If A in slot 2 names B in slot 5, B ends up in slot 2 and A
// in slot 5.
void DataBuild::OrderShaders(std::vector<OutputObject>& objects) const
{
    std::vector<size_t> places;
    // Pinned shaders stay where they are, because moving them would not change their path ID.
    for (size_t i = 0; i < objects.size(); ++i)
        if (ShaderInfoOf(objects[i]) != nullptr && PinnedPathID(objects[i]) == 0)
            places.push_back(i);
    std::vector<OutputObject> pending;
    for (size_t place : places)
        pending.push_back(std::move(objects[place]));
    // The first in content order that names no shader still pending goes next; the build has
    // refused cycles already, so one always does.
    for (size_t place : places)
    {
        size_t pick = 0;
        for (; pick < pending.size(); ++pick)
        {
            bool waits = false;
            // Only shaders still pending can hold one back. A name that is already placed, pinned
            // or not in this list does not block, and `other != pick` keeps a shader that names
            // itself from waiting forever.
            for (const std::string& name : ShaderInfoOf(pending[pick])->m_Shaders)
                for (size_t other = 0; other < pending.size() && !waits; ++other)
                    waits = other != pick && ShaderInfoOf(pending[other])->m_Name == name;
            if (!waits)
                break;
        }
        // Keeps the index valid should every pending shader wait on another; without it the next
        // line would read past the end of the vector.
        if (pick == pending.size())
            pick = 0;
        objects[place] = std::move(pending[pick]);
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

// Compares the final path IDs of the shaders within one file, since pinned IDs can upset the order
// OrderShaders arranged. A shader with path ID 3 that names one with path ID 7 is refused. A name
// that no shader of this file declares is not looked at.
bool DataBuild::CheckShaderOrder(const OutputFile& file, std::string& error) const
{
    for (const OutputObject& object : file.m_Objects)
    {
        const ShaderSourceInfo* info = ShaderInfoOf(object);
        if (info == nullptr)
            continue;
        for (const OutputObject& other : file.m_Objects)
        {
            const ShaderSourceInfo* otherInfo = ShaderInfoOf(other);
            // The `<=` also skips the object itself, so a shader that names itself passes.
            if (otherInfo == nullptr || other.m_PathID <= object.m_PathID ||
                std::find(info->m_Shaders.begin(), info->m_Shaders.end(), otherInfo->m_Name) == info->m_Shaders.end())
                continue;
            error = object.m_Label + ": the shader \"" + otherInfo->m_Name + "\" it names has the later path ID " +
                    std::to_string(other.m_PathID) + "; a shader must come after the shaders it names";
            return false;
        }
    }
    return true;
}

bool DataBuild::FindDeclaredShader(const std::string& name, std::pair<int, int>& place, std::string& error) const
{
    // Counts all matches instead of stopping at the first, so that a name declared twice is
    // reported as ambiguous. The place is filled by the first match even then, so callers may use
    // it only when the result is true.
    int found = 0;
    for (const auto& entry : m_ShaderInfos)
    {
        if (entry.second.m_Name != name)
            continue;
        if (found++ == 0)
            place = entry.first;
    }
    if (found == 1)
        return true;
    error = found == 0 ? "no object and no shader of the build is named \"" + name + "\""
                       : std::to_string(found) + " shaders of the build declare \"" + name + "\"; name the object";
    return false;
}

void DataBuild::ListShadersInScriptMapper()
{
    if (m_Files.empty() || m_Files[0].m_Role != kRoleMainData)
        return;
    json shaders = json::array();
    // Shaders of all output files go into the one list, each with its own file's reference name
    // and path ID.
    for (const OutputFile& file : m_Files)
        for (const OutputObject& object : file.m_Objects)
            if (const ShaderSourceInfo* info = ShaderInfoOf(object))
                shaders.push_back({{"first", {{"file", file.m_ReferenceName}, {"pathID", object.m_PathID}}},
                                   {"second", info->m_Name}});
    for (OutputObject& object : m_Files[0].m_Objects)
    {
        // Content without shader files (a dump fed back) keeps the list it gives.
        if (object.m_ClassID == kClassIDScriptMapper &&
            (!shaders.empty() || !object.m_Fields.contains("m_Shaders")))
            object.m_Fields["m_Shaders"] = {{"m_ObjectToName", shaders}};
    }
}
