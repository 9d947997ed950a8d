// The script side of the network code (see NetworkScriptCalls.h).
#include "Runtime/Export/NetworkScriptCalls.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/RakPeer.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Export/BitStreamBindings.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/LinearChunkAllocator.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The longest RPC text: the string compressor's limit less one.
const size_t kMaxRPCTextBytes = BitstreamPacker::kMaxTextLength - 1;
// The scratch area of one arriving call.
const size_t kScratchChunkBytes = 1024;

// KindOf sorts a declared parameter type into one of these, and WriteArgument and ReadArgument
// switch on the result, so sender and receiver derive the wire form from their own method
// declaration; no type tag is sent. A new kind needs a case in all three functions, with the write
// and the read matching bit for bit.
enum class ParameterKind
{
    kBool,
    kInt,
    kFloat,
    kString,
    // Travels through the same int32_t path as kInt; it is a kind of its own because it is
    // recognised by class, not by the runtime's element type.
    kPlayer,
    kViewID,
    kVector3,
    kQuaternion,
    kBytes,
    // Legal only as the last parameter: the sender stops before it and the receiver copies it from
    // its own NetworkMessageInfo without touching the stream.
    kInfo,
    kUnsupported,
};

// Works on the declared type, not on a value, so both sides can call it before any argument
// exists. Primitive types are told apart by Mono's type code; the engine's structs share one code
// and are told apart by class pointer.
ParameterKind KindOf(MonoType* type)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    switch (mono_type_get_type(type))
    {
    case MONO_TYPE_BOOLEAN:
        return ParameterKind::kBool;
    case MONO_TYPE_I4:
        return ParameterKind::kInt;
    case MONO_TYPE_R4:
        return ParameterKind::kFloat;
    case MONO_TYPE_STRING:
        return ParameterKind::kString;
    // One-dimensional arrays have this code; of these only byte[] passes, so int[] or string[]
    // gives kUnsupported.
    case MONO_TYPE_SZARRAY:
        return mono_class_get_element_class(mono_class_from_mono_type(type)) == mono_get_byte_class()
                   ? ParameterKind::kBytes
                   : ParameterKind::kUnsupported;
    case MONO_TYPE_VALUETYPE:
    {
        MonoClass* klass = mono_class_from_mono_type(type);
        // Tested before the comparisons below, so that a missing class cannot equal a class
        // pointer in `common` that is itself null.
        if (klass == nullptr)
            return ParameterKind::kUnsupported;
        if (klass == common.m_NetworkPlayer)
            return ParameterKind::kPlayer;
        if (klass == common.m_NetworkViewID)
            return ParameterKind::kViewID;
        if (klass == common.m_Vector3)
            return ParameterKind::kVector3;
        if (klass == common.m_Quaternion)
            return ParameterKind::kQuaternion;
        if (klass == common.m_NetworkMessageInfo)
            return ParameterKind::kInfo;
        // Enums arrive here too, since Mono gives them the value type code: an enum parameter is
        // unsupported even when its underlying type is int.
        return ParameterKind::kUnsupported;
    }
    // Takes the other type codes, for example long, double, a single byte or a plain object
    // reference.
    default:
        return ParameterKind::kUnsupported;
    }
}

// Lists the declared parameters in order, without the implicit `this`. The signature belongs to
// the runtime and is not freed here.
std::vector<MonoType*> ParameterTypes(MonoMethod* method)
{
    std::vector<MonoType*> types;
    MonoMethodSignature* signature = mono_method_signature(method);
    // Mono keeps its position in this opaque pointer: it must start as null, and the call returns
    // null after the last parameter.
    void* iterator = nullptr;
    while (MonoType* type = mono_signature_get_params(signature, &iterator))
        types.push_back(type);
    return types;
}

