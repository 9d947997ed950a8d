/*
 * Drives the GUI event router with fake behaviours and a fake dispatcher that share one call log,
 * then compares the log with the expected order. The fixture posts an event, which runs the queue
 * at once, and repaints separately; the router calls back into the fakes, which append to the log
 * before anything else happens. Behaviours report their depth during the layout pass, so a test
 * sees the router sort entries registered in another order. Hooks on the behaviours destroy
 * objects or change router state in the middle of a pass. The router is the global one, so
 * behaviours must be gone before the GUI state is cleaned up.
 */
#include "Runtime/GUI/GUIEventRouter.h"
#include "Runtime/GUI/GUIState.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct Call
{
    std::string what; // a behaviour's instance ID, "W" (windows), "Begin", "End", "Focus"
    // Begin, End and Focus carry no event and store 0 here, so the type alone does not identify an
    // event call.
    int type;
    bool windows;
    // Meaning depends on the entry: the use-layout flag for a behaviour, the direction for End,
    // the control ID for Focus, otherwise 0.
    int argument;
};

class RecordingDispatcher : public GUIManagedDispatcher
{
public:
    GUIBehaviour* ResolveGUIBehaviour(int instanceID) override
    {
        // Destroyed behaviours erase themselves from the map, so a missing ID gives the null the
        // router takes as gone.
        auto it = live.find(instanceID);
        return it == live.end() ? nullptr : it->second;
    }
    bool BeginWindowsGUI(const InputEvent& event) override
    {
        calls.push_back(Call{"W", event.m_Type, false, 0});
        return windowsUse == event.m_Type;
    }
    void BeginTabControlSearch() override { calls.push_back(Call{"Begin", 0, false, 0}); }
    void EndTabControlSearch(int direction) override { calls.push_back(Call{"End", 0, false, direction}); }
    void SetKeyboardControl(int controlID) override { calls.push_back(Call{"Focus", 0, false, controlID}); }

    std::map<int, GUIBehaviour*> live;
    std::vector<Call> calls;
    int windowsUse = -1; // the event type the windows use
};

class RecordingBehaviour : public GUIBehaviour
{
public:
    RecordingBehaviour(RecordingDispatcher& dispatcher, int id, int depth, bool layout = true)
        : m_Dispatcher(dispatcher), m_ID(id), m_Depth(depth), m_Layout(layout)
    {
        // IDs must be unique among living behaviours: a second one with the same ID would replace
        // this entry, and the death of either would then erase it.
        dispatcher.live[id] = this;
    }
    ~RecordingBehaviour() override { m_Dispatcher.live.erase(m_ID); }

    int GetGUIInstanceID() const override { return m_ID; }
    bool GetUseGUILayout() const override { return m_Layout; }
    bool CallGUIHandler(const InputEvent& event, int useLayout, bool windows) override
    {
        m_Dispatcher.calls.push_back(Call{std::to_string(m_ID), event.m_Type, windows, useLayout});
        // Depth is reported only in the layout pass, so a behaviour without layout never passes
        // its depth on.
        if (event.m_Type == InputEvent::kLayout)
            GetGUIEventRouter()->SetDepth(m_Depth);
        // The call may destroy this behaviour: nothing of it is touched afterwards.
        const bool used = useOn == event.m_Type;
        // A copy, because the hook may destroy this behaviour and with it onCall; running the
        // member itself would destroy the function during its own call.
        const std::function<void(const InputEvent&)> call = onCall;
        if (call)
            call(event);
        return used;
    }

    // The event type this behaviour reports as used; -1 matches none of the types posted here.
    int useOn = -1;
    std::function<void(const InputEvent&)> onCall;

private:
    RecordingDispatcher& m_Dispatcher;
    int m_ID;
    int m_Depth;
    bool m_Layout;
};

