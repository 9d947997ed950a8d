// Component requirements. Main thread only.
#include "Runtime/BaseClasses/ComponentRequirement.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <map>

namespace
{
// Filled lazily: the expansion over subclasses needs the complete class hierarchy.
bool s_Initialized = false;
std::map<int, std::vector<int>> s_RequiredComponents; // each list ascending, no duplicates
std::map<int, bool> s_AllowMultiple;                  // absent = one per game object

struct Requirement
{
    const char* m_Class;
    const char* m_Requires;
};

// Each row also applies to every class derived from its class.
const Requirement kRequirements[] = {
    {"Renderer", "Transform"},
    {"MeshFilter", "Transform"},
    {"ParticleAnimator", "Transform"},
    {"EllipsoidParticleEmitter", "Transform"},
    {"WorldParticleCollider", "Transform"},
    {"Camera", "Transform"},
    {"Light", "Transform"},
    {"Rigidbody", "Transform"},
    {"GUIElement", "Transform"},
    {"AudioSource", "Transform"},
    {"AudioListener", "Transform"},
    {"AudioReverbZone", "Transform"},
    {"AudioLowPassFilter", "AudioBehaviour"},
    {"AudioEchoFilter", "AudioBehaviour"},
    {"AudioDistortionFilter", "AudioBehaviour"},
    {"AudioReverbFilter", "AudioBehaviour"},
    {"AudioHighPassFilter", "AudioBehaviour"},
    {"AudioChorusFilter", "AudioBehaviour"},
    {"TextMesh", "Transform"},
    {"Collider", "Transform"},
    {"Joint", "Rigidbody"},
    {"RenderLayer", "Camera"},
    {"ConstantForce", "Rigidbody"},
    {"Halo", "Transform"},
};

// Exact classes, not inherited: SpringJoint allows one although its siblings allow several.
const int kAllowMultiple[] = {
    kClassIDHingeJoint,  kClassIDFixedJoint, kClassIDCharacterJoint, kClassIDConfigurableJoint,
    kClassIDAudioSource, kClassIDSkybox,     kClassIDMonoBehaviour,  kClassIDNetworkView,
};

// Finds the first entry not less than the ID and inserts there unless it is equal, so the list
// stays ascending and unique. Adding 8 to {4, 20} gives {4, 8, 20}; adding 8 again changes
// nothing.
void InsertSorted(std::vector<int>& list, int classID)
{
    std::vector<int>::iterator at = std::lower_bound(list.begin(), list.end(), classID);
    if (at == list.end() || *at != classID)
        list.insert(at, classID);
}
} // namespace

void InitializeComponentRequirements()
{
    if (s_Initialized)
        return;
    s_Initialized = true;
    // Clearing drops whatever was registered before the first query, so further requirements have
    // to be registered after it.
    s_RequiredComponents.clear();
    s_AllowMultiple.clear();
    for (const Requirement& row : kRequirements)
        RegisterRequiredComponent(row.m_Class, row.m_Requires);
    for (int classID : kAllowMultiple)
        s_AllowMultiple[classID] = true;
}

void RegisterRequiredComponent(const char* className, const char* requiredClassName)
{
    const int classID = ClassNameToIdCStr(className);
    const int requiredID = ClassNameToIdCStr(requiredClassName);
    // Both names are checked before the map is touched, so a bad row leaves no partial entry and
    // the remaining rows still register.
    if (classID == kClassIDNone || requiredID == kClassIDNone)
    {
        ErrorString(
            FormatString("Component requirement of unknown class: %s requires %s", className, requiredClassName));
        return;
    }
    std::vector<int> derived;
    FindAllDerivedClasses(classID, &derived, false);
    for (int derivedID : derived)
        InsertSorted(s_RequiredComponents[derivedID], requiredID);
    // The named class gets its own entry here; if the derived list held it as well, InsertSorted
    // would still keep a single one.
    InsertSorted(s_RequiredComponents[classID], requiredID);
}

const std::vector<int>& GetRequiredComponents(int classID)
{
    InitializeComponentRequirements();
    // Indexing creates an empty list for a class without requirements, so there is something to
    // refer to in every case. Map nodes do not move, so the reference survives queries for other
    // classes, but a later registration can change the list behind it.
    return s_RequiredComponents[classID];
}

bool DoesComponentAllowMultiple(int classID)
{
    InitializeComponentRequirements();
    // Looks up the exact ID without adding an entry: HingeJoint is found, while its base class
    // Joint is absent and yields false.
    std::map<int, bool>::const_iterator found = s_AllowMultiple.find(classID);
    return found != s_AllowMultiple.end() && found->second;
}