// The class name without its namespace, for error texts. The fallback keeps a null pointer from
// reaching the std::string constructor.
std::string TypeName(MonoType* type)
{
    MonoClass* klass = mono_class_from_mono_type(type);
    return klass != nullptr ? mono_class_get_name(klass) : "?";
}

// Errors are logged against the view's instance ID, also where the cause lies in a script on the
// object.
void NetworkError(const std::string& text, NetworkView& view)
{
    ErrorStringObject(text.c_str(), view.GetInstanceID());
}

// The gate for both directions: FindRPCMethod calls it before a method is packed for or invoked. A
// missing RPC class or a method without attributes counts as not marked.
bool HasRPCAttribute(MonoMethod* method)
{
    MonoClass* rpc = GetCommonScriptingClasses().m_RPC;
    MonoCustomAttrInfo* attributes = rpc != nullptr ? mono_custom_attrs_from_method(method) : nullptr;
    if (attributes == nullptr)
        return false;
    const bool marked = mono_custom_attrs_has_attr(attributes, rpc);
    // The attribute info is allocated for the caller, so it is freed once the answer has been
    // taken out of it.
    mono_custom_attrs_free(attributes);
    return marked;
}

// 1 found (the method in `method`), 0 not in this script, -1 an error (logged).
int FindRPCMethod(Component& component, const char* name, MonoMethod*& method, NetworkView& view)
{
    MonoBehaviour* behaviour = ObjectDynamicCast<MonoBehaviour>(&component);
    if (behaviour == nullptr)
    {
        NetworkError("RPC call failed because the observed object is not a script.", view);
        return -1;
    }
    method = behaviour->FindScriptMethod(name);
    if (method == nullptr)
    {
        // With a live instance the name is simply absent here, and the callers go on to the next
        // script. Without one the class may not have loaded, so absence proves nothing and the
        // search ends with an error.
        if (behaviour->GetInstance() != nullptr)
            return 0;
        NetworkError(
            FormatString("RPC call failed because the script couldn't be loaded. The function was '%s'.", name), view);
        return -1;
    }
    // A method of the right name without the attribute is an error, not a miss: the callers stop
    // at -1, so a marked method in a later script is not reached.
    if (!HasRPCAttribute(method))
    {
        NetworkError(FormatString("RPC call failed because the function '%s' in '%s' does not have the RPC attribute. "
                                  "You need to add the RPC attribute in front of the function declaration",
                                  name, behaviour->GetScriptClassName().c_str()),
                     view);
        return -1;
    }
    return 1;
}

// The argument's value against the declared type: the same kind of value, for value types the
// same class.
bool ArgumentMatches(MonoObject* argument, MonoType* declared)
{
    // Classes are compared by identity, with no conversion: an int passed for a float parameter is
    // refused, and so is an object of a derived class. WriteArgument relies on this when it
    // unboxes or casts without a further test.
    MonoClass* actual = mono_object_get_class(argument);
    MonoClass* expected = mono_class_from_mono_type(declared);
    return actual == expected;
}

// Plain packing of the fixed-size values; floats are always sent whole.
void SerializePlain(BitstreamPacker& packer, int32_t& value)
{
    // These overloads let WriteUnboxed and ReadInto share one call for each type, which keeps the
    // two wire forms alike. The value is a non-const reference because the same call stores into
    // it when the packer is reading.
    packer.Serialize(value);
}
void SerializePlain(BitstreamPacker& packer, float& value)
{
    packer.Serialize(value, 0.0f);
}
void SerializePlain(BitstreamPacker& packer, Vector3f& value)
{
    packer.Serialize(value, 0.0f);
}
void SerializePlain(BitstreamPacker& packer, Quaternionf& value)
{
    packer.Serialize(value, 0.0f);
}
void SerializePlain(BitstreamPacker& packer, NetworkViewID& value)
{
    packer.Serialize(value);
}

// The managed value types have the engine's layouts.
static_assert(sizeof(Vector3f) == 12 && sizeof(Quaternionf) == 16, "OrvikEngine.Vector3 and Quaternion");

