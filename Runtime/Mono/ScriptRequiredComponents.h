// The script side of adding and removing components: the component classes a script class
// requires (its required-components attributes, read by the managed AttributeHelperEngine) and
// whether a component is of a given managed class.
//
// Threads: main thread.
#pragma once

#include <vector>

typedef struct _MonoClass MonoClass;
class Component;

// The required classes in the helper's order, null entries skipped; empty when there are none
// or no runtime is loaded. The helper's exceptions are logged.
std::vector<MonoClass*> GetScriptRequiredComponents(MonoClass* scriptClass);
// The component's managed class (its script's class for a script behaviour, else the class the
// engine maps to its class ID) is klass or derives from it; false when either is unknown.
bool IsComponentOfScriptClass(Component& component, MonoClass* klass);
// The engine component class that a class of the engine's namespace stands for; -1 for a class
// of another namespace, an unknown name or a class that is no component.
int GetEngineComponentClassID(MonoClass* klass);
bool IsInterfaceClass(MonoClass* klass);
