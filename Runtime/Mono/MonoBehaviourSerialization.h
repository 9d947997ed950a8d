// Script field serialization: the fields of a script behaviour's managed instance (and of the
// serializable objects, arrays, lists and curves it holds) visited by the four transfer
// visitors through the runtime's reflection. One routine per visitor makes the same decisions in
// the same order, so a type tree, a written stream and a read always agree.
//
// What is serialized: fields that are neither static, readonly nor [NonSerialized]; public
// ones always, others only with [SerializeField] or when their declaring class itself carries
// [SerializePrivateVariables]. Base classes come first, stopping below MonoBehaviour and
// ScriptableObject. Supported kinds: bool, byte, int, float, double, string, the engine's value
// types, enums over byte or int, references to engine objects, AnimationCurve, nested
// [Serializable] classes of the loaded script assemblies (down to depth 8), and single-
// dimension arrays and List<T> of the supported element kinds. Everything else is skipped.
//
// Threads: main thread; the binary read also on the loading thread (reader flag 0x800000),
// which resolves references through the thread-safe lookup. Managed objects are made and
// fields set on the calling thread, which must be attached to the runtime.
#pragma once

#include <cstdint>

typedef struct _MonoClass MonoClass;
typedef struct _MonoObject MonoObject;
struct CommonScriptingClasses;

// One managed object being transferred.
struct ScriptFieldContext
{
    MonoObject* m_Instance; // null when only the layout is wanted (element templates)
    MonoClass* m_Class;     // the class whose declared fields are visited
    bool m_PrivateFields;   // m_Class itself carries [SerializePrivateVariables]
    const CommonScriptingClasses* m_Common;
    int m_Depth; // 0 for the behaviour's instance, parent + 1 for a nested object
};

// Instantiated for TypeTreeTransfer, BinaryWriteTransfer, BinaryReadTransfer, PPtrRemapTransfer.
template <class TransferFunction>
void TransferScriptFields(const ScriptFieldContext& context, TransferFunction& transfer);

// Whether the class's own custom attributes hold SerializePrivateVariables.
bool HasSerializePrivateVariables(MonoClass* klass);

// "PPtr<$" + class name + ">" into the buffer; a name too long for it is cut.
const int kScriptReferenceTypeNameSize = 128;
void MakeScriptReferenceTypeName(char (&buffer)[kScriptReferenceTypeNameSize], MonoClass* klass);

// Whether the class or one of its bases has that name (what a "PPtr<$Name>" field accepts).
bool ScriptingClassIsOrDerivesFrom(MonoClass* klass, const char* className);