// Copies the struct out of the box before packing, so the packer gets a local and the script's
// boxed object is not exposed to it. T must have the size and layout of the managed type, since
// the bytes are copied unconverted.
template <class T> bool WriteUnboxed(MonoObject* argument, BitstreamPacker& packer)
{
    T value;
    std::memcpy(&value, mono_object_unbox(argument), sizeof(value));
    SerializePlain(packer, value);
    return packer.IsOk();
}

// Expects a non-null argument whose class already matched the declaration; CheckAndPackArguments
// tests both first. False means that the value was refused or that the packer failed, and the bits
// of earlier arguments may already be in the stream.
bool WriteArgument(ParameterKind kind, MonoObject* argument, BitstreamPacker& packer, NetworkView& view)
{
    switch (kind)
    {
    case ParameterKind::kBool:
    {
        // A managed bool is stored as one byte, so it is read as a byte and compared with zero
        // instead of being copied into a C++ bool.
        bool value = *static_cast<const uint8_t*>(mono_object_unbox(argument)) != 0;
        packer.Serialize(value);
        return true;
    }
    case ParameterKind::kInt:
    case ParameterKind::kPlayer:
        return WriteUnboxed<int32_t>(argument, packer);
    case ParameterKind::kFloat:
        return WriteUnboxed<float>(argument, packer);
    case ParameterKind::kViewID:
        return WriteUnboxed<NetworkViewID>(argument, packer);
    case ParameterKind::kVector3:
        return WriteUnboxed<Vector3f>(argument, packer);
    case ParameterKind::kQuaternion:
        return WriteUnboxed<Quaternionf>(argument, packer);
    case ParameterKind::kString:
    {
        // A text over the limit is refused whole rather than sent cut, maybe inside a character.
        std::string text = ManagedStringToString(reinterpret_cast<MonoString*>(argument));
        // The size is in UTF-8 bytes, not characters: 1400 characters of three bytes each make
        // 4200 bytes and are refused, while 1400 ASCII characters pass.
        if (text.size() > kMaxRPCTextBytes)
        {
            NetworkError("Strings sent via RPC calls may not be larger than 4096 UTF8 characters", view);
            return false;
        }
        packer.Serialize(text);
        return true;
    }
    case ParameterKind::kBytes:
    {
        MonoArray* bytes = reinterpret_cast<MonoArray*>(argument);
        int32_t length = static_cast<int32_t>(GetManagedArrayLength(bytes));
        // The length goes first because the receiver needs it to size its array. An empty array is
        // sent as the length 0 with nothing after it.
        packer.Serialize(length);
        if (length > 0)
            packer.Serialize(GetManagedArrayData<char>(bytes), length);
        return true;
    }
    // The info is filled by the receiver, so a value for it cannot be sent.
    case ParameterKind::kInfo:
    case ParameterKind::kUnsupported:
        break;
    }
    return false;
}

