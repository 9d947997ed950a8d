// Message identifiers, the process-wide list and the name map. The list is made during static
// initialisation; everything else runs on the main thread.
#include "Runtime/BaseClasses/MessageIdentifier.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdlib>
#include <cstring>

namespace
{
// Zero-initialised before any constructor runs, so identifiers in any file may join it.
MessageIdentifierList* s_List = nullptr;
// Stays true after the list is freed. If a list is made again after clean-up, no second exit
// handler is registered; the first one frees whichever list exists at exit.
bool s_FreeAtExitRegistered = false;

// Runs at process exit even when shut-down has already cleaned up; s_List is null by then, and
// deleting null does nothing.
void FreeListAtExit()
{
    CleanupMessageIdentifierList();
}

// Compares the text rather than the addresses, since equal literals in different source files may
// have different addresses. Null matches only null: null against "NetworkPlayer" is a difference.
bool SameScriptParameterName(const char* a, const char* b)
{
    // strcmp must not be given null, so this case is settled first; the pointers are equal here
    // only when both are null.
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}
} // namespace

// Delegates to the unlisted constructor, so the fields are set before the identifier joins the
// list. Copies go through the implicit copy constructor instead and never join, which lets the
// name map hold copies without growing the list.
MessageIdentifier::MessageIdentifier(const char* name, uint32_t options, int parameterClassId,
                                     const char* scriptParameterName)
    : MessageIdentifier(name, options, parameterClassId, scriptParameterName, Unlisted())
{
    // The list holds the address, not a copy, so a number written through the list reaches the
    // identifier that senders pass around.
    GetMessageIdentifierList().push_back(this);
}

// Both strings are kept as pointers, so their text must live as long as the record; string
// literals do.
MessageIdentifier::MessageIdentifier(const char* name, uint32_t options, int parameterClassId,
                                     const char* scriptParameterName, Unlisted)
    : m_Name(name), m_ScriptParameterName(scriptParameterName), m_MessageID(-1), m_ParameterClassId(parameterClassId),
      m_Options(options)
{
}

// The order in which static objects of different files are constructed is not fixed, so a global
// vector could be used before its own constructor ran. Making the list on the first call avoids
// that dependency.
MessageIdentifierList& GetMessageIdentifierList()
{
    if (s_List == nullptr)
    {
        s_List = new MessageIdentifierList();
        if (!s_FreeAtExitRegistered)
        {
            s_FreeAtExitRegistered = true;
            // The handler deletes only the vector and reads no identifier, so it does not matter
            // what else has been torn down by then.
            std::atexit(&FreeListAtExit);
        }
    }
    return *s_List;
}

void CleanupMessageIdentifierList()
{
    delete s_List;
    // Lets a second call find nothing to delete and lets GetMessageIdentifierList make a new list.
    // That list starts empty: identifiers constructed earlier do not join again.
    s_List = nullptr;
}

void BuildMessageIdentifierMap(MessageIdentifierMap& out, bool notification)
{
    BuildMessageIdentifierMap(GetMessageIdentifierList(), out, notification);
}

