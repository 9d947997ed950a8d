// Type trees and defaults per class. See ClassTypeTrees.h.
#include "tools/databuild/ClassTypeTrees.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tools/databuild/ScriptAssembly.h"
#include "tools/databuild/TypeTreeCodec.h"

namespace
{
// A new object's references point at nothing in any file: its defaults hold null references.
class NullReferences : public ReferenceCodec
{
public:
    // Nothing here is encoded with this codec: MakeEntry only decodes, and Decode below answers
    // null for whatever file and path ID the bytes hold.
    bool Encode(const nlohmann::ordered_json&, const std::string&, int32_t&, int32_t&, std::string&) override { return false; }
    nlohmann::ordered_json Decode(int32_t, int32_t) override { return nullptr; }
};
} // namespace

// A failed lookup stores nothing, so asking again for the same class repeats the work and sets the
// error anew.
const ClassTypeTrees::Entry* ClassTypeTrees::Find(int classID, std::string& error)
{
    std::map<int, Entry>::iterator found = m_Entries.find(classID);
    if (found != m_Entries.end())
        return &found->second;

    // A reader that builds nothing (a dump) needs the engine's classes as much as a build does.
    RegisterClassesForDataBuild();
    const ClassInfo* info = FindClassInfo(classID);
    if (info == nullptr)
    {
        error = "unknown class ID " + std::to_string(classID);
        return nullptr;
    }
    // Tested before creation so that an abstract class gets its own message and is not reported as
    // one that is not built yet.
    if (info->m_IsAbstract)
    {
        error = "the class " + info->m_ClassName + " is abstract";
        return nullptr;
    }
    Object* object = CreateObjectFromClassId(classID, 0, nullptr, kCreateObjectDefault);
    if (object == nullptr)
    {
        error = "the class " + info->m_ClassName + " is not built yet";
        return nullptr;
    }
    // Reset must come before MakeEntry, because the values the object holds when it is written
    // become the class's defaults.
    object->Reset();
    Entry entry;
    const bool made = MakeEntry(*object, "a new " + info->m_ClassName, entry, error);
    // The temporary object goes whether or not the entry was made; the entry keeps only the tree
    // and the decoded JSON.
    DestroyEngineObject(object);
    if (!made)
        return nullptr;
    // Elements of a std::map stay where they are when others are added, so the returned pointer
    // outlives later lookups.
    return &m_Entries.emplace(classID, std::move(entry)).first->second;
}

// Works like Find but is keyed by the full class name, and asks for the name among the scripts
// first and the engine's script classes second. Unlike Find, it does not register the engine's
// classes itself.
const ClassTypeTrees::Entry* ClassTypeTrees::FindScript(const std::string& fullClassName, std::string& error)
{
    std::map<std::string, Entry>::iterator found = m_ScriptEntries.find(fullClassName);
    if (found != m_ScriptEntries.end())
        return &found->second;
    MonoClass* klass = ScriptAssembly::FindScriptClass(fullClassName);
    if (klass == nullptr)
        klass = ScriptAssembly::FindEngineScriptClass(fullClassName);
    if (klass == nullptr)
    {
        error = "script class \"" + fullClassName + "\" is not a class of the scripts";
        return nullptr;
    }
    MonoScript* script =
        static_cast<MonoScript*>(CreateObjectFromClassId(kClassIDMonoScript, 0, nullptr, kCreateObjectDefault));
    // The script must stand for the class before the behaviour is given it, since the behaviour's
    // instance is checked right after.
    script->Rebuild(klass);
    MonoBehaviour* behaviour =
        static_cast<MonoBehaviour*>(CreateObjectFromClassId(kClassIDMonoBehaviour, 0, nullptr, kCreateObjectDefault));
    behaviour->SetScript(PPtr<MonoScript>(script));
    Entry entry;
    bool made = false;
    // Without an instance, made stays false and control still reaches the clean-up of both
    // temporaries below.
    if (behaviour->GetInstance() == nullptr)
        error = "script class \"" + fullClassName + "\" has no usable instance";
    else
        made = MakeEntry(*behaviour, "a new " + fullClassName, entry, error);
    // The behaviour refers to the script, so it is destroyed first.
    DestroyEngineObject(behaviour);
    DestroyEngineObject(script);
    if (!made)
        return nullptr;
    return &m_ScriptEntries.emplace(fullClassName, std::move(entry)).first->second;
}

// Shared by Find and FindScript. On failure the entry may already hold a tree, so both callers
// drop it and store only complete entries.
bool ClassTypeTrees::MakeEntry(Object& object, const std::string& what, Entry& entry, std::string& error)
{
    // The tree comes from the object's own transfer function, the defaults from the bytes it
    // writes.
    GenerateTypeTree(object, entry.m_Tree, 0);
    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(object, bytes);
    NullReferences references;
    std::string problem;
    // Decoding also checks that the tree and the written bytes agree; a mismatch ends the lookup
    // with an error.
    if (!DecodeObjectFields(entry.m_Tree, bytes.data(), bytes.size(), references, entry.m_Defaults, problem))
    {
        error = what + " does not decode through its type tree: " + problem;
        return false;
    }
    return true;
}

void RegisterClassesForDataBuild()
{
    // Find calls this on every cache miss, so later calls have to return at once.
    static bool s_Registered = false;
    if (s_Registered)
        return;
    s_Registered = true;
    RegisterAllClasses();
    InitializeClassRegistry();
    GetManagerContext().InitializeClassIds();
    // The tag manager writes the registered tags and layers: the built-in ones by default.
    RegisterDefaultTagsAndLayers();
}
