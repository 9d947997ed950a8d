// Registration of every engine class from the class list (ClassIDs.h). Main thread, at engine
// start. The factory entries of Concrete classes are defined by ORVIK_IMPLEMENT_CLASS in each
// class's own .cpp; they are referenced by name here, so this file includes no class headers.
#include "Runtime/BaseClasses/ClassRegistry.h"

#include <cstddef>

namespace
{
// Abstract classes other than Object have a factory that makes nothing.
Object* ProduceAbstract(BaseAllocator*, ObjectCreationMode)
{
    // Differs from the null factory that Object and Pending classes are registered with: here
    // there is a function to call, and it reports that nothing was made.
    return nullptr;
}
} // namespace

// Empty for Abstract and Pending, because those classes define no factory entry. Naming one would
// leave an undefined symbol at link time.
#define ORVIK_DECLARE_ENTRY_Abstract(Name)
#define ORVIK_DECLARE_ENTRY_Pending(Name)
#define ORVIK_DECLARE_ENTRY_Concrete(Name) extern const ClassFactoryEntry kClassFactory##Name;
// Pastes the Kind column onto the macro name to choose one of the three above. A row of kind
// Concrete named Foo becomes an extern declaration of kClassFactoryFoo, and the other kinds expand
// to nothing.
#define ORVIK_DECLARE_ENTRY(id, Name, Base, Kind) ORVIK_DECLARE_ENTRY_##Kind(Name)
ORVIK_CLASS_LIST(ORVIK_DECLARE_ENTRY)
#undef ORVIK_DECLARE_ENTRY

// The classes with initialize and clean-up callbacks; each defines its entry with
// ORVIK_IMPLEMENT_CLASS_CALLBACKS in its own .cpp.
#define ORVIK_CLASSES_WITH_CALLBACKS(X) X(Behaviour) X(MonoBehaviour) X(PhysicsManager) X(AudioListener) X(AudioSource) X(MeshFilter) X(Renderer)   \
    X(MeshRenderer) X(Animation) X(Rigidbody) X(Collider) X(SkinnedMeshRenderer) X(MeshCollider) X(Light)          \
    X(TextMesh) X(TrailRenderer) X(Tree) X(GUITexture)                                                             \
    X(Halo) X(LensFlare)

#define ORVIK_DECLARE_CALLBACKS(Name) extern const ClassCallbackEntry kClassCallbacks##Name;
ORVIK_CLASSES_WITH_CALLBACKS(ORVIK_DECLARE_CALLBACKS)
#undef ORVIK_DECLARE_CALLBACKS

