// The expansion table and the hierarchy builder expansions share. Add an expansion here: one
// function and one row.
#include "tools/databuild/ContentExpansions.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "tools/databuild/AthleteContent.h"
#include "tools/databuild/MotionContent.h"
#include "tools/databuild/PathContent.h"
#include "tools/databuild/StadiumContent.h"

#include <cstring>

using json = nlohmann::ordered_json;

namespace
{
// Finds an expansion's function by its kind, and builds the JSON objects of a game object
// hierarchy. ExpandedObjects appends each object to the caller's array at once, and keeps array
// indices, component names and child names aside in its nodes. Finish turns those nodes into the
// links between the objects, so it must come after the last game object and component. A parent
// must be added before its children and a game object before its components, or the lists lack
// them.
struct ExpansionEntry
{
    const char* m_Kind;
    ContentExpansion m_Expansion;
};

const ExpansionEntry kExpansions[] = {
    {"Athlete", ExpandAthlete},
    {"AnimationSource", ExpandAnimationSource},
    {"Stadium", stadium::ExpandStadium},
    {"HighJump", stadium::ExpandHighJump},
    {"LongJump", stadium::ExpandLongJump},
    {"PoleVault", stadium::ExpandPoleVault},
    {"ThrowingCircle", stadium::ExpandThrowingCircle},
    {"JavelinRunway", stadium::ExpandJavelinRunway},
    {"Hurdle", stadium::ExpandHurdle},
    {"Equipment", stadium::ExpandEquipment},
    {"PathRig", paths::ExpandPathRig},
    {"OvalPath", paths::ExpandOvalPath},
};

json VectorJson(const Vector3f& v)
{
    return {{"x", v.x}, {"y", v.y}, {"z", v.z}};
}
} // namespace

ContentExpansion FindContentExpansion(const std::string& kind)
{
    // The comparison is exact, including case.
    for (const ExpansionEntry& entry : kExpansions)
    {
        if (kind == entry.m_Kind)
            return entry.m_Expansion;
    }
    return nullptr;
}

ExpandedObjects::Node* ExpandedObjects::FindNode(const std::string& path)
{
    for (Node& node : m_Nodes)
    {
        if (node.m_Path == path)
            return &node;
    }
    return nullptr;
}

// A path that was never added is passed over without a message.
void ExpandedObjects::SetTag(const std::string& path, int tag)
{
    if (Node* node = FindNode(path))
        m_Objects[node->m_GameObject]["fields"]["m_Tag"] = tag;
}

void ExpandedObjects::AddGameObject(const std::string& path, const std::string& parent, const Vector3f& position,
                                    const Quaternionf& rotation, bool active)
{
    // "N/Track/Lane" gets the m_Name "Lane", while the object keeps the full path as its name,
    // which references use.
    const size_t slash = path.rfind('/');
    const std::string ownName = slash == std::string::npos ? path : path.substr(slash + 1);
    Node node;
    node.m_Path = path;
    node.m_Parent = parent;
    // An index and not a pointer, because later additions can move the array's elements.
    node.m_GameObject = m_Objects.size();
    m_Objects.push_back({{"class", "GameObject"},
                         {"name", path},
                         {"fields", {{"m_Name", ownName}, {"m_IsActive", active ? 1 : 0}}}});
    node.m_Transform = m_Objects.size();
    json fields = {{"m_GameObject", path},
                   {"m_LocalRotation", {{"x", rotation.x}, {"y", rotation.y}, {"z", rotation.z}, {"w", rotation.w}}},
                   {"m_LocalPosition", VectorJson(position)},
                   {"m_LocalScale", VectorJson(Vector3f(1, 1, 1))}};
    m_Objects.push_back({{"class", "Transform"}, {"name", TransformOf(path)}, {"fields", fields}});
    // The transform is recorded here, ahead of anything AddComponent adds, so it comes first in
    // m_Component.
    node.m_Components.push_back(std::make_pair(std::string("Transform"), TransformOf(path)));
    if (Node* father = parent.empty() ? nullptr : FindNode(parent))
        father->m_Children.push_back(TransformOf(path));
    m_Nodes.push_back(node);
}

std::string ExpandedObjects::AddComponent(const std::string& path, const std::string& className, json fields,
                                          const std::string& script)
{
    // A behaviour is named after its script, so two different scripts on one game object get
    // different names. The same class or script added twice gives one name twice, which
    // ContentFile::LoadObject refuses.
    const std::string name = path + ":" + (script.empty() ? className : script);
    json object = {{"class", className}, {"name", name}};
    if (!script.empty())
        object["script"] = script;
    json all = {{"m_GameObject", path}};
    // Copied after m_GameObject, so a field of that name in fields would replace the path.
    for (json::iterator it = fields.begin(); it != fields.end(); ++it)
        all[it.key()] = it.value();
    object["fields"] = all;
    m_Objects.push_back(object);
    if (Node* node = FindNode(path))
        node->m_Components.push_back(std::make_pair(className, name));
    return name;
}

// No node is recorded, so Finish leaves these objects alone.
void ExpandedObjects::AddObject(const std::string& name, const std::string& className, json fields,
                                const char* generator, const json& arguments)
{
    json object = {{"class", className}, {"name", name}};
    // Arguments are written only beside a generator, since LoadObject refuses them on their own.
    if (generator != nullptr)
    {
        object["generator"] = generator;
        object["arguments"] = arguments;
    }
    object["fields"] = fields;
    m_Objects.push_back(object);
}

bool ExpandedObjects::Finish(std::string& error)
{
    for (const Node& node : m_Nodes)
    {
        json components = json::array();
        for (const std::pair<std::string, std::string>& component : node.m_Components)
        {
            // The list stores class numbers, so the name is resolved here; a negative number means
            // an unknown class.
            const int classID = ClassNameToId(component.first);
            if (classID < 0)
            {
                error = "unknown class \"" + component.first + "\" for " + component.second;
                return false;
            }
            components.push_back({{"first", classID}, {"second", component.second}});
        }
        m_Objects[node.m_GameObject]["fields"]["m_Component"] = components;
        json& transform = m_Objects[node.m_Transform]["fields"];
        transform["m_Children"] = node.m_Children;
        // A root gets an explicit null father.
        transform["m_Father"] = node.m_Parent.empty() ? json(nullptr) : json(TransformOf(node.m_Parent));
    }
    return true;
}