// Checks the arguments against the method; writes them when `stream` is given.
bool CheckAndPackArguments(MonoMethod* method, RakNet::BitStream* stream, MonoArray* arguments, NetworkView& view)
{
    // Walks the declaration and the arguments side by side and stops at the first mismatch, which
    // it logs. Each argument is written as soon as it has passed, so after a false result the
    // stream may hold a part of the call.
    const char* methodName = mono_method_get_name(method);
    const std::vector<MonoType*> parameters = ParameterTypes(method);
    const size_t count = GetManagedArrayLengthOrZero(arguments);
    // A method (int, string, NetworkMessageInfo) called with two arguments has 3 == 2 + 1
    // parameters and passes. The size test comes first and also guarantees that back() has an
    // element, even when count is 0.
    const bool infoLast = parameters.size() == count + 1 && KindOf(parameters.back()) == ParameterKind::kInfo;
    if (parameters.size() != count && !infoLast)
    {
        NetworkError(FormatString("Sending RPC '%s' failed because the number of supplied parameters doesn't match the "
                                  "rpc declaration. Expected %d but got %d parameters.",
                                  methodName, int(parameters.size()), int(count)),
                     view);
        return false;
    }
    // The arguments come as an array of object references, value types boxed. With no arguments
    // the array itself may be null, so its data is not asked for.
    MonoObject** values = count > 0 ? GetManagedArrayData<MonoObject*>(arguments) : nullptr;
    RakNet::BitStream unused; // only checked: nothing is written
    // The last constructor argument selects the direction: false here for writing, true in
    // UnpackAndInvoke for reading. The packer needs some stream even for a pure check, hence the
    // local one.
    BitstreamPacker packer(stream != nullptr ? *stream : unused, nullptr, nullptr, 0, false);
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const ParameterKind kind = KindOf(parameters[i]);
        // Reached when a trailing info parameter was left out of the arguments. Stopping here also
        // keeps values[i] from being read past the end of the array.
        if (i == count)
        {
            if (kind == ParameterKind::kInfo)
                break;
            NetworkError(FormatString("Sending RPC '%s' failed because the number of supplied parameters doesn't match "
                                      "the RPC declaration. Expected %d but got %d parameters.",
                                      methodName, int(parameters.size()), int(count)),
                         view);
            return false;
        }
        MonoObject* argument = values[i];
        // Must come before ArgumentMatches, which asks the object for its class. This holds for
        // strings and byte arrays too: null has no wire form, but an empty one does.
        if (argument == nullptr)
        {
            NetworkError(FormatString("Sending RPC failed because '%s' parameter %d was null", methodName, int(i)),
                         view);
            return false;
        }
        if (!ArgumentMatches(argument, parameters[i]))
        {
            NetworkError(FormatString("Sending RPC failed because '%s' parameter %d didn't match the RPC declaration. "
                                      "Expected '%s' but got '%s'",
                                      methodName, int(i), TypeName(parameters[i]).c_str(),
                                      mono_class_get_name(mono_object_get_class(argument))),
                         view);
            return false;
        }
        // The class may match and the type still have no wire form, for example a long for a long
        // parameter. A NetworkMessageInfo that the script passes itself is refused here as well.
        if (kind == ParameterKind::kUnsupported || kind == ParameterKind::kInfo)
        {
            NetworkError(FormatString("Sending RPC failed because '%s' parameter %d (%s) is not supported.", methodName,
                                      int(i), TypeName(parameters[i]).c_str()),
                         view);
            return false;
        }
        if (stream != nullptr && !WriteArgument(kind, argument, packer, view))
            return false;
    }
    return true;
}

// Puts the value in the scratch area because mono_runtime_invoke takes value types by address: the
// pointer must stay good until the call has been made. No destructor is run on the value. The
// caller must not use `argument` when the result is false.
template <class T> bool ReadInto(BitstreamPacker& packer, LinearChunkAllocator& scratch, void*& argument)
{
    T* value = new (scratch.Allocate(sizeof(T), alignof(T))) T();
    SerializePlain(packer, *value);
    argument = value;
    return packer.IsOk();
}

