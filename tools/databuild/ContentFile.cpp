// Reading content files. See ContentFile.h for the format.
#include "tools/databuild/ContentFile.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "tools/databuild/ContentExpansions.h"
#include "tools/databuild/ContentGenerators.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>

using json = nlohmann::ordered_json;

namespace
{
// Deeper values are refused: copying, printing and encoding a JSON value recurse.
const int kMaxJsonDepth = 256;
// Path components shown in a message before "...".
const size_t kMaxPathComponents = 8;

// One pass over the text that builds nothing: rejects syntax errors, values nested deeper than
// kMaxJsonDepth and keys given twice in one object (the document parser would keep the last),
// each with the path of the value. The parser it drives keeps its own stack, so any depth is
// safe here.
class JsonShapeCheck : public nlohmann::json_sax<json>
{
public:
    // A scalar needs no check beyond the parser's own; it is only counted, so that Path can give
    // array indices. Returning true lets the parse go on, and false ends it.
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(true); }
    bool start_array(std::size_t) override { return Open(false); }
    bool key(string_t& key) override
    {
        Level& level = m_Levels.back();
        // The path stops at the object that holds the key, because m_Key still names the member
        // before: {"a": {"b": 1, "b": 2}} is reported as a: the key "b" appears twice.
        if (!level.m_Keys.insert(key).second)
            return Fail(Path(m_Levels.size() - 1), "the key \"" + key + "\" appears twice");
        // Set before the value is read, so that a problem inside the value can name its key.
        level.m_Key = key;
        return true;
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    // Only the parser's own errors come here; a stop made by Fail keeps the message that Fail
    // stored.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& exception) override
    {
        m_Error = std::string("not valid JSON: ") + exception.what();
        return false;
    }

    const std::string& GetError() const { return m_Error; }

private:
    // One for each object or array still open, the outermost first.
    struct Level
    {
        bool m_IsObject;
        std::set<std::string> m_Keys; // objects: the keys so far
        std::string m_Key;            // objects: the key of the value being read
        size_t m_Count = 0;           // arrays: the elements so far
    };

    // Counts a value as it begins, so the index of the element being read is m_Count - 1. Values
    // in objects are found by key and are not counted, and a top-level value has no level to count
    // in.
    bool Value()
    {
        if (!m_Levels.empty() && !m_Levels.back().m_IsObject)
            ++m_Levels.back().m_Count;
        return true;
    }
    bool Open(bool isObject)
    {
        // The new container is itself an element of the array around it and must be counted before
        // Path is asked for, or the index would be one too low.
        Value();
        // Tested before the push: the 256th level still opens and the 257th is refused.
        if (m_Levels.size() >= static_cast<size_t>(kMaxJsonDepth))
            return Fail(Path(m_Levels.size()), "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        m_Levels.push_back(Level{isObject, {}, {}, 0});
        return true;
    }
    bool Close()
    {
        m_Levels.pop_back();
        return true;
    }
    // At the top level the path is empty, and the problem stands alone without a colon. The result
    // is false so that callers can return it straight to the parser.
    bool Fail(const std::string& path, const std::string& problem)
    {
        m_Error = path.empty() ? problem : path + ": " + problem;
        return false;
    }
    // The path of the value being read in each of the outer `levels`: "objects[0].fields.m_Name".
    std::string Path(size_t levels) const
    {
        std::string path;
        for (size_t i = 0; i < levels; ++i)
        {
            // An array index counts as a component like a key does, so "objects[0].fields" uses
            // three of the eight.
            if (i == kMaxPathComponents)
                return path + "...";
            const Level& level = m_Levels[i];
            if (level.m_IsObject)
                path += (path.empty() ? "" : ".") + level.m_Key;
            else
                path += "[" + std::to_string(level.m_Count - 1) + "]";
        }
        return path;
    }

    std::vector<Level> m_Levels;
    std::string m_Error;
};

// An empty file counts as read and gives an empty text, which the JSON check then refuses.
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

// Returns an empty string when the shape is right, otherwise the first problem found. The keys are
// the allowed ones, not the required ones: a missing key is the caller's to notice.
std::string ShapeProblem(const json& value, std::initializer_list<const char*> keys)
{
    if (!value.is_object())
        return "expected an object";
    for (json::const_iterator it = value.begin(); it != value.end(); ++it)
    {
        if (std::find_if(keys.begin(), keys.end(), [&](const char* key) { return it.key() == key; }) == keys.end())
            return "unknown key \"" + it.key() + "\"";
    }
    return std::string();
}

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
    // Runs before the document is built, so the recursive work on JSON values never meets one that
    // is too deep.
    JsonShapeCheck check;
    if (!json::sax_parse(text, &check))
    {
        error = displayPath + ": " + check.GetError();
        return false;
    }
    try
    {
        // Assigned only when the parse succeeds, so on failure the caller's document keeps its old
        // value.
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
    // Cleared first, so one ContentFile can load again. A failed load keeps the objects read
    // before the bad entry, so callers must go by the result.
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
    // "file" is allowed at the top level but not read here.
    const std::string problem = ShapeProblem(document, {"objects", "file"});
    if (!problem.empty())
    {
        error = displayPath + ": " + problem;
        return false;
    }
    const json& objects = document["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
    {
        const std::string entry = "objects[" + std::to_string(i) + "]";
        // The "expand" key alone decides the route. An entry that is not an object goes to
        // LoadObject, whose shape check reports it.
        if (objects[i].is_object() && objects[i].contains("expand"))
        {
            if (!ExpandEntry(objects[i], entry, error))
                return false;
        }
        else if (!LoadObject(objects[i], entry, error))
            return false;
    }
    return true;
}

bool ContentFile::ExpandEntry(const json& value, const std::string& entry, std::string& error)
{
    std::string where = m_DisplayPath + ": " + entry;
    const std::string problem = ShapeProblem(value, {"expand", "name", "arguments"});
    if (!problem.empty())
    {
        error = where + ": " + problem;
        return false;
    }
    // A missing name reads as null and fails the string test, so the second half runs only when
    // the name is there.
    if (!value.value("name", json()).is_string() || value["name"].get_ref<const std::string&>().empty())
    {
        error = where + ": an expansion needs a non-empty \"name\"";
        return false;
    }
    const std::string name = value["name"].get<std::string>();
    where += " \"" + name + "\"";
    const json& kind = value["expand"];
    // A kind that is not a string takes the same way out as an unknown one, and dump prints either
    // in the message.
    const ContentExpansion expansion = kind.is_string() ? FindContentExpansion(kind.get<std::string>()) : nullptr;
    if (expansion == nullptr)
    {
        error = where + ": unknown expansion " + kind.dump();
        return false;
    }
    json expanded = json::array();
    std::string message;
    // Missing arguments reach the expansion as an empty object, not as null.
    if (!expansion(name, value.value("arguments", json::object()), expanded, message))
    {
        error = where + ": expansion " + kind.dump() + ": " + message;
        return false;
    }
    // The objects load as if the file listed them here, under the entry's label.
    const std::string label = entry + " (expand " + kind.dump() + " \"" + name + "\")";
    // Goes straight to LoadObject, where "expand" is an unknown key, so an expansion cannot yield
    // another expansion. A name that clashes with an earlier object is refused as it would be for
    // a listed one.
    for (const json& object : expanded)
    {
        if (!LoadObject(object, label, error))
            return false;
    }
    return true;
}

// Checks one entry and builds it in a local object, which joins m_Objects only at the very end, so
// a refused entry leaves nothing behind. The generator runs before "fields" is laid over its
// result, and "attachTo" is checked last because it needs the finished fields.
bool ContentFile::LoadObject(const json& value, const std::string& entry, std::string& error)
{
    Object object;
    object.m_Entry = entry;
    // The label grows as more becomes known, so each message says as much as it can: first file
    // and entry, then the name, then the class, as in objects[3] "Ball" (GameObject).
    object.m_Label = m_DisplayPath + ": " + entry;
    const std::string problem =
        ShapeProblem(value, {"class", "name", "fields", "generator", "arguments", "table", "undecoded", "script",
                             "file", "files", "format", "pathID", "attachTo"});
    if (!problem.empty())
    {
        error = object.m_Label + ": " + problem;
        return false;
    }
    // Bytes that dump could not decode cannot be built: the build would silently drop them.
    if (value.contains("undecoded"))
    {
        error = object.m_Label + ": \"undecoded\" holds bytes dump could not decode; remove it to build the "
                                 "object from its fields";
        return false;
    }
    // The name is optional; an object without one loads, but FindObject cannot find it.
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
    // Names must be unique in the file, since m_NameToIndex holds one index a name. Expanded
    // objects share the same map.
    if (!object.m_Name.empty() && FindObject(object.m_Name) >= 0)
    {
        error = object.m_Label + ": the name \"" + object.m_Name + "\" is already used by " +
                m_Objects[FindObject(object.m_Name)].m_Entry;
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
        // The generator fills the fields directly; its message goes to a separate string so that
        // the label can be put in front.
        if (!generator(value.value("arguments", json::object()), object.m_Fields, problem))
        {
            error = object.m_Label + ": generator " + name.dump() + ": " + problem;
            return false;
        }
        object.m_Generated = true;
    }
    else if (value.contains("arguments"))
    {
        error = object.m_Label + ": \"arguments\" without a \"generator\"";
        return false;
    }
    // A behaviour names its script class; a text asset the file that holds its text.
    struct Special
    {
        const char* m_Key;
        int m_ClassID;
        // A pointer to member lets the one loop below store into m_Script or m_File.
        std::string Object::*m_Member;
    };
    const Special specials[] = {{"script", kClassIDMonoBehaviour, &Object::m_Script},
                                {"file", kClassIDTextAsset, &Object::m_File}};
    // Classes derived from Texture2D count as textures, for "file" here and for "format" below.
    const bool texture = IsClassDerivedFrom(object.m_ClassID, kClassIDTexture2D);
    for (const Special& special : specials)
    {
        if (!value.contains(special.m_Key))
            continue;
        // Textures and sound clips read their encoded bytes from a file too.
        const bool textureFile = texture && special.m_ClassID == kClassIDTextAsset;
        const bool fileOfClip = special.m_Member == &Object::m_File && object.m_ClassID == kClassIDAudioClip;
        // A shader is a text asset too.
        const bool shaderFile = special.m_ClassID == kClassIDTextAsset && object.m_ClassID == kClassIDShader;
        if (object.m_ClassID != special.m_ClassID && !textureFile && !fileOfClip && !shaderFile)
        {
            error = object.m_Label + ": \"" + special.m_Key + "\" is only for " + ClassIdToName(special.m_ClassID) +
                    (special.m_ClassID == kClassIDTextAsset ? ", shaders, textures and audio clips" : "");
            return false;
        }
        if (!value[special.m_Key].is_string() || value[special.m_Key].get_ref<const std::string&>().empty())
        {
            error = object.m_Label + ": \"" + special.m_Key + "\" must be a non-empty string";
            return false;
        }
        object.*special.m_Member = value[special.m_Key].get<std::string>();
    }
    // A cube map's six faces, in the device's face order.
    if (value.contains("files"))
    {
        const json& files = value["files"];
        if (object.m_ClassID != kClassIDCubemap)
        {
            error = object.m_Label + ": \"files\" is only for Cubemap";
            return false;
        }
        // Exactly six are needed, because a face is known only by its place in the list.
        if (!files.is_array() || files.size() != 6)
        {
            error = object.m_Label + ": \"files\" must list six pictures";
            return false;
        }
        for (const json& file : files)
        {
            if (!file.is_string() || file.get_ref<const std::string&>().empty())
            {
                error = object.m_Label + ": \"files\" must list six pictures";
                return false;
            }
            object.m_Files.push_back(file.get<std::string>());
        }
    }
    if (value.contains("format"))
    {
        if (!texture)
        {
            error = object.m_Label + ": \"format\" is only for textures";
            return false;
        }
        if (!value["format"].is_string())
        {
            error = object.m_Label + ": \"format\" must be a format name";
            return false;
        }
        // Kept as text; whether such a format exists is not checked here.
        object.m_Format = value["format"].get<std::string>();
    }
    if (value.contains("pathID"))
    {
        const json& pathID = value["pathID"];
        // The type is tested first, so a fraction or a string is never converted. 2147483647
        // passes and 2147483648 is refused, so the conversion to int below keeps the value.
        if (!pathID.is_number_integer() || pathID.get<int64_t>() < 1 || pathID.get<int64_t>() > INT32_MAX)
        {
            error = object.m_Label + ": \"pathID\" must be an integer from 1 to " + std::to_string(INT32_MAX);
            return false;
        }
        object.m_PathID = pathID.get<int>();
    }
    if (value.contains("fields"))
    {
        if (!value["fields"].is_object())
        {
            error = object.m_Label + ": \"fields\" must be an object";
            return false;
        }
        // Laid over the generator's result key by key: a field given here replaces the generated
        // one whole, and nested values are not merged.
        for (json::const_iterator it = value["fields"].begin(); it != value["fields"].end(); ++it)
            object.m_Fields[it.key()] = it.value();
    }
    if (value.contains("attachTo"))
    {
        // A game object's first component is its one Transform, which its own list gives.
        if (!IsClassDerivedFrom(object.m_ClassID, kClassIDComponent) ||
            IsClassDerivedFrom(object.m_ClassID, kClassIDTransform))
        {
            error = object.m_Label + ": \"attachTo\" is only for components other than Transform";
            return false;
        }
        // Looks at the merged fields, so an m_GameObject that came from the generator is refused
        // as well.
        if (object.m_Fields.contains("m_GameObject"))
        {
            error = object.m_Label + ": \"attachTo\" gives the game object; leave m_GameObject out of \"fields\"";
            return false;
        }
        // Stored as the JSON value it is; only null is refused at this point.
        object.m_AttachTo = value["attachTo"];
        if (object.m_AttachTo.is_null())
        {
            error = object.m_Label + ": \"attachTo\" must name a game object";
            return false;
        }
    }
    // Taken before the push, so the size is the index the object is about to get. Moving this
    // below the push would make each name point one too far.
    if (!object.m_Name.empty())
        m_NameToIndex[object.m_Name] = static_cast<int>(m_Objects.size());
    m_Objects.push_back(std::move(object));
    return true;
}

// Gives -1 for an unknown name. Indices stay valid until the next Load, because objects are only
// appended.
int ContentFile::FindObject(const std::string& name) const
{
    std::map<std::string, int>::const_iterator found = m_NameToIndex.find(name);
    return found == m_NameToIndex.end() ? -1 : found->second;
}