class GUIEventRouterTest : public ::testing::Test
{
protected:
    // Starts from fresh state so focus, mouse and queue values do not leak between tests. The
    // router is fetched after the initialisation because the pointer belongs to that state.
    void SetUp() override
    {
        CleanupGUIState();
        InitGUIState();
        router = GetGUIEventRouter();
        router->SetDispatcher(&dispatcher);
    }
    void TearDown() override
    {
        // Destroying the behaviours unlinks their nodes, which must happen while the router's list
        // still exists.
        behaviours.clear();
        CleanupGUIState();
    }

    // The reference survives growth of the vector, since the behaviour lives on the heap, but
    // dangles once its slot is reset. A reset slot stays in place as null, so the indices of the
    // others hold.
    RecordingBehaviour& Add(int id, int depth, bool layout = true)
    {
        behaviours.emplace_back(new RecordingBehaviour(dispatcher, id, depth, layout));
        router->AddGUIBehaviour(*behaviours.back());
        return *behaviours.back();
    }
    static InputEvent Event(int type, uint16_t character = 0, int modifiers = 0)
    {
        InputEvent event;
        event.m_Type = type;
        event.m_Character = character;
        event.m_Modifiers = modifiers;
        return event;
    }
    void Post(const InputEvent& event)
    {
        router->ProcessInputEvent(event);
        router->ProcessQueuedEvents();
    }
    // The event pass of a type: behaviours in call order, "W" where the windows had the event.
    std::string EventOrder(int type) const
    {
        // Selecting by name as well as type keeps out Begin, End and Focus, whose stored type 0
        // could equal an event's. The minus sign admits negative IDs such as -1.
        std::string order;
        for (const Call& call : dispatcher.calls)
            if (call.type == type && (call.what == "W" || call.what[0] == '-' || isdigit(call.what[0])))
                order += (order.empty() ? "" : " ") + call.what;
        return order;
    }
    // The repaint pass: behaviours back to front, "W" after the one that draws the windows.
    std::string RepaintOrder() const
    {
        std::string order;
        for (const Call& call : dispatcher.calls)
            if (call.type == InputEvent::kRepaint && call.what != "W")
            {
                order += (order.empty() ? "" : " ") + call.what;
                // In a repaint the windows are located by the flag handed to a behaviour, not by a
                // dispatcher call.
                if (call.windows)
                    order += " W";
            }
        return order;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Call& call : dispatcher.calls)
            names.push_back(call.what);
        return names;
    }

    // Declared before the behaviours so that it is destroyed after them: their destructors write
    // to its map.
    RecordingDispatcher dispatcher;
    GUIEventRouter* router = nullptr;
    std::vector<std::unique_ptr<RecordingBehaviour>> behaviours;
};

// Layout runs in registration order with the windows first. The event then goes front to back, -1
// and 0 before the windows, 2 and 3 after. Repaint reverses this, and 2, the nearest depth above
// zero, carries the windows flag.
TEST_F(GUIEventRouterTest, WindowsSitBetweenDepthsAtOrBelowZeroAndAbove)
{
    // Registered out of depth order; the layout pass decides.
    Add(3, 3);
    Add(-1, -1);
    Add(2, 2);
    Add(0, 0);
    Post(Event(InputEvent::kMouseDown));
    EXPECT_EQ("-1 0 W 2 3", EventOrder(InputEvent::kMouseDown));
    EXPECT_EQ("W 3 -1 2 0", EventOrder(InputEvent::kLayout));
    router->Repaint();
    EXPECT_EQ("3 2 W 0 -1", RepaintOrder());
}

TEST_F(GUIEventRouterTest, SingleBehaviourAboveZeroGetsEventsAfterTheWindowsAndDrawsBeforeThem)
{
    Add(1, 1);
    Post(Event(InputEvent::kKeyDown, 'a'));
    EXPECT_EQ("W 1", EventOrder(InputEvent::kKeyDown));
    router->Repaint();
    EXPECT_EQ("1 W", RepaintOrder());
}

