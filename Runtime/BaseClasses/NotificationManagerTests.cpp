// Notification manager: per-sender observers, posting and removal while posting.
#include "Runtime/BaseClasses/NotificationManager.h"

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One recorded callback: who was called and with which sender.
struct Observed
{
    std::string m_Observer;
    Object* m_Sender;
};

// Fixture with a manager in its slot and three plain objects as senders. Watch registers Record
// with the observer's address as user data; Post clears m_Calls, posts, and turns what Record
// stored into a list of names in call order.
class NotificationManagerTest : public testing::Test
{
public:
    // An observer: its address is the user data; its callback records the call and then runs
    // whatever the test asks of it.
    struct TestObserver
    {
        NotificationManagerTest* m_Test;
        std::string m_Name;
        // Optional step run after the call is recorded. It is a plain function pointer, so a
        // lambda used here cannot capture and takes its state from `self`.
        void (*m_Then)(TestObserver& self) = nullptr;
        // The user data that m_Then works on: an observer to remove in one case, one to add in
        // another.
        void* m_RemoveTarget = nullptr;
    };

    void SetUp() override
    {
        RegisterEngineClassesForTests();
        m_Manager = static_cast<NotificationManager*>(
            CreateObjectFromClassId(kClassIDNotificationManager, 0, nullptr, kCreateObjectDefault));
        // Callbacks that change registrations reach the manager through GetNotificationManager, so
        // it has to sit in the slot and not only in m_Manager.
        GetManagerContext().SetManager(ManagerContext::kNotificationManager, m_Manager);
        for (Object*& sender : m_Senders)
            sender = CreateObjectFromClassId(kClassIDEditorExtension, 0, nullptr, kCreateObjectDefault);
    }
    void TearDown() override
    {
        for (Object* sender : m_Senders)
            DestroyEngineObject(sender);
        DestroyEngineObject(m_Manager);
    }

    static void Record(Object* sender, void* userData)
    {
        TestObserver& observer = *static_cast<TestObserver*>(userData);
        // Recorded before m_Then runs, so an observer that removes itself still appears in the
        // result of that post.
        observer.m_Test->m_Calls.push_back(Observed{observer.m_Name, sender});
        if (observer.m_Then)
            observer.m_Then(observer);
    }
    void Watch(TestObserver& observer, Object* sender)
    {
        m_Manager->AddObserver(kOnDestroyedComponent, &Record, &observer, sender);
    }
    std::vector<std::string> Post(Object* sender)
    {
        m_Calls.clear();
        m_Manager->PostNotification(kOnDestroyedComponent, sender);
        std::vector<std::string> names;
        for (const Observed& call : m_Calls)
        {
            // Checks on each post that the callback received the posted sender, null included.
            EXPECT_EQ(sender, call.m_Sender);
            names.push_back(call.m_Observer);
        }
        return names;
    }

    NotificationManager* m_Manager = nullptr;
    Object* m_Senders[3] = {};
    std::vector<Observed> m_Calls;
};

typedef std::vector<std::string> NotificationNames;
} // namespace

TEST_F(NotificationManagerTest, ManagerNumbersTheNotificationAndSitsInItsSlot)
{
    EXPECT_EQ(0, kOnDestroyedComponent.m_MessageID);
    EXPECT_EQ(m_Manager, GetNotificationManager());
}

// "other" is registered between "first" and "second" but for another sender, so it does not come
// between them in the result. The third sender has no observers, and the null post reaches only
// the observer registered with null.
TEST_F(NotificationManagerTest, PostReachesOnlyTheObserversOfThatSenderInRegistrationOrder)
{
    TestObserver first{this, "first"}, second{this, "second"}, other{this, "other"}, anyone{this, "no sender"};
    Watch(first, m_Senders[0]);
    Watch(other, m_Senders[1]);
    Watch(second, m_Senders[0]);
    Watch(anyone, nullptr);

    EXPECT_EQ((NotificationNames{"first", "second"}), Post(m_Senders[0]));
    EXPECT_EQ((NotificationNames{"other"}), Post(m_Senders[1]));
    EXPECT_EQ((NotificationNames{}), Post(m_Senders[2]));
    EXPECT_EQ((NotificationNames{"no sender"}), Post(nullptr));
}

TEST_F(NotificationManagerTest, RemoveObserverDropsEveryRegistrationOfThatObserver)
{
    TestObserver animation{this, "animation"}, other{this, "other"};
    // One registration per sender, three in all; a single RemoveObserver call has to clear them
    // together, which is why the second call returns false.
    for (Object* sender : m_Senders)
        Watch(animation, sender);
    Watch(other, m_Senders[2]);

    EXPECT_TRUE(m_Manager->RemoveObserver(kOnDestroyedComponent, &animation));
    EXPECT_FALSE(m_Manager->RemoveObserver(kOnDestroyedComponent, &animation));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ((NotificationNames{}), Post(m_Senders[i]));
    // Removal goes by user data, so the other observer of this sender is still called.
    EXPECT_EQ((NotificationNames{"other"}), Post(m_Senders[2]));
}

// The registrations get serials 0, 1 and 2, and the first post takes that snapshot. "first" erases
// 0 and 1, so 1 is skipped; "third" then adds "late" as serial 3, which is not in the snapshot.
// The second post walks 2 and 3.
TEST_F(NotificationManagerTest, RegistrationsChangedDuringAPostAreHonouredAtTheirTurn)
{
    // The first removes itself and the second; the third was registered for the same sender.
    TestObserver first{this, "first"}, second{this, "second"}, third{this, "third"}, late{this, "late"};
    first.m_RemoveTarget = &second;
    first.m_Then = [](TestObserver& self)
    {
        NotificationManager& manager = *GetNotificationManager();
        manager.RemoveObserver(kOnDestroyedComponent, &self);
        manager.RemoveObserver(kOnDestroyedComponent, self.m_RemoveTarget);
    };
    // The third registers a newcomer for the same sender: it waits for the next post.
    third.m_RemoveTarget = &late;
    third.m_Then = [](TestObserver& self)
    {
        GetNotificationManager()->AddObserver(kOnDestroyedComponent, &Record, self.m_RemoveTarget,
                                              self.m_Test->m_Senders[0]);
        // Cleared so that the second post does not register "late" again.
        self.m_Then = nullptr;
    };
    Watch(first, m_Senders[0]);
    Watch(second, m_Senders[0]);
    Watch(third, m_Senders[0]);

    EXPECT_EQ((NotificationNames{"first", "third"}), Post(m_Senders[0]));
    EXPECT_EQ((NotificationNames{"third", "late"}), Post(m_Senders[0]));
}

// OnLayersChanged lacks the notification option, so each of the three calls is turned away in
// GetObservers before any table is touched, and each logs the same line once.
TEST_F(NotificationManagerTest, ComponentMessagesAreRefused)
{
    TestObserver observer{this, "observer"};
    LogCapture capture;
    m_Manager->AddObserver(kOnLayersChanged, &Record, &observer, m_Senders[0]);
    m_Manager->PostNotification(kOnLayersChanged, m_Senders[0]);
    EXPECT_FALSE(m_Manager->RemoveObserver(kOnLayersChanged, &observer));
    const std::string refused = "\"OnLayersChanged\" is not a numbered notification message";
    EXPECT_EQ((NotificationNames{refused, refused, refused}), capture.Take());
    EXPECT_TRUE(m_Calls.empty());
}
