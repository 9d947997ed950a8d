// Reading content files. See ContentFile.h for the format.
#include "tools/databuild/ContentFile.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "tools/databuild/ContentGenerators.h"

#include <fstream>
#include <sstream>

using json = nlohmann::ordered_json;

namespace
{
bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}
} // namespace

// nlohmann reports parse errors as exceptions; this is the one place the tool turns them into
// messages.
bool ParseJsonFile(const std::string& path, const std::string& displayPath, json& document, std::string& error)
{
    std::string text;
    if (!ReadText(path, text))
    {
        error = displayPath + ": cannot be read";
        return false;
    }
    try
    {
        document = json::parse(text);
    }
    catch (const json::parse_error& exception)
    {
        error = displayPath + ": not valid JSON: " + exception.what();
        return false;
    }
    return true;
}

bool ContentFile::Load(const std::string& path, const std::string& displayPath, std::string& error)
{
    m_DisplayPath = displayPath;
    m_Objects.clear();
    m_NameToIndex.clear();
    json document;
    if (!ParseJsonFile(path, displayPath, document, error))
        return false;
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
    {
        error = displayPath + ": expected an object with an \"objects\" array";
        return false;
    }
    for (json::const_iterator it = document.begin(); it != document.end(); ++it)
    {
        if (it.key() != "objects" && it.key() != "file")
        {
            error = displayPath + ": unknown key \"" + it.key() + "\"";
            return false;
        }
    }
    const json& objects = document["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
    {
        if (!LoadObject(objects[i], i, error))
            return false;
    }
    return true;
}

bool ContentFile::LoadObject(const json& value, size_t index, std::string& error)
{
    Object object;
    object.m_Label = m_DisplayPath + ": objects[" + std::to_string(index) + "]";
    if (!value.is_object())
    {
        error = object.m_Label + ": expected an object";
        return false;
    }
    for (json::const_iterator it = value.begin(); it != value.end(); ++it)
    {
        static const char* const kKeys[] = {"class", "name", "fields", "generator", "arguments", "table"};
        bool known = false;
        for (const char* key : kKeys)
            known = known || it.key() == key;
        if (!known)
        {
            error = object.m_Label + ": unknown key \"" + it.key() + "\"";
            return false;
        }
    }
    if (value.contains("name"))
    {
        if (!value["name"].is_string() || value["name"].get_ref<const std::string&>().empty())
        {
            error = object.m_Label + ": \"name\" must be a non-empty string";
            return false;
        }
        object.m_Name = value["name"].get<std::string>();
        object.m_Label += " \"" + object.m_Name + "\"";
    }
    if (!value.contains("class") || !value["class"].is_string())
    {
        error = object.m_Label + ": \"class\" must be a class name";
        return false;
    }
    object.m_ClassName = value["class"].get<std::string>();
    object.m_Label += " (" + object.m_ClassName + ")";
    object.m_ClassID = ClassNameToId(object.m_ClassName);
    if (object.m_ClassID < 0)
    {
        error = object.m_Label + ": unknown class \"" + object.m_ClassName + "\"";
        return false;
    }
    if (!object.m_Name.empty() && FindObject(object.m_Name) >= 0)
    {
        error = object.m_Label + ": the name \"" + object.m_Name + "\" is already used by objects[" +
                std::to_string(FindObject(object.m_Name)) + "]";
        return false;
    }

    object.m_Fields = json::object();
    if (value.contains("generator"))
    {
        const json& name = value["generator"];
        const ContentGenerator generator = name.is_string() ? FindContentGenerator(name.get<std::string>()) : nullptr;
        if (generator == nullptr)
        {
            error = object.m_Label + ": unknown generator " + name.dump();
            return false;
        }
        std::string problem;
        if (!generator(value.value("arguments", json::object()), object.m_Fields, problem))
        {
            error = object.m_Label + ": generator " + name.dump() + ": " + problem;
            return false;
        }
    }
    else if (value.contains("arguments"))
    {
        error = object.m_Label + ": \"arguments\" without a \"generator\"";
        return false;
    }
    if (value.contains("fields"))
    {
        if (!value["fields"].is_object())
        {
            error = object.m_Label + ": \"fields\" must be an object";
            return false;
        }
        for (json::const_iterator it = value["fields"].begin(); it != value["fields"].end(); ++it)
            object.m_Fields[it.key()] = it.value();
    }
    if (!object.m_Name.empty())
        m_NameToIndex[object.m_Name] = static_cast<int>(m_Objects.size());
    m_Objects.push_back(std::move(object));
    return true;
}

int ContentFile::FindObject(const std::string& name) const
{
    std::map<std::string, int>::const_iterator found = m_NameToIndex.find(name);
    return found == m_NameToIndex.end() ? -1 : found->second;
}