// One pass in list order: filter by kind, copy the first definition of each name, and compare each
// later one with that copy. A copy keeps the message ID it had when it was made, so code that
// numbers messages must write to the listed identifiers, as the NotificationManager constructor
// does.
void BuildMessageIdentifierMap(const MessageIdentifierList& identifiers, MessageIdentifierMap& out, bool notification)
{
    out.clear();
    for (const MessageIdentifier* identifier : identifiers)
    {
        // Keeps exactly one kind. Of the built-in messages, true lets through only
        // OnDestroyedComponent and false lets through the other 39.
        if (identifier->HasOption(MessageIdentifier::kNotification) != notification)
            continue;
        // The string key makes the lookup compare text, so two definitions with separate literals
        // still meet. The name must not be null, because a std::string cannot be built from null.
        const std::string name = identifier->m_Name;
        MessageIdentifierMap::iterator found = out.find(name);
        if (found == out.end())
        {
            out.insert(std::make_pair(name, *identifier));
            continue;
        }
        // Conflicts are only logged; the entry in the map stays as the first definition made it.
        const MessageIdentifier& first = found->second;
        const std::string conflictingDefinitions = "There are conflicting definitions of the message: " + name +
                                                   ". The parameter of one message has to be the same across all "
                                                   "definitions of that message.";
        // The three checks are independent, so one definition can log more than once. Int with
        // "NetworkPlayer" followed by Float with null logs the definitions message twice, once for
        // the class and once for the script type.
        if (first.m_ParameterClassId != identifier->m_ParameterClassId)
            ErrorString(conflictingDefinitions);
        if (!SameScriptParameterName(first.m_ScriptParameterName, identifier->m_ScriptParameterName))
            ErrorString(conflictingDefinitions);
        // The whole masks are compared: kSendToScripts alone (1) conflicts with kSendToScripts |
        // kDontSendToDisabledBehaviours (1 | 4 = 5), although both reach scripts.
        if (first.m_Options != identifier->m_Options)
            ErrorString("There are conflicting options of the message: " + name);
    }
}

// Definition order is the list order; keep it.
MessageIdentifier kOnTriggerEnter("OnTriggerEnter", MessageIdentifier::kSendToScripts, kClassIDCollider);
MessageIdentifier kOnTriggerExit("OnTriggerExit", MessageIdentifier::kSendToScripts, kClassIDCollider);
MessageIdentifier kOnTriggerStay("OnTriggerStay", MessageIdentifier::kSendToScripts, kClassIDCollider);
// The collision messages carry the collision parameter class, whereas the trigger messages above
// carry the collider class. Sender and receivers have to agree on this value.
MessageIdentifier kOnCollisionEnter("OnCollisionEnter", MessageIdentifier::kSendToScripts, kMessageParameterCollision);
MessageIdentifier kOnCollisionExit("OnCollisionExit", MessageIdentifier::kSendToScripts, kMessageParameterCollision);
MessageIdentifier kOnCollisionStay("OnCollisionStay", MessageIdentifier::kSendToScripts, kMessageParameterCollision);
MessageIdentifier kOnJointBreak("OnJointBreak", MessageIdentifier::kSendToScripts, kMessageParameterFloat);
// Options 0 means neither sent to scripts nor a notification, so the message still belongs to the
// component map.
MessageIdentifier kOnTransformChanged("OnTransformChanged", 0, kMessageParameterInt);
MessageIdentifier kOnParticleCollision("OnParticleCollision", MessageIdentifier::kSendToScripts, kClassIDGameObject);
MessageIdentifier kOnDidModifyMeshValidity("OnDidModifyMeshValidity", 0, kMessageParameterNone);
MessageIdentifier kOnDidModifyMeshDelete("OnDidModifyMeshDelete", 0, kMessageParameterNone);
MessageIdentifier kOnDidModifyMeshBounds("OnDidModifyMeshBounds", 0, kMessageParameterNone);
MessageIdentifier kOnDidModifyMesh("OnDidModifyMesh", 0, kMessageParameterNone);
MessageIdentifier kOnLayersChanged("OnLayersChanged", 0, kMessageParameterNone);
// The only built-in notification. It is left out of the component map, and the NotificationManager
// constructor gives it its number.
MessageIdentifier kOnDestroyedComponent("OnDestroyedComponent", MessageIdentifier::kNotification,
                                        kMessageParameterNone);
MessageIdentifier kOnDidAddComponent("OnDidAddComponent", 0, kClassIDComponent);
MessageIdentifier kOnBecameVisible("OnBecameVisible", MessageIdentifier::kSendToScripts, kMessageParameterNone);
MessageIdentifier kOnBecameInvisible("OnBecameInvisible", MessageIdentifier::kSendToScripts, kMessageParameterNone);
// The mask is 1 | 4 = 5; the second bit only matters for script behaviours, so it is paired with
// kSendToScripts here and in the three render messages below.
MessageIdentifier kOnWillRenderObject("OnWillRenderObject",
                                      MessageIdentifier::kSendToScripts |
                                          MessageIdentifier::kDontSendToDisabledBehaviours,
                                      kMessageParameterNone);
