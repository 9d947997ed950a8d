// MonoScript: the script asset that stands for one script class. It names the class, its
// namespace and assembly, resolves the managed class when the assemblies load, classifies it
// (ScriptType) and builds the method table the engine calls on every behaviour that uses it:
// 19 fixed entries (MonoScriptMethod) and then one per message that scripts receive.
//
// Threads: resolution may run on the loading thread (AfterLoadOnLoaderThread), reading only the
// script manager's stable tables; everything else on the main thread.
#pragma once

#include "Runtime/Misc/TextAsset.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

typedef struct _MonoClass MonoClass;
typedef struct _MonoMethod MonoMethod;
typedef struct _MonoObject MonoObject;
typedef struct _MonoException MonoException;

enum ScriptType
{
    kScriptTypeNotInitialized = -1,
    kScriptTypeMonoBehaviour = 0,
    kScriptTypeScriptableObject = 1,
    kScriptTypeNeither = 2, // also an editor script that is no scriptable object
    kScriptTypeEditorScriptableObject = 3,
    kScriptTypeClassNotFound = 4,
    kScriptTypeAbstract = 5,
};

// The fixed method-table entries; message n follows at kScriptMethodCount + n.
enum MonoScriptMethod
{
    kScriptUpdate = 0,
    kScriptLateUpdate,
    kScriptFixedUpdate,
    kScriptAwake,
    kScriptStartPlain,
    kScriptMainPlain,
    kScriptOnRenderObject,
    kScriptOnEnable,
    kScriptOnDisable,
    kScriptOnDisableInternal,
    kScriptStart, // plain or coroutine
    kScriptMain,  // plain or coroutine
    kScriptOnRenderImage,
    kScriptOnDrawGizmos,
    kScriptOnGUI,
    kScriptOnValidate,
    kScriptOnSerializeNetworkView,
    kScriptOnNetworkInstantiate,
    kScriptOnDestroy,
    kScriptMethodCount
};

// A parameterless instance method called straight from native code; a thrown exception comes
// back through the out-parameter.
typedef void (*ScriptMethodThunk)(MonoObject* instance, MonoException** exception);

struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

class MonoScript : public TextAsset
{
    ORVIK_DECLARE_OBJECT(MonoScript, TextAsset)

    // The text fields of TextAsset are not serialized for a script.
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    bool m_IsEditorScript;
    ORVIK_DECLARE_TRANSFER(MonoScript)

public:
    typedef std::vector<MonoMethod*> MethodTable;
    typedef std::vector<ScriptMethodThunk> ThunkTable;
    typedef std::map<const char*, MonoMethod*, CStringLess> MethodMap;

    MonoScript(BaseAllocator* allocator, ObjectCreationMode mode);

    // Resolves the class unless the object was prepared on the loading thread (mode flag 2).
    void AfterLoad(AfterLoadMode mode) override;
    void AfterLoadOnLoaderThread() override;
    std::string GetScriptClassName() const override { return m_ClassName; }

    // Forgets the tables, classifies the class and, for a usable one, fills the name map and
    // the method table (logging and dropping methods of a wrong signature). False when no
    // table was built.
    bool Rebuild(MonoClass* klass);
    // From the name map; null when the script has no class.
    MonoMethod* FindMethod(const char* name) const;
    // The names from a class: its name, namespace and assembly's full display name.
    void InitFromClass(MonoClass* klass);
    // "Namespace.Class", or the class name alone without a namespace.
    std::string GetFullClassName() const;

    MonoClass* GetClass() const { return m_Class; }
    ScriptType GetScriptType() const { return m_ScriptType; }
    int GetUpdateGroupKey() const { return 0; }
    const MethodTable& GetMethods() const { return m_Methods; }
    // The direct thunks made so far (null for the rest); see GetThunk.
    const ThunkTable& GetThunks() const { return m_Thunks; }
    // The direct thunk of entry index, made on the first ask: only parameterless entries that
    // return nothing (Start and Main excepted) have one, null for the rest. Making one compiles a
    // wrapper, so only the scripts that run pay for it. Main thread.
    ScriptMethodThunk GetThunk(int index);
    const MethodMap& GetMethodMap() const { return m_MethodMap; }

    const std::string& GetClassName() const { return m_ClassName; }
    const std::string& GetNameSpace() const { return m_Namespace; }
    const std::string& GetAssemblyName() const { return m_AssemblyName; }
    bool IsEditorScript() const { return m_IsEditorScript; }
    void SetClassName(const std::string& name) { m_ClassName = name; }
    void SetNameSpace(const std::string& nameSpace) { m_Namespace = nameSpace; }
    void SetAssemblyName(const std::string& name) { m_AssemblyName = name; }
    void SetEditorScript(bool editorScript) { m_IsEditorScript = editorScript; }

protected:
    ~MonoScript() override;

private:
    void ResolveClass();
    void FillMethodMap(MonoClass* klass);
    void ClearMethodMap();
    void BuildFixedEntries();
    void BuildMessageEntries();
    void LogScriptError(const std::string& message) const;
    bool CheckOneParameter(MonoMethod* method, MonoClass* expected) const;
    bool CheckTwoParameters(MonoMethod* method, MonoClass* first, MonoClass* second) const;
    bool CheckMessageParameter(MonoMethod* method, const char* messageName, int parameterClassID,
                               const char* scriptParameterName) const;

    MonoClass* m_Class;
    MethodTable m_Methods;
    ThunkTable m_Thunks;   // beside m_Methods: the parameterless entries that return nothing
    std::vector<bool> m_HasThunk; // which entries get a thunk once one is asked for
    MethodMap m_MethodMap; // keys are owned copies
    ScriptType m_ScriptType;
};

// Told the name of every instance method that carries the RPC attribute whenever a script's class
// is resolved, so that the network code can accept calls of it; the network code registers it
// (null: none). The script cache knows nothing of the network beyond this.
typedef void (*ScriptRPCMethodReporter)(const char* methodName);
void SetScriptRPCMethodReporter(ScriptRPCMethodReporter reporter);

// A new script asset (run-time instance ID) for a class that has none, registered with the
// script manager and resolved through the class's full assembly name.
MonoScript* CreateMonoScriptForClass(MonoClass* klass);
