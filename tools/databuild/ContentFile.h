// ContentFile: one content description read from disk: a JSON document
//   {"objects": [ {"class": "GameObject", "name": "Player", "fields": {...}}, ... ]}
// where "class" is an engine class name, "name" (optional, unique in the file) is what
// references use, "fields" maps serialized field names to values (TypeTreeCodec.h gives the
// forms), "generator" with "arguments" (optional) produces fields in C++, and "pathID"
// (optional, positive) pins the object's path ID in its Data file. Keys that dump
// adds for the reader ("file" at the top, "table" on each object) are accepted and ignored;
// an object with dump's "undecoded" bytes is refused.
// An entry {"expand": "Kind", "name": "N", "arguments": {...}} stands for the objects the named
// expansion yields (ContentExpansions.h), loaded as if the file listed them in its place.
// A component may give "attachTo": a reference to the game object it joins (DataBuild.h); its
// m_GameObject is then the build's to fill.
//
// Threads: the data-build tool's one thread.
#pragma once

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

// Reads a whole JSON document; false with "<displayPath>: ..." in `error` when the file cannot
// be read, is not JSON, nests values deeper than 256 levels or gives a key twice in one object
// (the last two with the path of the value).
bool ParseJsonFile(const std::string& path, const std::string& displayPath, nlohmann::ordered_json& document,
                   std::string& error);
// What keeps `value` from being an object with none but the given keys: "expected an object" or
// "unknown key \"K\"" (the first one); "" when it is one.
std::string ShapeProblem(const nlohmann::ordered_json& value, std::initializer_list<const char*> keys);

class ContentFile
{
public:
    struct Object
    {
        std::string m_ClassName;
        int m_ClassID;
        std::string m_Name;              // empty when unnamed
        nlohmann::ordered_json m_Fields; // generated fields overlaid with the given ones
        std::string m_Entry;             // "objects[i]", with the expansion that made it
        std::string m_Label;             // "<file>: objects[i] "name" (Class)", the start of its messages
        std::string m_Script;            // a MonoBehaviour's script class ("Ns.Class"); empty otherwise
        std::string m_File;              // a TextAsset's or texture's source file, relative to the content folder
        std::vector<std::string> m_Files; // a Cubemap's six face pictures
        std::string m_Format;            // a texture's wanted format name; empty for the picture's own
        bool m_Generated = false;        // the fields came from a generator
        int m_PathID = 0;                // the path ID it asks for ("pathID"); 0 lets the layout choose
        nlohmann::ordered_json m_AttachTo; // a component's "attachTo" reference; null when none
    };

    // Reads and checks the file at `path`, shown as `displayPath` in messages. Checks the
    // document's shape, the classes (registered with the factory) and the names (unique), and
    // runs the generators. False with one message in `error` on the first fault.
    bool Load(const std::string& path, const std::string& displayPath, std::string& error);

    const std::string& GetDisplayPath() const { return m_DisplayPath; }
    const std::vector<Object>& GetObjects() const { return m_Objects; }
    // The index of the object with this name, or -1.
    int FindObject(const std::string& name) const;

private:
    // `entry` names the file's entry the object comes from.
    bool LoadObject(const nlohmann::ordered_json& value, const std::string& entry, std::string& error);
    bool ExpandEntry(const nlohmann::ordered_json& value, const std::string& entry, std::string& error);

    std::string m_DisplayPath;
    std::vector<Object> m_Objects;
    std::map<std::string, int> m_NameToIndex;
};