// With no depth above zero the windows still go before the backmost entry, 6. That entry is drawn
// first in the repaint and carries the windows flag, so the windows stay behind 4 and 5.
TEST_F(GUIEventRouterTest, EqualDepthsKeepRegistrationOrder)
{
    Add(5, 0);
    Add(4, 0);
    Add(6, 0);
    Post(Event(InputEvent::kKeyDown, 'x'));
    EXPECT_EQ("5 4 W 6", EventOrder(InputEvent::kKeyDown));
    router->Repaint();
    EXPECT_EQ("6 W 4 5", RepaintOrder());
}

TEST_F(GUIEventRouterTest, NoBehaviourEntersNothingAndClearsMouseUsed)
{
    Post(Event(InputEvent::kMouseDown));
    router->Repaint();
    EXPECT_TRUE(dispatcher.calls.empty());
    EXPECT_FALSE(router->GetMouseUsed());
}

// Without a layout user there is no layout pass and no windows call. The log holds the search
// start, one key call per behaviour and one repaint call per behaviour, which is why index 1 is a
// key event and index 3 a repaint.
TEST_F(GUIEventRouterTest, LayoutlessBehavioursSeeEachEventOnceAndNeverEndATabSearch)
{
    Add(1, 5, false);
    Add(2, 5, false);
    Post(Event(InputEvent::kKeyDown, 9));
    router->Repaint();
    const std::vector<std::string> expected = {"Begin", "1", "2", "1", "2"};
    EXPECT_EQ(expected, Names());
    EXPECT_EQ(InputEvent::kKeyDown, dispatcher.calls[1].type);
    EXPECT_EQ(0, dispatcher.calls[1].argument) << "use-layout flag";
    EXPECT_EQ(InputEvent::kRepaint, dispatcher.calls[3].type);
}

TEST_F(GUIEventRouterTest, TabSearchDirectionAndEnd)
{
    struct Case
    {
        uint16_t character;
        int modifiers;
        bool used;
        int direction; // 0: not ended
    };
    // The direction follows the modifier, not the character: 9 with modifier 1 gives -1, while 9
    // and 25 without it both give 1. A used event starts the search but does not end it, and 'a'
    // does not start one.
    const Case cases[] = {{9, 1, false, -1}, {9, 0, false, 1}, {25, 0, false, 1}, {25, 1, true, 0}, {'a', 0, false, 0}};
    RecordingBehaviour& behaviour = Add(1, 0);
    for (const Case& c : cases)
    {
        dispatcher.calls.clear();
        behaviour.useOn = c.used ? InputEvent::kKeyDown : -1;
        Post(Event(InputEvent::kKeyDown, c.character, c.modifiers));
        const std::vector<std::string> names = Names();
        const bool began = !names.empty() && names.front() == "Begin";
        EXPECT_EQ(c.character == 9 || c.character == 25, began) << c.character;
        const bool ended = !names.empty() && names.back() == "End";
        EXPECT_EQ(c.direction != 0, ended) << c.character << " " << c.modifiers;
        if (ended)
        {
            EXPECT_EQ(c.direction, dispatcher.calls.back().argument);
        }
    }
}

TEST_F(GUIEventRouterTest, MouseUsedAndKeyboardFocusOnPresses)
{
    RecordingBehaviour& behaviour = Add(1, 0);
    Post(Event(InputEvent::kMouseDown));
    EXPECT_EQ("Focus", Names().back()) << "an unused press removes keyboard focus";
    EXPECT_EQ(0, dispatcher.calls.back().argument);
    EXPECT_FALSE(router->GetMouseUsed());

    dispatcher.calls.clear();
    behaviour.useOn = InputEvent::kMouseDown;
    Post(Event(InputEvent::kMouseDown));
    EXPECT_NE("Focus", Names().back());
    EXPECT_TRUE(router->GetMouseUsed());
    Post(Event(InputEvent::kKeyDown, 'a'));
    EXPECT_TRUE(router->GetMouseUsed()) << "until the next repaint";
    router->SetMouseUsed(false);
    EXPECT_TRUE(router->GetMouseUsed()) << "SetMouseUsed acts only during repaint";
    router->Repaint();
    EXPECT_FALSE(router->GetMouseUsed());

    // A value set by a handler survives the repaint, so the router must clear the flag before it
    // calls the behaviours, not after.
    behaviour.onCall = [this](const InputEvent& event)
    {
        if (event.m_Type == InputEvent::kRepaint)
            router->SetMouseUsed(true);
    };
    router->Repaint();
    EXPECT_TRUE(router->GetMouseUsed());
}

