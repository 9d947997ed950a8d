// ContentExpansions: the named C++ functions that turn one content entry into a set of objects.
// An entry {"expand": "Kind", "name": "N", "arguments": {...}} stands for the objects the
// expansion yields: content objects in the form a content file gives them ({"class", "name",
// "fields", "script", "generator", "arguments"}), named "N", "N/Child", ..., with references by
// name among them, so that the build encodes them exactly as if the file listed them in the
// entry's place. Expansions must be deterministic.
//
// Threads: the data-build tool's one thread.
#pragma once

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// Appends the objects of the entry named `name` to `objects` (a JSON array); false with `error`
// on bad arguments.
typedef bool (*ContentExpansion)(const std::string& name, const nlohmann::ordered_json& arguments,
                                 nlohmann::ordered_json& objects, std::string& error);

// Null for an unknown kind.
ContentExpansion FindContentExpansion(const std::string& kind);

// Builds an expansion's hierarchy: game objects with their transforms and components. The
// components lists (`m_Component`) and the transforms' `m_Father` and `m_Children` are filled by
// Finish, in the order the objects were added.
class ExpandedObjects
{
public:
    explicit ExpandedObjects(nlohmann::ordered_json& objects) : m_Objects(objects) {}

    // A game object named `path` (its own name is the last part after '/'), with a transform
    // "<path>:Transform" under the game object `parent` ("" for a root).
    void AddGameObject(const std::string& path, const std::string& parent, const Vector3f& position,
                       const Quaternionf& rotation, bool active = true);
    // A component "<path>:<className>" of the game object `path`; `fields` beside m_GameObject.
    // A non-empty `script` names a behaviour's class. Returns the component's name.
    std::string AddComponent(const std::string& path, const std::string& className, nlohmann::ordered_json fields,
                             const std::string& script = std::string());
    // Any other object (an asset), named `name`.
    void AddObject(const std::string& name, const std::string& className, nlohmann::ordered_json fields,
                   const char* generator = nullptr, const nlohmann::ordered_json& arguments = nullptr);
    // Sets the game object's tag (a tag manager number).
    void SetTag(const std::string& path, int tag);
    // False with `error` when a component's class is unknown.
    bool Finish(std::string& error);

    static std::string TransformOf(const std::string& path) { return path + ":Transform"; }

private:
    struct Node
    {
        std::string m_Path;
        std::string m_Parent;
        size_t m_GameObject;                  // index into the objects
        size_t m_Transform;
        std::vector<std::pair<std::string, std::string>> m_Components; // class, name
        std::vector<std::string> m_Children;  // their transforms
    };
    Node* FindNode(const std::string& path);

    nlohmann::ordered_json& m_Objects;
    std::vector<Node> m_Nodes;
};
