// Method lookups over a class and its bases. Main thread.
#include "Runtime/Mono/ScriptingMethodLookup.h"

#include "Runtime/Mono/ScriptingImages.h"

#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/attrdefs.h>

#include <cstring>

namespace
{
// Finds managed methods by running a test over the methods of a class chain. The three class-based
// lookups each wrap their name and kind conditions in a lambda and hand it to one shared walker,
// which stops at the first match. The engine-namespace lookup works differently: it resolves a
// class by name across the script images, then lets the runtime pick the method. No result is
// cached, so a repeated call repeats the search.
bool IsStatic(MonoMethod* method)
{
    uint32_t implFlags = 0;
    return (mono_method_get_flags(method, &implFlags) & MONO_METHOD_ATTR_STATIC) != 0;
}

bool EndsWith(const char* text, const char* suffix)
{
    const size_t length = std::strlen(text);
    const size_t suffixLength = std::strlen(suffix);
    // The length test must come first, or the start pointer could fall before the text. For
    // "get_Current" and "Current" the comparison starts at 11 - 7 = 4.
    return length >= suffixLength && std::memcmp(text + length - suffixLength, suffix, suffixLength) == 0;
}

// The first method of the chain that passes the test.
template <class Test> MonoMethod* FindInClassChain(MonoClass* klass, Test test)
{
    for (; klass != nullptr; klass = mono_class_get_parent(klass))
    {
        // Restarted for each class, because it holds the runtime's position within one class's
        // method list. Derived classes come first, so an override is found before the method it
        // overrides.
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            if (test(method))
                return method;
        }
    }
    return nullptr;
}
} // namespace

MonoMethod* FindMethodByName(MonoClass* klass, const char* name, ScriptingMethodKind kind)
{
    if (name == nullptr)
        return nullptr;
    const bool wantStatic = kind == kScriptingStaticMethod;
    return FindInClassChain(
        klass, [&](MonoMethod* method)
        { return IsStatic(method) == wantStatic && std::strcmp(mono_method_get_name(method), name) == 0; });
}

MonoMethod* FindParameterlessInstanceMethod(MonoClass* klass, const char* name)
{
    if (name == nullptr)
        return nullptr;
    return FindInClassChain(klass,
                            [&](MonoMethod* method)
                            {
                                // An overload of the same name that takes parameters does not end
                                // the search; the walk goes on to later methods and bases.
                                return !IsStatic(method) && std::strcmp(mono_method_get_name(method), name) == 0 &&
                                       mono_signature_get_param_count(mono_method_signature(method)) == 0;
                            });
}

MonoMethod* FindMethodBySuffix(MonoClass* klass, const char* suffix)
{
    if (suffix == nullptr)
        return nullptr;
    // Any longer name with this ending matches too, so a suffix should be distinctive enough for
    // the first match to be the wanted one.
    return FindInClassChain(klass, [&](MonoMethod* method)
                            { return !IsStatic(method) && EndsWith(mono_method_get_name(method), suffix); });
}

MonoMethod* FindMethodInEngineNamespaces(const char* className, const char* methodName)
{
    static const char* const kNamespaces[] = {"OrvikEngine", "OrvikEditor", "OrvikEditorInternal"};
    // Namespaces form the outer loop, so a class in OrvikEngine wins over one of the same name in
    // OrvikEditor, whichever image holds it.
    for (const char* nameSpace : kNamespaces)
    {
        for (MonoImage* image : GetScriptingImages())
        {
            if (image == nullptr)
                continue;
            // The first class found settles the answer: if it lacks the method, the result is null
            // and no further namespace is tried. The -1 accepts any parameter count.
            if (MonoClass* klass = mono_class_from_name(image, nameSpace, className))
                return mono_class_get_method_from_name(klass, methodName, -1);
        }
    }
    return nullptr;
}