namespace
{
// Gives null for a class without callbacks, which RegisterAllClasses turns into two null function
// pointers.
const ClassCallbackEntry* FindClassCallbacks(int classID)
{
    switch (classID)
    {
#define ORVIK_CALLBACKS_CASE(Name)                                                                                     \
    case kClassID##Name:                                                                                               \
        return &kClassCallbacks##Name;
        // Expands to one case per class in the callback list. A class named twice there fails to
        // compile as a duplicate case.
        ORVIK_CLASSES_WITH_CALLBACKS(ORVIK_CALLBACKS_CASE)
#undef ORVIK_CALLBACKS_CASE
    }
    return nullptr;
}

// One row of the class list as data, so that the macros need not be expanded again for each
// lookup.
struct ListedClass
{
    int m_ClassID;
    int m_BaseClassID;
    const char* m_Name;
    ListedClassKind m_Kind;
    const ClassFactoryEntry* m_Entry; // Concrete only
};

#define ORVIK_ENTRY_Abstract(Name) nullptr
#define ORVIK_ENTRY_Pending(Name) nullptr
#define ORVIK_ENTRY_Concrete(Name) &kClassFactory##Name
#define ORVIK_LISTED_CLASS(id, Name, Base, Kind) {id, kClassID##Base, #Name, kListed##Kind, ORVIK_ENTRY_##Kind(Name)},
// Constexpr, so that the order can be checked during compilation. The entry addresses are allowed
// here because the address of an extern object is a constant, although its contents are not.
constexpr ListedClass kListedClasses[] = {ORVIK_CLASS_LIST(ORVIK_LISTED_CLASS)};
#undef ORVIK_LISTED_CLASS

const size_t kListedClassTotal = sizeof(kListedClasses) / sizeof(kListedClasses[0]);
static_assert(kListedClassTotal == kListedClassCount, "every listed class has one row");

// FindListedClass searches by halving, which works only on ascending IDs, so a row inserted out of
// place must stop the build.
constexpr bool IsListSorted()
{
    for (size_t i = 1; i < kListedClassTotal; ++i)
    {
        // The comparison includes equality, so a repeated ID is rejected as well.
        if (kListedClasses[i - 1].m_ClassID >= kListedClasses[i].m_ClassID)
            return false;
    }
    // With ascending order proven, the last ID is the largest, and this one test covers the whole
    // list.
    return kListedClasses[kListedClassTotal - 1].m_ClassID < kMaxClassID;
}
static_assert(IsListSorted(), "class IDs are listed once each, ascending and below kMaxClassID");

// Narrows to the first row whose ID is not below classID. With IDs 1, 2, 4, 8 a search for 4 tests
// row 2, then row 1, and ends at row 2. A search for 3 ends there too, but that row holds 4, so
// the result is null.
const ListedClass* FindListedClass(int classID)
{
    size_t low = 0, high = kListedClassTotal;
    while (low < high)
    {
        const size_t middle = (low + high) / 2;
        if (kListedClasses[middle].m_ClassID < classID)
            low = middle + 1;
        else
            high = middle;
    }
    // The bound is tested first, because low equals the total when classID is above every listed
    // ID.
    return low < kListedClassTotal && kListedClasses[low].m_ClassID == classID ? &kListedClasses[low] : nullptr;
}

// Registers the base chain first, then the class itself.
void RegisterListedClass(const ListedClass& listed)
{
    // The recursion ends at a base that is registered already or at kClassIDNone. The lookup
    // result is dereferenced unchecked, so every base named in the list must have a row of its
    // own.
    if (listed.m_BaseClassID != kClassIDNone && !FindClassInfo(listed.m_BaseClassID))
        RegisterListedClass(*FindListedClass(listed.m_BaseClassID));

    // Pending classes and Object keep these values: they are registered with a name and a base,
    // but with no factory and size 0.
    ClassFactory factory = nullptr;
    int size = 0;
    if (listed.m_Kind == kListedAbstract && listed.m_ClassID != kClassIDObject)
        factory = &ProduceAbstract;
    else if (listed.m_Kind == kListedConcrete)
    {
        // Read at run time through the pointer, so the entry, defined in the class's own source
        // file, must be initialised by then.
        factory = listed.m_Entry->m_Factory;
        size = listed.m_Entry->m_Size;
    }
    RegisterClassInfo(listed.m_ClassID, listed.m_BaseClassID, listed.m_Name, size, factory,
                      listed.m_Kind == kListedAbstract);
}

// One register callback per class ID.
template <int ClassID> void RegisterClassFromList()
{
    // The ID is a template argument, so each class gets its own function without parameters, and a
    // plain function pointer is enough to say which class to register.
    RegisterListedClass(*FindListedClass(ClassID));
}
} // namespace

void RegisterAllClasses()
{
    SetMaxClassID(kMaxClassID);
// Hands over the functions that register a class; no class information is registered here
// directly. Object is left out, but RegisterListedClass still reaches it as the base of other
// classes. The braces give each expansion its own callbacks variable.
#define ORVIK_REGISTER_CALLBACKS(id, Name, Base, Kind)                                                                 \
    if (id != kClassIDObject)                                                                                          \
    {                                                                                                                  \
        const ClassCallbackEntry* callbacks = FindClassCallbacks(id);                                                  \
        RegisterClassCallbacks(id, &RegisterClassFromList<id>, callbacks ? callbacks->m_Initialize : nullptr,          \
                               callbacks ? callbacks->m_Cleanup : nullptr);                                            \
    }
    ORVIK_CLASS_LIST(ORVIK_REGISTER_CALLBACKS)
#undef ORVIK_REGISTER_CALLBACKS
}