// One value read for the call: value types point into the scratch area, reference types are the
// managed object itself. False when the stream ends early or the value cannot be trusted.
bool ReadArgument(ParameterKind kind, BitstreamPacker& packer, LinearChunkAllocator& scratch,
                  const NetworkMessageInfo& info, void*& argument)
{
    RakNet::BitStream& stream = packer.GetStream();
    switch (kind)
    {
    case ParameterKind::kBool:
    {
        bool bit = false;
        packer.Serialize(bit);
        // The bit is widened to a whole byte, since the invoked method reads its bool from this
        // address.
        uint8_t* value = static_cast<uint8_t*>(scratch.Allocate(1, 1)); // a managed bool is one byte
        *value = bit ? 1 : 0;
        argument = value;
        return packer.IsOk();
    }
    case ParameterKind::kInt:
    case ParameterKind::kPlayer:
        return ReadInto<int32_t>(packer, scratch, argument);
    case ParameterKind::kFloat:
        return ReadInto<float>(packer, scratch, argument);
    case ParameterKind::kViewID:
        return ReadInto<NetworkViewID>(packer, scratch, argument);
    case ParameterKind::kVector3:
        return ReadInto<Vector3f>(packer, scratch, argument);
    case ParameterKind::kQuaternion:
        return ReadInto<Quaternionf>(packer, scratch, argument);
    case ParameterKind::kString:
    {
        // A text that cannot be decoded fails the read: a cut text must not pass as a shorter one.
        std::string text;
        packer.Serialize(text);
        // Tested before the managed string is made, so a failed read creates no object.
        if (!packer.IsOk())
            return false;
        argument = CreateManagedStringFromString(text);
        return true;
    }
    case ParameterKind::kBytes:
    {
        // The length is the sender's word: it must fit in what is left of the packet before
        // anything is allocated for it.
        int32_t length = 0;
        packer.Serialize(length);
        // The product is taken in 64 bits: a length of 536870912 gives 4294967296 bits, which
        // would wrap to 0 in 32 bits and pass. With 800 unread bits, a length of 100 is accepted
        // and 101 is refused. Negative lengths are sorted out first, before the cast makes them
        // huge.
        if (!packer.IsOk() || length < 0 || uint64_t(length) * 8 > stream.GetNumberOfUnreadBits())
            return false;
        MonoArray* bytes = mono_array_new(mono_domain_get(), mono_get_byte_class(), uintptr_t(length));
        if (length > 0)
            packer.Serialize(GetManagedArrayData<char>(bytes), length);
        argument = bytes;
        return packer.IsOk();
    }
    case ParameterKind::kInfo:
    {
        // Each call gets its own copy, so a method that changes its info parameter does not alter
        // what the next script would see.
        NetworkMessageInfo* value =
            new (scratch.Allocate(sizeof(NetworkMessageInfo), alignof(NetworkMessageInfo))) NetworkMessageInfo(info);
        argument = value;
        return true;
    }
    case ParameterKind::kUnsupported:
        break;
    }
    return false;
}

// Reads the arguments for one script's method and invokes it. False when a value could not be
// read, a type is outside the table or the method threw.
bool UnpackAndInvoke(MonoBehaviour& behaviour, MonoMethod* method, RakNet::BitStream& stream,
                     const NetworkMessageInfo& info, NetworkView& view)
{
    // Reads all the arguments before invoking, so a method does not run with only some of its
    // values. The stream must stand at the first argument; InvokeScriptRPC sees to that.
    MonoObject* instance = behaviour.GetInstance();
    const std::vector<MonoType*> parameters = ParameterTypes(method);
    // Holds the value type arguments that `arguments` points to, so it has to outlive the invoke
    // below.
    LinearChunkAllocator scratch(kScratchChunkBytes);
    std::vector<void*> arguments(parameters.size(), nullptr);
    BitstreamPacker packer(stream, nullptr, nullptr, 0, true);
    // Without an instance there is nothing to invoke on: the loop is skipped and the call ends in
    // the error below.
    bool read = instance != nullptr;
    for (size_t i = 0; read && i < parameters.size(); ++i)
    {
        const ParameterKind kind = KindOf(parameters[i]);
        // The info is filled here, and only as the last parameter.
        if (kind == ParameterKind::kInfo && i + 1 != parameters.size())
            read = false;
        else
            read = ReadArgument(kind, packer, scratch, info, arguments[i]);
    }
    if (!read)
    {
        NetworkError(FormatString("Failed to invoke arriving RPC method because the parameters didn't match the "
                                  "function declaration. '%s' of '%s'.",
                                  mono_method_get_name(method), behaviour.GetScriptClassName().c_str()),
                     view);
        return false;
    }
    // The runtime stores an exception from the script here instead of letting it pass through
    // native code. It is tested before the return value, which has no meaning after a throw.
    MonoObject* thrown = nullptr;
    MonoObject* returned =
        mono_runtime_invoke(method, instance, arguments.empty() ? nullptr : arguments.data(), &thrown);
    if (thrown != nullptr)
    {
        LogManagedException(thrown, behaviour.GetInstanceID(), "");
        return false;
    }
    // A void method, or one that returned null, gives null here. Anything else is handed over as a
    // possible coroutine, so an RPC method may be written as an iterator.
    if (returned != nullptr)
        behaviour.CreateCoroutine(method, returned);
    return true;
}