MessageIdentifier kOnPreCull("OnPreCull",
                             MessageIdentifier::kSendToScripts | MessageIdentifier::kDontSendToDisabledBehaviours,
                             kMessageParameterNone);
MessageIdentifier kOnPostRender("OnPostRender",
                                MessageIdentifier::kSendToScripts | MessageIdentifier::kDontSendToDisabledBehaviours,
                                kMessageParameterNone);
MessageIdentifier kOnPreRender("OnPreRender",
                               MessageIdentifier::kSendToScripts | MessageIdentifier::kDontSendToDisabledBehaviours,
                               kMessageParameterNone);
MessageIdentifier kOnControllerColliderHit("OnControllerColliderHit", MessageIdentifier::kSendToScripts,
                                           kMessageParameterControllerColliderHit);
// Byte-wise order puts this name first in the component map, ahead of all the names that begin
// with "On", whatever its place in this list.
MessageIdentifier kForceRecreateCollider("ForceRecreateCollider", 0, kMessageParameterNone);
// An integer with no script type name, unlike the network messages below. Its name sorts last in
// the component map, just after "SetLightmapIndex", because 'e' comes before 'h'.
MessageIdentifier kShiftLightmapIndex("ShiftLightmapIndex", MessageIdentifier::kSendToScripts, kMessageParameterInt);
// The value travels as an integer and the string names its managed type. Another definition of
// this message would have to repeat both, or the map build logs a conflict.
MessageIdentifier kOnServerInitialized("OnServerInitialized", MessageIdentifier::kSendToScripts, kMessageParameterInt,
                                       "NetworkPlayer");
MessageIdentifier kOnPlayerConnected("OnPlayerConnected", MessageIdentifier::kSendToScripts, kMessageParameterInt,
                                     "NetworkPlayer");
MessageIdentifier kOnConnectedToServer("OnConnectedToServer", MessageIdentifier::kSendToScripts, kMessageParameterNone);
MessageIdentifier kOnPlayerDisconnected("OnPlayerDisconnected", MessageIdentifier::kSendToScripts, kMessageParameterInt,
                                        "NetworkPlayer");
MessageIdentifier kOnDisconnectedFromServer("OnDisconnectedFromServer", MessageIdentifier::kSendToScripts,
                                            kMessageParameterInt, "NetworkDisconnection");
MessageIdentifier kOnFailedToConnect("OnFailedToConnect", MessageIdentifier::kSendToScripts, kMessageParameterInt,
                                     "NetworkConnectionError");
MessageIdentifier kOnFailedToConnectToMasterServer("OnFailedToConnectToMasterServer", MessageIdentifier::kSendToScripts,
                                                   kMessageParameterInt, "NetworkConnectionError");
MessageIdentifier kOnDisconnectedFromMasterServer("OnDisconnectedFromMasterServer", MessageIdentifier::kSendToScripts,
                                                  kMessageParameterInt, "NetworkDisconnection");
MessageIdentifier kOnMasterServerEvent("OnMasterServerEvent", MessageIdentifier::kSendToScripts, kMessageParameterInt,
                                       "MasterServerEvent");
MessageIdentifier kOnLevelWasLoaded("OnLevelWasLoaded", MessageIdentifier::kSendToScripts, kMessageParameterInt);
MessageIdentifier kOnApplicationPause("OnApplicationPause", MessageIdentifier::kSendToScripts, kMessageParameterBool);
MessageIdentifier kOnApplicationFocus("OnApplicationFocus", MessageIdentifier::kSendToScripts, kMessageParameterBool);
MessageIdentifier kOnApplicationQuit("OnApplicationQuit", MessageIdentifier::kSendToScripts, kMessageParameterNone);
MessageIdentifier kOnTerrainChanged("OnTerrainChanged", MessageIdentifier::kSendToScripts, kMessageParameterInt,
                                    "TerrainChangedFlags");
MessageIdentifier kSetLightmapIndex("SetLightmapIndex", MessageIdentifier::kSendToScripts, kMessageParameterInt);
