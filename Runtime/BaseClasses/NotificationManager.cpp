// NotificationManager. Main thread.
#include "Runtime/BaseClasses/NotificationManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Utilities/LogAssert.h"

ORVIK_IMPLEMENT_CLASS(NotificationManager);

// Builds the name map of the notifications, makes one observer table per distinct name, then
// writes each name's position back as its message ID.
NotificationManager::NotificationManager(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_NextSerial(0)
{
    MessageIdentifierMap notifications;
    BuildMessageIdentifierMap(notifications, true);
    m_Observers.resize(notifications.size());

    int messageID = 0;
    for (MessageIdentifierMap::value_type& entry : notifications)
    {
        // The map holds copies, so the number has to go to the listed originals. Every definition
        // that shares the name receives the same number.
        for (MessageIdentifier* identifier : GetMessageIdentifierList())
        {
            if (identifier->HasOption(MessageIdentifier::kNotification) && entry.first == identifier->m_Name)
                identifier->m_MessageID = messageID;
        }
        ++messageID;
    }
}

// Gives the message's table, or logs and returns null for a component message, an unnumbered one
// (ID -1) or an ID past the last table. The option is checked because component messages count
// apart: a component message with ID 0 would otherwise reach the table of notification 0.
NotificationManager::ObserverMap* NotificationManager::GetObservers(const MessageIdentifier& message)
{
    if (!message.HasOption(MessageIdentifier::kNotification) || message.m_MessageID < 0 ||
        static_cast<size_t>(message.m_MessageID) >= m_Observers.size())
    {
        AssertString(std::string("\"") + message.m_Name + "\" is not a numbered notification message");
        return nullptr;
    }
    return &m_Observers[message.m_MessageID];
}

void NotificationManager::AddObserver(const MessageIdentifier& message, NotificationCallback callback, void* userData,
                                      Object* sender)
{
    ObserverMap* observers = GetObservers(message);
    if (!observers)
        return;
    const int senderID = sender ? sender->GetInstanceID() : 0;
    // A multimap inserts after the entries with an equal key, which keeps registration order.
    observers->insert(std::make_pair(senderID, Observer{userData, callback, m_NextSerial++}));
}

void NotificationManager::PostNotification(const MessageIdentifier& message, Object* sender)
{
    ObserverMap* observers = GetObservers(message);
    if (!observers)
        return;
    const int senderID = sender ? sender->GetInstanceID() : 0;
    std::pair<ObserverMap::iterator, ObserverMap::iterator> range = observers->equal_range(senderID);
    if (range.first == range.second)
        return;

    // Callbacks may change the registrations (an animation removes all of its own), so walk a
    // snapshot and call only registrations that still exist at their turn.
    std::vector<uint64_t> serials;
    // Serials are stored rather than iterators, since an erased entry invalidates its iterator
    // while its serial simply finds no match. With serials 0, 1, 2, if the first callback removes
    // 1, the search for 1 finds nothing and 2 is called next.
    for (ObserverMap::iterator it = range.first; it != range.second; ++it)
        serials.push_back(it->second.m_Serial);
    for (uint64_t serial : serials)
    {
        // Looked up afresh for each serial, because the previous callback may have erased the
        // entries that bounded the old range.
        range = observers->equal_range(senderID);
        for (ObserverMap::iterator it = range.first; it != range.second; ++it)
        {
            if (it->second.m_Serial != serial)
                continue;
            const Observer observer = it->second; // the callback may erase the entry
            observer.m_Callback(sender, observer.m_UserData);
            // Leaving the loop is required: the callback may have erased the entry, and then `it`
            // cannot be advanced.
            break;
        }
    }
}

bool NotificationManager::RemoveObserver(const MessageIdentifier& message, void* userData)
{
    ObserverMap* observers = GetObservers(message);
    if (!observers)
        return false;
    bool removed = false;
    // The table is keyed by sender, not by user data, so the whole of it is searched.
    for (ObserverMap::iterator it = observers->begin(); it != observers->end();)
    {
        if (it->second.m_UserData == userData)
        {
            // erase returns the following entry, so only the other branch advances.
            it = observers->erase(it);
            removed = true;
        }
        else
            ++it;
    }
    return removed;
}

NotificationManager* GetNotificationManager()
{
    return ObjectDynamicCast<NotificationManager>(GetManagerPtrFromContext(ManagerContext::kNotificationManager));
}
