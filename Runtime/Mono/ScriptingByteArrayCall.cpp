// Static byte-array calls: lookups kept per class and method. Main thread.
#include "Runtime/Mono/ScriptingByteArrayCall.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include <cstring>
#include <map>
#include <utility>

namespace
{
// Whether the method is static and takes exactly one byte[].
bool TakesOneByteArray(MonoMethod* method)
{
    MonoMethodSignature* signature = mono_method_signature(method);
    if (signature == nullptr || mono_signature_is_instance(signature) || mono_signature_get_param_count(signature) != 1)
        return false;
    // Mono's iterators start from null. One step is enough, since the count was already checked to
    // be one.
    void* iterator = nullptr;
    MonoType* parameter = mono_signature_get_params(signature, &iterator);
    // SZARRAY is the one-dimensional, zero-based array, so byte[,] is rejected here.
    if (parameter == nullptr || mono_type_get_type(parameter) != MONO_TYPE_SZARRAY)
        return false;
    // Classes are compared by identity, so an sbyte[] or an array of a byte-based enum does not
    // pass.
    MonoClass* arrayClass = mono_class_from_mono_type(parameter);
    return arrayClass != nullptr && mono_class_get_element_class(arrayClass) == mono_get_byte_class();
}

MonoMethod* FindStaticByteArrayMethod(const std::string& className, const std::string& methodName)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr)
        return nullptr;
    // The last dot separates the class from its namespace: "A.B.C" gives "A.B" and "C", while "C"
    // alone gives an empty namespace.
    const size_t dot = className.rfind('.');
    const std::string nameSpace = dot == std::string::npos ? std::string() : className.substr(0, dot);
    const std::string name = dot == std::string::npos ? className : className.substr(dot + 1);
    MonoClass* klass = manager->FindClassInLoadedAssemblies(name.c_str(), nameSpace.c_str());
    if (klass == nullptr)
        return nullptr;
    void* iterator = nullptr;
    // Walks the methods klass itself declares, not inherited ones. An overload with the right name
    // but other parameters is passed over and the search goes on.
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        if (methodName == mono_method_get_name(method) && TakesOneByteArray(method))
            return method;
    }
    return nullptr;
}
} // namespace

bool InvokeStaticByteArrayMethod(const std::string& className, const std::string& methodName, const uint8_t* bytes,
                                 size_t size)
{
    // Assemblies load once per run, so a lookup stays valid; misses are looked up again.
    static std::map<std::pair<std::string, std::string>, MonoMethod*> s_Methods;
    // A reference into the map: the first use of a key inserts null, and a successful lookup below
    // fills the entry in place.
    MonoMethod*& method = s_Methods[std::make_pair(className, methodName)];
    if (method == nullptr)
        method = FindStaticByteArrayMethod(className, methodName);
    if (method == nullptr)
        return false;
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), static_cast<uintptr_t>(size));
    // bytes may be null for an empty payload, and memcpy does not allow a null pointer even for
    // zero bytes.
    if (size != 0)
        std::memcpy(mono_array_addr_with_size(array, 1, 0), bytes, size);
    // An array is a reference type, so the object pointer itself is the argument, not its address.
    void* arguments[] = {array};
    CallStaticMonoMethod(method, arguments);
    // True means the method was found and called, even if it threw.
    return true;
}
