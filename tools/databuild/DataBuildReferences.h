// The data build's shared internals: the reference resolver its encoding, bundle and script
// passes use, and the content-path helpers of the manifest and the folder writer.
//
// Threads: the data-build tool's one thread.
#pragma once

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "tools/databuild/DataBuild.h"
#include "tools/databuild/TypeTreeCodec.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace databuild
{
std::string NormalizeContentPath(const std::string& path);
// The absolute path with symbolic links resolved as far as it exists, without a trailing
// separator (so that "out/" names the folder "out").
std::filesystem::path ResolvePath(const std::string& path, std::error_code& code);
// `inner` is `outer` or lies inside it; both resolved.
bool IsWithin(const std::filesystem::path& inner, const std::filesystem::path& outer);
} // namespace databuild

// Resolves the references of one object while it is encoded.
class DataBuild::References : public ReferenceCodec
{
public:
    using json = nlohmann::ordered_json;

    // output indexes the build's m_Files and content its m_Content. A negative content means there
    // is no file in which to look up a bare name. ScriptClassOf passes -1 as output, which is fine
    // for Resolve alone; Encode needs a real index once a target lies in another output, because
    // ExternalFileID uses it.
    References(DataBuild& build, int output, int content) : m_Build(build), m_Output(output), m_Content(content) {}

    // Records every object referenced, as (output, path ID), in field order.
    void CollectInto(std::vector<std::pair<int, int>>* collected) { m_Collected = collected; }

    // Turns a JSON reference into the pair stored in the object: find the target, check its class,
    // then number its file relative to the output being encoded. On false, error holds the reason
    // and the IDs stay 0.
    bool Encode(const json& value, const std::string& className, int32_t& fileID, int32_t& pathID,
                std::string& error) override
    {
        // The pair 0, 0 is the null reference, so a null value is finished here and is not added
        // to the collected list.
        fileID = pathID = 0;
        if (value.is_null())
            return true;
        int targetOutput = -1;
        const OutputObject* target = nullptr;
        // A negative result means className is not a known class ID, and the class check further
        // down is skipped.
        const int expected = ClassNameToId(className);
        // An object of that name in the same content file wins; only when there is none is the
        // string tried as a declared shader name.
        if (expected == kClassIDShader && value.is_string() && m_Content >= 0 &&
            m_Build.m_Content[m_Content].m_File->FindObject(value.get<std::string>()) < 0)
        {
            // A shader by the name its text declares.
            std::pair<int, int> place;
            if (!m_Build.FindDeclaredShader(value.get<std::string>(), place, error))
                return false;
            // place is (content index, object index), and both are needed to get from the content
            // file to the object's output and path ID.
            targetOutput = m_Build.m_Content[place.first].m_Output;
            target = m_Build.FindOutputObject(targetOutput, m_Build.m_Content[place.first].m_PathIDs[place.second]);
        }
        else if (!Resolve(value, targetOutput, target, error))
            return false;

        // Derived classes are accepted, so a field of a base class can hold any object whose class
        // descends from it.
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
            // A false return means the check itself failed. A mismatch returns true with
            // targetClass naming what the target really is, and a fit leaves targetClass empty;
            // hence the second test.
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
        // File ID 0 stands for the output being encoded; other outputs get their 1-based place in
        // its externals list.
        fileID = targetOutput == m_Output ? 0 : ExternalFileID(targetOutput);
        // Records the build-wide output index rather than fileID, which has meaning only within
        // one output file.
        if (m_Collected != nullptr)
            m_Collected->push_back(std::make_pair(targetOutput, pathID));
        return true;
    }

    // This codec serves encoding only, so decoding yields null whatever the IDs are.
    json Decode(int32_t, int32_t) override { return nullptr; }

    // The object a content reference names (not null).
    bool Resolve(const json& value, int& targetOutput, const OutputObject*& target, std::string& error)
    {
        // A bare name is looked up in the object's own content file. Without one, a string matches
        // none of the forms below and ends in the error.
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
            // "file" with "pathID" names an output file of the build, while "file" with "name"
            // above names a content file.
            targetOutput = m_Build.FindOutput(file);
            if (targetOutput < 0)
            {
                error = "no Data file \"" + file + "\" in the build";
                return false;
            }
            const int64_t id = value["pathID"].get<int64_t>();
            // The range is checked on the 64-bit value before narrowing: 4294967297 cast straight
            // to int would typically become 1 and pick the wrong object. Zero and negative IDs
            // name no object.
            target = id > 0 && id <= INT32_MAX ? m_Build.FindOutputObject(targetOutput, static_cast<int>(id)) : nullptr;
            if (target == nullptr)
            {
                error = "no object with path ID " + std::to_string(id) + " in \"" + file + "\"";
                return false;
            }
        }
        else
        {
            // An object with an extra key also ends here, since both forms require exactly two. So
            // does null, which callers handle before calling.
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
        // The index from FindObject also selects the path ID, so m_PathIDs must follow the order
        // of the file's objects and be filled before any reference is resolved.
        target = m_Build.FindOutputObject(output, m_Build.m_Content[content].m_PathIDs[index]);
        return true;
    }

    // Looks up an output in the externals list and appends it on first use. With externals {4, 7},
    // output 7 gives 2; output 9 is appended and gives 3. Numbers already encoded stay valid
    // because entries are only added at the end.
    int ExternalFileID(int targetOutput)
    {
        std::vector<int>& externals = m_Build.m_Files[m_Output].m_Externals;
        std::vector<int>::iterator found = std::find(externals.begin(), externals.end(), targetOutput);
        // insert may reallocate the vector, so the iterator it returns replaces the old one before
        // the distance is taken.
        if (found == externals.end())
            found = externals.insert(externals.end(), targetOutput);
        return static_cast<int>(found - externals.begin()) + 1;
    }

    // Held by reference and modified through ExternalFileID, so the build must outlive this
    // object.
    DataBuild& m_Build;
    int m_Output;
    int m_Content;
    // Not owned; null until CollectInto is called, and then Encode appends to the caller's vector,
    // which must stay alive meanwhile.
    std::vector<std::pair<int, int>>* m_Collected = nullptr;
};