// Behaviour 2 at depth 3 lies behind the windows and is not reached. Use by the windows counts for
// the mouse flag just as use by a behaviour does.
TEST_F(GUIEventRouterTest, WindowsUsingTheEventStopTheWalk)
{
    Add(1, 0);
    Add(2, 3);
    dispatcher.windowsUse = InputEvent::kMouseUp;
    Post(Event(InputEvent::kMouseUp));
    EXPECT_EQ("1 W", EventOrder(InputEvent::kMouseUp));
    EXPECT_TRUE(router->GetMouseUsed());
}

// Holder 7 at depth 2 is behind 8 at depth -4, so the first check shows that being in front does
// not take focus from a listed holder.
TEST_F(GUIEventRouterTest, LostFocusHolderPassesToTheFrontmost)
{
    Add(7, 2);
    Add(8, -4);
    router->SetKeyboardInstanceID(7);
    Post(Event(InputEvent::kKeyDown, 'a'));
    EXPECT_EQ(7, router->GetKeyboardInstanceID()) << "a listed holder keeps focus";
    behaviours[0].reset(); // destroyed: its node unlinks
    Post(Event(InputEvent::kKeyDown, 'a'));
    EXPECT_EQ(8, router->GetKeyboardInstanceID());
}

// Behaviour 2 dies before its own layout turn, so it appears in neither pass while 3 is still
// reached in both.
TEST_F(GUIEventRouterTest, BehaviourDestroyedByAnEarlierLayoutCallIsSkipped)
{
    RecordingBehaviour& first = Add(1, 0);
    Add(2, 0);
    Add(3, 0);
    first.onCall = [this](const InputEvent& event)
    {
        if (event.m_Type == InputEvent::kLayout)
            behaviours[1].reset();
    };
    Post(Event(InputEvent::kKeyDown, 'a'));
    EXPECT_EQ("W 1 3", EventOrder(InputEvent::kLayout));
    EXPECT_EQ("1 W 3", EventOrder(InputEvent::kKeyDown));
    // The last one called in the layout pass gets the windows flag even though one was skipped.
    for (const Call& call : dispatcher.calls)
    {
        if (call.type == InputEvent::kLayout && call.what == "3")
        {
            EXPECT_FALSE(call.windows) << "two of three called: the count never reaches the list's length";
        }
    }
}

TEST_F(GUIEventRouterTest, QueueingRules)
{
    Add(1, 0);
    InputEvent move = Event(InputEvent::kMouseMove);
    move.m_MousePosition = Vector2f(12.0f, 34.0f);
    // Events go in directly rather than through Post, which would empty the queue before its
    // length could be checked.
    router->ProcessInputEvent(move);
    EXPECT_EQ(0u, router->GetQueuedEventCount()) << "moves only replace the last event";
    EXPECT_FLOAT_EQ(12.0f, router->GetLastEvent().m_MousePosition.x);
    InputEvent ignore = Event(InputEvent::kIgnore);
    ignore.m_MousePosition = Vector2f(99.0f, 99.0f);
    router->ProcessInputEvent(ignore);
    EXPECT_EQ(0u, router->GetQueuedEventCount());
    EXPECT_FLOAT_EQ(12.0f, router->GetLastEvent().m_MousePosition.x) << "type 11 is dropped untouched";
    router->ProcessInputEvent(Event(InputEvent::kKeyDown, 'a'));
    router->ProcessInputEvent(Event(InputEvent::kKeyDown, 'b'));
    EXPECT_EQ(2u, router->GetQueuedEventCount());
    router->ProcessQueuedEvents();
    EXPECT_EQ(0u, router->GetQueuedEventCount());
    router->Repaint();
    bool repainted = false;
    for (const Call& call : dispatcher.calls)
        repainted = repainted || (call.what == "1" && call.type == InputEvent::kRepaint);
    EXPECT_TRUE(repainted);
}

