// MonoManager: the global manager of the script assemblies (slot 5). When it is read from
// "mainData" it loads the assemblies named by m_AssemblyNames from the Data folder's "Managed"
// folder into the running managed runtime, maps every native class ID to the managed class of
// the nearest ancestor the engine assembly defines, and fills the common class table
// (CommonScriptingClasses.h). Without a running runtime (tools, native tests) it loads nothing.
//
// Assembly indexes: 0 is the engine assembly and always loaded; 1 is reserved and never loaded;
// 2 and up are the game's script assemblies, loaded when their file exists.
//
// Threads: main thread only; the preload manager is stopped before assemblies load.
#pragma once

#include "Runtime/BaseClasses/DynamicBitSet.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"

#include <set>
#include <string>
#include <vector>

typedef struct _MonoClass MonoClass;
typedef struct _MonoImage MonoImage;
typedef struct _MonoMethod MonoMethod;
typedef struct MonoVTable MonoVTable;

class MonoScript;

// Script references in instance-ID order.
struct ScriptReferenceOrder
{
    bool operator()(const PPtr<MonoScript>& a, const PPtr<MonoScript>& b) const
    {
        return a.GetInstanceID() < b.GetInstanceID();
    }
};

class MonoManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(MonoManager, GlobalGameManager)

    typedef std::set<PPtr<MonoScript>, ScriptReferenceOrder> ScriptSet;
    ScriptSet m_Scripts;
    std::vector<std::string> m_AssemblyNames; // file names inside "Managed"

    ORVIK_DECLARE_TRANSFER(MonoManager)

public:
    MonoManager(BaseAllocator* allocator, ObjectCreationMode mode);

    // Loads the assemblies (GetAvailableAssemblies, then ReloadAssemblies). The mode is ignored.
    void AfterLoad(AfterLoadMode mode) override;

    // Index 0 always, 1 never, 2 and up when "Managed/<name>" is a regular file.
    DynamicBitSet GetAvailableAssemblies() const;
    // Drops every wrapper, loads the assemblies of the set bits, logs each that failed, collects
    // the managed heap and rebuilds the class tables. A second call logs "Reload Assembly may not
    // be called multiple times in the player" and still reloads. The first load in a process, and
    // any load that finds a file's content changed since its name was loaded, goes into a fresh
    // script domain (RenewScriptDomain); loads of unchanged content share the current one.
    void ReloadAssemblies(const DynamicBitSet& assemblies);

    // Lookups. Null (or -1) when nothing is loaded or nothing matches.
    MonoClass* GetClassForClassID(int classID) const;
    MonoClass* GetScriptingClass(const std::string& className, const std::string& nameSpace,
                                 const std::string& assemblyName) const;
    int GetAssemblyIndexFromName(const std::string& assemblyName) const;
    int GetAssemblyIndexFromImage(MonoImage* image) const;
    // "Managed/<file name>"; "" for an index out of range.
    std::string GetAssemblyPath(int index) const;
    MonoImage* GetAssemblyImage(int index) const;
    MonoClass* FindClassInLoadedAssemblies(const char* className, const char* nameSpace) const;
    // A class of namespace "OrvikEngine" in any loaded image, then a method of that name with
    // any parameter count; null silently.
    MonoMethod* FindEngineMethod(const char* className, const char* methodName) const;
    // The same, logging "Mono Class %s and method %s couldn't be found! ..." on a miss.
    MonoMethod* GetCommonMethod(const char* className, const char* methodName) const;
    // A class of namespace "OrvikEngine" of the engine image only; a miss is logged unless allowed.
    MonoClass* GetCommonClass(const char* className, bool missingAllowed = false) const;
    // The full names ("Ns.Class") of the classes of the assembly at `index` that derive from
    // MonoBehaviour or ScriptableObject, abstract ones included, in the assembly's type order.
    // Nested and generic classes are left out: no script asset can name them.
    std::vector<std::string> GetScriptClassNames(int index) const;

    void RegisterScript(int scriptInstanceID);
    // The first script, in instance-ID order, whose resolved class is `klass` / whose class name
    // is `className`; null when none. References that no longer resolve leave the set.
    MonoScript* FindScriptByClass(MonoClass* klass);
    MonoScript* FindScriptByClassName(const std::string& className);
    const std::vector<std::string>& GetAssemblyNames() const { return m_AssemblyNames; }
    void SetAssemblyNames(const std::vector<std::string>& names) { m_AssemblyNames = names; }
    const std::set<PPtr<MonoScript>, ScriptReferenceOrder>& GetScripts() const { return m_Scripts; }

protected:
    ~MonoManager() override;

private:
    void LoadAssemblies(DynamicBitSet assemblies);
    // Null image: every entry null.
    void RebuildClassIDToScriptingClass(MonoImage* engineImage);
    void RebuildCommonMonoClasses();
    void ClearCommonMonoClasses();
    void CallSetProjectFolder();
    // Every script asset resolves its class again and rebuilds its method table.
    void RebuildAllScripts();
    template <class Match> MonoScript* FindScript(Match match);

    std::vector<MonoImage*> m_ScriptImages; // per assembly index; null when not loaded
    std::vector<MonoClass*> m_ClassIDToClass;
    std::vector<MonoVTable*> m_ClassIDToVTable;
};

// A new managed object of `idListClass` (an IDList) made with its one-parameter constructor from
// `nativeList`; a strong GC handle to it, 0 when it cannot be made.
uint32_t CreateManagedIDList(void* nativeList, MonoClass* idListClass);

// Slot 5. GetMonoManager's callers run only while the slot is filled.
MonoManager& GetMonoManager();
MonoManager* GetMonoManagerPtr();