// Passes the name of an RPC method to the network views' register; it is installed as the reporter
// in InstallNetworkScriptHooks.
void ReportRPCMethod(const char* name)
{
    NetworkView::RegisterRPCName(name);
}
} // namespace

bool PackScriptRPCArguments(GameObject& target, const char* name, RakNet::BitStream& stream, void* managedArguments,
                            NetworkView& view)
{
    // Packs one set of arguments for the whole object, although several scripts may have the
    // method. Each such script is checked against the same arguments, and one that does not fit
    // fails the send even after the first has been written.
    MonoArray* arguments = static_cast<MonoArray*>(managedArguments);
    bool written = false;
    for (int i = 0; i < target.GetComponentCount(); ++i)
    {
        Component* component = target.GetComponentAtIndex(i);
        // Other components are passed over here, because FindRPCMethod treats an object that is
        // not a script as an error and would end the search.
        if (ObjectDynamicCast<MonoBehaviour>(component) == nullptr)
            continue;
        MonoMethod* method = nullptr;
        const int found = FindRPCMethod(*component, name, method, view);
        if (found < 0)
            return false;
        if (found == 0)
            continue;
        // Written for the first script with the method; later ones are only checked.
        if (!CheckAndPackArguments(method, written ? nullptr : &stream, arguments, view))
            return false;
        written = true;
    }
    if (!written)
        NetworkError(FormatString("RPC call failed because the function '%s' does not exist in the any script attached "
                                  "to'%s'",
                                  name, target.GetName()),
                     view);
    // True when at least one script took the arguments and no later one objected.
    return written;
}

bool InvokeScriptRPC(GameObject& target, const char* name, RakNet::BitStream& stream,
                     const RakNet::SystemAddress& sender, const NetworkViewID& viewID, RakNet::Time timestamp,
                     NetworkView& view)
{
    // Tries the scripts in component order and stops at the first whose method reads its arguments
    // and returns without an exception. So when two scripts have the method, the second runs only
    // if the first attempt failed.
    NetworkMessageInfo info;
    // The timestamp is divided by 1000 to give seconds: 2500 becomes 2.5. The conversion to double
    // comes first, which keeps the fraction.
    info.timestamp = double(timestamp) / 1000.0;
    NetworkManager* manager = GetNetworkManagerPtr();
    // The sender's ID is looked up only while connected; without a manager or a connection it is
    // -1.
    info.sender =
        manager != nullptr && manager->GetPeerType() != kDisconnected ? manager->GetSenderPlayerID(sender) : -1;
    info.viewID = viewID;

    // The stream may have been read up to here already, so the start of the arguments is
    // remembered instead of assuming 0.
    const uint32_t start = stream.GetReadOffset();
    bool hadMethod = false;
    for (int i = 0; i < target.GetComponentCount(); ++i)
    {
        Component* component = target.GetComponentAtIndex(i);
        MonoBehaviour* behaviour = ObjectDynamicCast<MonoBehaviour>(component);
        if (behaviour == nullptr)
            continue;
        MonoMethod* method = nullptr;
        const int found = FindRPCMethod(*component, name, method, view);
        if (found < 0)
            return false;
        if (found == 0)
            continue;
        hadMethod = true;
        // An earlier script may have consumed some or all of the arguments before it failed; each
        // attempt has to start from the first one.
        stream.SetReadOffset(start);
        if (UnpackAndInvoke(*behaviour, method, stream, info, view))
            return true;
    }
    // When a method was found but failed, UnpackAndInvoke has already logged the reason, so only a
    // missing method is reported here.
    if (!hadMethod)
        NetworkError(
            FormatString("RPC call failed because the function '%s' does not exist in any script attached to'%s'", name,
                         target.GetName()),
            view);
    return false;
}

