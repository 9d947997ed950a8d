// The internal calls of OrvikEngine.MasterServer, sorted by method name: the master-server
// interface's address, registration, host-list query and its settings. Without the interface
// every call answers a zero value and changes nothing. Main thread (script code).
#include "Runtime/Export/MasterServerBindings.h"

#include "Runtime/Export/NetworkBindingSupport.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Network/MasterServerInterface.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
// For fields of value type: value is the address of the data, and Mono copies as many bytes from
// it as the managed field has. The native variable must therefore match the field's width. The
// const_cast is there only because Mono's parameter is not const. A field that was not found is
// skipped.
void SetField(MonoObject* object, MonoClassField* field, const void* value)
{
    if (field != nullptr)
        mono_field_set_value(object, field, const_cast<void*>(value));
}

// For strings, arrays and other references: Mono takes the object pointer itself here, not its
// address. Mixing this up with SetField would store a wrong reference.
void SetReferenceField(MonoObject* object, MonoClassField* field, void* reference)
{
    if (field != nullptr)
        mono_field_set_value(object, field, reference);
}
} // namespace

MonoArray* CreateManagedHostList(const std::vector<HostData>& hosts)
{
    MonoClass* klass = GetCommonScriptingClasses().m_HostData;
    // No class means no array can be made, so the result is null; an empty host list gives an
    // array of length 0 instead.
    if (klass == nullptr)
        return nullptr;
    // The handles are looked up once, before the loop, and serve all entries. A name the class
    // lacks gives a null handle, and the two helpers then leave that field at its zero value.
    MonoClassField* nat = mono_class_get_field_from_name(klass, "m_Nat");
    MonoClassField* gameType = mono_class_get_field_from_name(klass, "m_GameType");
    MonoClassField* gameName = mono_class_get_field_from_name(klass, "m_GameName");
    MonoClassField* connectedPlayers = mono_class_get_field_from_name(klass, "m_ConnectedPlayers");
    MonoClassField* playerLimit = mono_class_get_field_from_name(klass, "m_PlayerLimit");
    MonoClassField* addresses = mono_class_get_field_from_name(klass, "m_IP");
    MonoClassField* port = mono_class_get_field_from_name(klass, "m_Port");
    MonoClassField* passwordProtected = mono_class_get_field_from_name(klass, "m_PasswordProtected");
    MonoClassField* comment = mono_class_get_field_from_name(klass, "m_Comment");
    MonoClassField* guid = mono_class_get_field_from_name(klass, "m_GUID");

    MonoDomain* domain = mono_domain_get();
    MonoArray* list = mono_array_new(domain, klass, hosts.size());
    for (size_t i = 0; i < hosts.size(); ++i)
    {
        const HostData& host = hosts[i];
        // No constructor runs: every field is filled here.
        MonoObject* entry = mono_object_new(domain, klass);
        // Stored in the list before it is filled, so the entry can be reached through the list
        // while the strings and the address array below are allocated, any of which may start a
        // garbage collection.
        mono_array_setref(list, i, entry);
        SetField(entry, nat, &host.useNat);
        SetReferenceField(entry, gameType, CreateManagedStringFromString(host.gameType));
        SetReferenceField(entry, gameName, CreateManagedStringFromString(host.gameName));
        SetField(entry, connectedPlayers, &host.connectedPlayers);
        SetField(entry, playerLimit, &host.playerLimit);
        // One managed string for each address of the host: two addresses give a length of 2, and
        // none gives an empty array, not null.
        MonoArray* ips = mono_array_new(domain, mono_get_string_class(), host.IP.size());
        for (size_t k = 0; k < host.IP.size(); ++k)
            mono_array_setref(ips, k, CreateManagedStringFromString(host.IP[k]));
        SetReferenceField(entry, addresses, ips);
        SetField(entry, port, &host.port);
        // The flag is made an exact 0 or 1 in a 32-bit local because SetField copies raw bytes
        // from the address it is given.
        const int32_t protectedFlag = host.passwordProtected ? 1 : 0;
        SetField(entry, passwordProtected, &protectedFlag);
        SetReferenceField(entry, comment, CreateManagedStringFromString(host.comment));
        SetReferenceField(entry, guid, CreateManagedStringFromString(host.guid));
    }
    return list;
}

static void OrvikEngine_MasterServer_ClearHostList()
{
    // The interface is fetched anew on each call and not kept, so a call made before it exists
    // does nothing and a later one finds it.
    if (MasterServerInterface* master = GetScriptMasterServer())
        master->ClearHostList();
}

