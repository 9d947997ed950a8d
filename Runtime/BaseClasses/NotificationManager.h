// NotificationManager: delivers notification messages (option kNotification; today only
// "OnDestroyedComponent") to observers that watch one sender each, such as an animation that
// must forget a transform elsewhere in the hierarchy before it is destroyed. A global manager
// in slot 12 with no serialized fields.
// Main thread only.
#pragma once

#include "Runtime/BaseClasses/GameManager.h"

#include <cstdint>
#include <map>
#include <vector>

class MessageIdentifier;

// Called with the sender that posted and the user data given at registration.
typedef void (*NotificationCallback)(Object* sender, void* userData);

class NotificationManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(NotificationManager, GlobalGameManager)

public:
    // Numbers the notification messages 0, 1, ... in name order and makes one observer table
    // for each.
    NotificationManager(BaseAllocator* allocator, ObjectCreationMode mode);

    // Registers the observer (identified by userData) for posts of `sender`, or for posts
    // without a sender when it is null. Registrations for one sender keep their order.
    void AddObserver(const MessageIdentifier& message, NotificationCallback callback, void* userData, Object* sender);
    // Calls every observer registered for the sender (by instance ID; 0 for null), earliest
    // registered first. Callbacks may add and remove registrations, their own included: one
    // removed before its turn is not called, one added during the post waits for the next.
    void PostNotification(const MessageIdentifier& message, Object* sender);
    // Erases every registration of userData for the message, whatever its sender; false when
    // there was none.
    bool RemoveObserver(const MessageIdentifier& message, void* userData);

protected:
    // Drops the registrations without calling anything.
    ~NotificationManager() override {}

private:
    struct Observer
    {
        void* m_UserData;
        NotificationCallback m_Callback;
        uint64_t m_Serial; // identifies the registration while a post walks a snapshot
    };
    typedef std::multimap<int, Observer> ObserverMap; // sender instance ID -> observer

    ObserverMap* GetObservers(const MessageIdentifier& message);

    std::vector<ObserverMap> m_Observers; // by notification message ID
    uint64_t m_NextSerial;
};

// The manager of slot 12; null while the slot is empty (before the global managers exist and
// late in shut-down).
NotificationManager* GetNotificationManager();