// A behaviour destroyed by any OnGUI of an event (its own included) is never called again: the
// later passes of that event skip it and the others go on; the windows still end in the repaint.
TEST_F(GUIEventRouterTest, BehaviourDestroyedDuringAnyPassIsNotCalledAgain)
{
    struct Case
    {
        int destroyer;
        int victim;
        int type;            // the pass in which it happens
        const char* repaint; // the repaint order afterwards (same frame)
    };
    // Depths 0, 1, 2: events reach 1 W 2 3, repaints draw 3 2 W 1.
    const Case cases[] = {
        {1, 1, InputEvent::kLayout, "3 2 W"},    {1, 3, InputEvent::kLayout, "2 W 1"},
        {3, 1, InputEvent::kLayout, "3 2 W"},    {2, 2, InputEvent::kKeyDown, "3 W 1"},
        {3, 1, InputEvent::kKeyDown, "3 2 W"},   {1, 3, InputEvent::kKeyDown, "2 W 1"},
        {3, 3, InputEvent::kRepaint, "3 2 W 1"}, {3, 2, InputEvent::kRepaint, "3 1 W"},
        {2, 1, InputEvent::kRepaint, "3 2 W"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.destroyer << " destroys " << c.victim << " in type " << c.type);
        // Must precede the new behaviours, which reuse IDs 1 to 3: an old destructor running later
        // would erase the new entry from the map.
        behaviours.clear();
        dispatcher.calls.clear();
        for (int id = 1; id <= 3; ++id)
            Add(id, id - 1);
        RecordingBehaviour& destroyer = *behaviours[c.destroyer - 1];
        size_t destroyedAt = SIZE_MAX;
        // Holds a reference to a local of this loop round, so no event may reach the hook after
        // the round ends; the clear at the top of the next round removes it.
        destroyer.onCall = [this, c, &destroyedAt](const InputEvent& event)
        {
            if (event.m_Type != c.type || destroyedAt != SIZE_MAX)
                return;
            // The destroyer's current call is already logged, so a behaviour that destroys itself
            // is checked only from the following call onwards.
            destroyedAt = dispatcher.calls.size();
            behaviours[c.victim - 1].reset();
        };
        Post(Event(InputEvent::kKeyDown, 'a'));
        router->Repaint();
        EXPECT_EQ(c.repaint, RepaintOrder());
        Post(Event(InputEvent::kKeyDown, 'b'));
        router->Repaint();
        // If the hook had not fired, the loop below would start at SIZE_MAX and pass without
        // checking anything.
        ASSERT_NE(SIZE_MAX, destroyedAt);
        for (size_t i = destroyedAt; i < dispatcher.calls.size(); ++i)
            EXPECT_NE(std::to_string(c.victim), dispatcher.calls[i].what) << "call " << i;
        EXPECT_NE(c.victim, router->GetKeyboardInstanceID());
    }
}

// With four-byte ints, two of them, a bool and padding make 12 bytes. An eight-byte pointer in
// place of the ID would give 24 through alignment and no longer fit.
TEST(GUIBehaviourEntryTest, EntriesFitTheSharedTwentyByteBlocks)
{
    EXPECT_LE(sizeof(GUIBehaviourEntry), 20u) << "they hold the behaviour's instance ID, not a pointer";
}
} // namespace
