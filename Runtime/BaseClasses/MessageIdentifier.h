// MessageIdentifier: one statically defined record per engine message (name, options,
// parameter class, script parameter type), and the process-wide list they join when they are
// constructed. The engine's 40 built-in messages are declared below.
//
// Threads: the list is built during static initialisation; numbering (MessageHandler,
// NotificationManager) and clean-up run on the main thread before and after any sending.
#pragma once

#include "Runtime/BaseClasses/MessageData.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class MessageIdentifier
{
public:
    enum Options
    {
        kSendToScripts = 1 << 0,                // script behaviours receive it (through their catch-all)
        kNotification = 1 << 1,                 // goes to the notification manager, not to components
        kDontSendToDisabledBehaviours = 1 << 2, // disabled script behaviours skip it
    };

    // Selects the constructor that does not join the process-wide list (test and tool records).
    struct Unlisted
    {
    };

    // Stores the fields with message ID -1 and appends this identifier to the process-wide
    // list, which is made on first use, so identifiers may be defined in any file's static
    // initialisation. The identifier must outlive the list (static storage).
    MessageIdentifier(const char* name, uint32_t options, int parameterClassId = kMessageParameterNone,
                      const char* scriptParameterName = nullptr);
    // The same record, not listed.
    MessageIdentifier(const char* name, uint32_t options, int parameterClassId, const char* scriptParameterName,
                      Unlisted);

    bool HasOption(uint32_t option) const { return (m_Options & option) != 0; }

    const char* m_Name;                // the message name, also the script method name
    const char* m_ScriptParameterName; // managed type of an integer-passed value parameter; null = none
    int m_MessageID;                   // -1 until numbered; component and notification messages count apart
    int m_ParameterClassId;            // see MessageParameterClass
    uint32_t m_Options;                // see Options
};

typedef std::vector<MessageIdentifier*> MessageIdentifierList;
// Copies of the identifiers keyed by name, ordered byte-wise.
typedef std::map<std::string, MessageIdentifier> MessageIdentifierMap;

// The process-wide list in definition order (made on first use).
MessageIdentifierList& GetMessageIdentifierList();
// Shut-down, after every object is destroyed: frees the list (not the identifiers). A list
// still present at process exit is freed then.
void CleanupMessageIdentifierList();

// Fills `out` with the identifiers whose notification option equals `notification`, one copy
// per name; the first definition of a name wins. A later definition with another parameter
// class or script parameter type logs "There are conflicting definitions of the message: ...",
// one with other options logs "There are conflicting options of the message: " + name.
void BuildMessageIdentifierMap(MessageIdentifierMap& out, bool notification);
// The same over a list of the caller's own.
void BuildMessageIdentifierMap(const MessageIdentifierList& identifiers, MessageIdentifierMap& out, bool notification);

// The built-in messages, in definition order. Component messages are numbered 0-38 by name
// at engine start; kOnDestroyedComponent is notification 0 once the notification manager exists.
extern MessageIdentifier kOnTriggerEnter;
extern MessageIdentifier kOnTriggerExit;
extern MessageIdentifier kOnTriggerStay;
extern MessageIdentifier kOnCollisionEnter;
extern MessageIdentifier kOnCollisionExit;
extern MessageIdentifier kOnCollisionStay;
extern MessageIdentifier kOnJointBreak;
extern MessageIdentifier kOnTransformChanged;
extern MessageIdentifier kOnParticleCollision;
extern MessageIdentifier kOnDidModifyMeshValidity;
extern MessageIdentifier kOnDidModifyMeshDelete;
extern MessageIdentifier kOnDidModifyMeshBounds;
extern MessageIdentifier kOnDidModifyMesh;
extern MessageIdentifier kOnLayersChanged;
extern MessageIdentifier kOnDestroyedComponent;
extern MessageIdentifier kOnDidAddComponent;
extern MessageIdentifier kOnBecameVisible;
extern MessageIdentifier kOnBecameInvisible;
extern MessageIdentifier kOnWillRenderObject;
extern MessageIdentifier kOnPreCull;
extern MessageIdentifier kOnPostRender;
extern MessageIdentifier kOnPreRender;
extern MessageIdentifier kOnControllerColliderHit;
extern MessageIdentifier kForceRecreateCollider;
extern MessageIdentifier kShiftLightmapIndex;
extern MessageIdentifier kOnServerInitialized;
extern MessageIdentifier kOnPlayerConnected;
extern MessageIdentifier kOnConnectedToServer;
extern MessageIdentifier kOnPlayerDisconnected;
extern MessageIdentifier kOnDisconnectedFromServer;
extern MessageIdentifier kOnFailedToConnect;
extern MessageIdentifier kOnFailedToConnectToMasterServer;
extern MessageIdentifier kOnDisconnectedFromMasterServer;
extern MessageIdentifier kOnMasterServerEvent;
extern MessageIdentifier kOnLevelWasLoaded;
extern MessageIdentifier kOnApplicationPause;
extern MessageIdentifier kOnApplicationFocus;
extern MessageIdentifier kOnApplicationQuit;
extern MessageIdentifier kOnTerrainChanged;
extern MessageIdentifier kSetLightmapIndex;