static MonoArray* OrvikEngine_MasterServer_PollHostList()
{
    MasterServerInterface* master = GetScriptMasterServer();
    // With no interface an empty host list takes the same path, so scripts get an empty array and
    // not null, provided the HostData class is there.
    return CreateManagedHostList(master != nullptr ? master->PollHostList() : std::vector<HostData>());
}

static void OrvikEngine_MasterServer_RegisterHost(MonoString* gameType, MonoString* gameName, MonoString* comment)
{
    // The three managed strings are converted to native ones only when there is an interface to
    // receive them.
    if (MasterServerInterface* master = GetScriptMasterServer())
        master->RegisterHost(ManagedStringToString(gameType), ManagedStringToString(gameName),
                             ManagedStringToString(comment));
}

// Only sends the query on; it returns no hosts. Scripts read the list through PollHostList.
static void OrvikEngine_MasterServer_RequestHostList(MonoString* gameType)
{
    if (MasterServerInterface* master = GetScriptMasterServer())
        master->QueryHostList(ManagedStringToString(gameType));
}

static void OrvikEngine_MasterServer_UnregisterHost()
{
    if (MasterServerInterface* master = GetScriptMasterServer())
        master->UnregisterHost();
}

static bool OrvikEngine_MasterServer_get_dedicatedServer()
{
    MasterServerInterface* master = GetScriptMasterServer();
    // The null test comes first and stops the evaluation, so a missing interface reads as false.
    return master != nullptr && master->GetDedicatedServer();
}

static MonoString* OrvikEngine_MasterServer_get_ipAddress()
{
    MasterServerInterface* master = GetScriptMasterServer();
    // Without the interface the script gets a string made from an empty std::string, so the
    // conversion runs in both cases.
    return CreateManagedStringFromString(master != nullptr ? master->GetIPAddress() : std::string());
}

static int OrvikEngine_MasterServer_get_port()
{
    MasterServerInterface* master = GetScriptMasterServer();
    return master != nullptr ? master->GetPort() : 0;
}

static int OrvikEngine_MasterServer_get_updateRate()
{
    MasterServerInterface* master = GetScriptMasterServer();
    return master != nullptr ? master->GetUpdateRate() : 0;
}

static void OrvikEngine_MasterServer_set_dedicatedServer(bool dedicated)
{
    if (MasterServerInterface* master = GetScriptMasterServer())
        master->SetDedicatedServer(dedicated);
}

static void OrvikEngine_MasterServer_set_ipAddress(MonoString* address)
{
    if (MasterServerInterface* master = GetScriptMasterServer())
        master->SetIPAddress(ManagedStringToString(address));
}

static void OrvikEngine_MasterServer_set_port(int port)
{
    // The port is handed over as given; no range is enforced at this level.
    if (MasterServerInterface* master = GetScriptMasterServer())
        master->SetPort(port);
}

// As with the port, zero and negative values are passed on unchanged.
static void OrvikEngine_MasterServer_set_updateRate(int seconds)
{
    if (MasterServerInterface* master = GetScriptMasterServer())
        master->SetUpdateRate(seconds);
}

// Ordinal order of names, so the capitalised methods come first, then get_ and set_. Each entry
// pairs with a function above; CreateManagedHostList is missing because it is a native helper that
// scripts do not call.
static const InternalCallEntry kMasterServerBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, MasterServer, ClearHostList),
    ORVIK_INTERNAL_CALL(OrvikEngine, MasterServer, PollHostList),
    ORVIK_INTERNAL_CALL(OrvikEngine, MasterServer, RegisterHost),
    ORVIK_INTERNAL_CALL(OrvikEngine, MasterServer, RequestHostList),
    ORVIK_INTERNAL_CALL(OrvikEngine, MasterServer, UnregisterHost),
    ORVIK_INTERNAL_CALL(OrvikEngine, MasterServer, get_dedicatedServer),
    ORVIK_INTERNAL_CALL(OrvikEngine, MasterServer, get_ipAddress),
    ORVIK_INTERNAL_CALL(OrvikEngine, MasterServer, get_port),
    ORVIK_INTERNAL_CALL(OrvikEngine, MasterServer, get_updateRate),
    ORVIK_INTERNAL_CALL(OrvikEngine, MasterServer, set_dedicatedServer),
    ORVIK_INTERNAL_CALL(OrvikEngine, MasterServer, set_ipAddress),
    ORVIK_INTERNAL_CALL(OrvikEngine, MasterServer, set_port),
    ORVIK_INTERNAL_CALL(OrvikEngine, MasterServer, set_updateRate),
};

// A const object at namespace scope is private to its source file by default. The extern
// declaration in the header is what makes this one visible to the start-up list, so the header
// include must stay.
const InternalCallTable kMasterServerBindings = ORVIK_INTERNAL_CALL_TABLE(kMasterServerBindingsEntries);
