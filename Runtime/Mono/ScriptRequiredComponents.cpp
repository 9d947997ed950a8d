// The component requirements of script classes. Main thread.
#include "Runtime/Mono/ScriptRequiredComponents.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include <cstring>

namespace
{
// ECMA-335 type attribute: the class is an interface.
const uint32_t kTypeAttributeInterface = 0x20;
} // namespace

// Asks the managed attribute helper for the classes a script requires and unpacks the returned
// array of types. The result is empty when the class or the helper is missing or the helper
// returns null.
std::vector<MonoClass*> GetScriptRequiredComponents(MonoClass* scriptClass)
{
    std::vector<MonoClass*> required;
    MonoMethod* helper = GetCommonScriptingClasses().m_AttributeHelperEngine_GetRequiredComponents;
    if (scriptClass == nullptr || helper == nullptr)
        return required;
    void* arguments[] = {mono_type_get_object(mono_domain_get(), mono_class_get_type(scriptClass))};
    MonoArray* types = reinterpret_cast<MonoArray*>(CallStaticMonoMethod(helper, arguments));
    if (types == nullptr)
        return required;
    const uintptr_t count = mono_array_length(types);
    for (uintptr_t i = 0; i < count; ++i)
    {
        MonoReflectionType* type = mono_array_get(types, MonoReflectionType*, i);
        // Empty slots are skipped, so the result can be shorter than the array.
        if (type == nullptr)
            continue;
        if (MonoClass* klass = mono_class_from_mono_type(mono_reflection_type_get_type(type)))
            required.push_back(klass);
    }
    return required;
}

// A script component is judged by the class of its script asset, any other component by the
// managed class the manager maps to its class ID. With no class on either side the answer is
// false.
bool IsComponentOfScriptClass(Component& component, MonoClass* klass)
{
    if (klass == nullptr)
        return false;
    MonoClass* componentClass = nullptr;
    if (MonoBehaviour* behaviour = ObjectDynamicCast<MonoBehaviour>(&component))
    {
        MonoScript* script = behaviour->GetScript();
        componentClass = script != nullptr ? script->GetClass() : nullptr;
    }
    else if (MonoManager* manager = GetMonoManagerPtr())
        componentClass = manager->GetClassForClassID(component.GetInstanceClassID());
    // The false leaves interfaces out: implementing klass is no match, only being it or deriving
    // from it.
    return componentClass != nullptr &&
           (componentClass == klass || mono_class_is_subclass_of(componentClass, klass, false));
}

int GetEngineComponentClassID(MonoClass* klass)
{
    // The namespace must match exactly, so a script class that shares an engine component's name
    // isn't mistaken for it.
    if (klass == nullptr || std::strcmp(mono_class_get_namespace(klass), "OrvikEngine") != 0)
        return kClassIDNone;
    const int classID = ClassNameToIdCStr(mono_class_get_name(klass));
    // An engine class that is no component also gives kClassIDNone.
    return classID != kClassIDNone && IsClassDerivedFrom(classID, kClassIDComponent) ? classID : kClassIDNone;
}

bool IsInterfaceClass(MonoClass* klass)
{
    return klass != nullptr && (mono_class_get_flags(klass) & kTypeAttributeInterface) != 0;
}