void SerializeScriptState(Behaviour& script, BitstreamPacker& packer, const NetworkMessageInfo& info)
{
    // Each step depends on the one before, so a null anywhere runs down the chain to `method`. An
    // inactive object, or a script without the callback, returns before anything is packed.
    MonoBehaviour* behaviour = ObjectDynamicCast<MonoBehaviour>(&script);
    GameObject* gameObject = behaviour != nullptr ? behaviour->GetGameObjectPtr() : nullptr;
    MonoObject* instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
    MonoMethod* method = instance != nullptr ? behaviour->GetMethod(kScriptOnSerializeNetworkView) : nullptr;
    if (gameObject == nullptr || !gameObject->IsActive() || method == nullptr)
        return;
    MonoObject* stream = CreateScriptBitStream(packer);
    if (stream == nullptr)
        return;
    // The method takes the info by address and could write to it, so it gets a copy and the
    // caller's const object stays as it was.
    NetworkMessageInfo copy = info;
    // The stream is a reference type and is passed as the object itself; the info is a value type
    // and is passed by address.
    void* arguments[] = {stream, &copy};
    MonoObject* thrown = nullptr;
    mono_runtime_invoke(method, instance, arguments, &thrown);
    // A script that kept the stream gets NullReferenceException from now on.
    DetachScriptBitStream(stream);
    // The exception is logged and not passed on; this comes after the detach, so the stream is cut
    // off from the packer whether or not the script threw.
    if (thrown != nullptr)
        LogManagedException(thrown, behaviour->GetInstanceID(), "");
}

void CallOnNetworkInstantiate(GameObject& gameObject, const NetworkMessageInfo& info)
{
    // The count is read again on each turn, so the index stays within bounds if a callback removes
    // components.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        MonoBehaviour* behaviour = ObjectDynamicCast<MonoBehaviour>(gameObject.GetComponentAtIndex(i));
        MonoObject* instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        MonoMethod* method = instance != nullptr ? behaviour->GetMethod(kScriptOnNetworkInstantiate) : nullptr;
        if (method == nullptr)
            continue;
        // Made anew for each script, so a change by one callback does not reach the next.
        NetworkMessageInfo copy = info;
        void* arguments[] = {&copy};
        MonoObject* thrown = nullptr;
        mono_runtime_invoke(method, instance, arguments, &thrown);
        // A throw is logged and the loop goes on: one failing script does not keep the others from
        // being told.
        if (thrown != nullptr)
            LogManagedException(thrown, behaviour->GetInstanceID(), "");
    }
}

void InstallNetworkScriptHooks()
{
    // Connects the network code to the functions above through plain function pointers, so their
    // signatures must match the fields of NetworkScriptHooks. The reporter is set separately
    // because it is not part of that struct.
    NetworkScriptHooks hooks;
    hooks.serializeState = &SerializeScriptState;
    hooks.packRPCArguments = &PackScriptRPCArguments;
    hooks.invokeRPC = &InvokeScriptRPC;
    hooks.networkInstantiated = &CallOnNetworkInstantiate;
    SetNetworkScriptHooks(hooks);
    SetScriptRPCMethodReporter(&ReportRPCMethod);
}
