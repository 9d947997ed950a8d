// ScriptingMethodLookup: finding managed methods by name. Each search visits the class, then its
// base classes in order, and answers the first method that fits; null when none does.
// Threads: main thread.
#pragma once

typedef struct _MonoClass MonoClass;
typedef struct _MonoMethod MonoMethod;

enum ScriptingMethodKind
{
    kScriptingInstanceMethod,
    kScriptingStaticMethod,
};

// A method with exactly that name, of the asked kind, with any parameters.
MonoMethod* FindMethodByName(MonoClass* klass, const char* name, ScriptingMethodKind kind);
// An instance method with that name and no parameters.
MonoMethod* FindParameterlessInstanceMethod(MonoClass* klass, const char* name);
// An instance method whose name ends with the text, so an explicit interface implementation
// ("System.Collections.IEnumerator.get_Current") is found by "get_Current".
MonoMethod* FindMethodBySuffix(MonoClass* klass, const char* suffix);
// The method of that name (any parameter count) of the first class of that name in the
// OrvikEngine, OrvikEditor or OrvikEditorInternal namespace of the loaded script images.
MonoMethod* FindMethodInEngineNamespaces(const char* className, const char* methodName);
