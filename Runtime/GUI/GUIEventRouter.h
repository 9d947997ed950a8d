// GUIEventRouter: turns input events into immediate-mode GUI passes of script behaviours. For
// every event it decides which behaviours see it and in which order (a layout pass first, then by
// GUI depth), where the in-game windows take their turn, whether the event was used, who keeps
// keyboard focus and whether the mouse is over the GUI. It never draws and never interprets an
// event: behaviours are reached through GUIBehaviour, managed code through one dispatcher.
// Main thread only.
#pragma once

#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Input/InputEvent.h"

#include <deque>
#include <vector>

// What the router needs of a script behaviour with an OnGUI. The behaviour unlinks its node itself
// when it leaves the managers or dies (destroying the node unlinks it).
class GUIBehaviour
{
public:
    GUIBehaviour() : m_GUINode(this) {}
    GUIBehaviour(const GUIBehaviour&) = delete;
    GUIBehaviour& operator=(const GUIBehaviour&) = delete;

    virtual int GetGUIInstanceID() const = 0;
    virtual bool GetUseGUILayout() const = 0;
    // Runs OnGUI between the managed BeginGUI and EndGUI with a managed copy of event; true when
    // the managed event came back used.
    virtual bool CallGUIHandler(const InputEvent& event, int useLayout, bool windows) = 0;

    ListNode<GUIBehaviour>& GetGUINode() { return m_GUINode; }

protected:
    virtual ~GUIBehaviour() {}

private:
    ListNode<GUIBehaviour> m_GUINode;
};

// The managed entry points the router enters, in one place so tests can record them.
class GUIManagedDispatcher
{
public:
    virtual ~GUIManagedDispatcher() {}
    // The live behaviour of that instance ID, or null when it was destroyed.
    virtual GUIBehaviour* ResolveGUIBehaviour(int instanceID) = 0;
    // GUIUtility.BeginGUI(event, 0, 0, 1, windows' list) then GUI.BeginWindows(event, 0, list, 0);
    // true when the managed event came back used.
    virtual bool BeginWindowsGUI(const InputEvent& event) = 0;
    // Optional managed methods: each does nothing when the scripting host did not resolve it.
    virtual void BeginTabControlSearch() = 0;
    virtual void EndTabControlSearch(int direction) = 0;
    virtual void SetKeyboardControl(int controlID) = 0; // GUIUtility.Internal_SetKeyboardControl
};

// A behaviour is held by instance ID between the passes of one event: any OnGUI may destroy it
// (or another one), so each pass resolves it again and skips it once it is gone.
struct GUIBehaviourEntry
{
    int depth;
    int instanceID;
    bool keyboardControl;
};

class GUIEventRouter
{
public:
    GUIEventRouter();
    ~GUIEventRouter();
    GUIEventRouter(const GUIEventRouter&) = delete;
    GUIEventRouter& operator=(const GUIEventRouter&) = delete;

    // Null: no managed side; behaviours resolve through the registered list.
    void SetDispatcher(GUIManagedDispatcher* dispatcher) { m_Dispatcher = dispatcher; }
    GUIManagedDispatcher* GetDispatcher() const { return m_Dispatcher; }

    void AddGUIBehaviour(GUIBehaviour& behaviour);
    void ProcessInputEvent(const InputEvent& event);
    void ProcessQueuedEvents(); // the player loop's GUI events step
    void Repaint();             // the player loop's GUI repaint step
    void DoGUIEvent(InputEvent& event, bool processEvent);
    bool BeginBehaviourGUI(const InputEvent& event);
    bool CallBehaviourGUI(GUIBehaviourEntry& entry, const InputEvent& event, bool windows);
    void RestartCursorFlash();

    // The fields the managed GUI reads and writes through internal calls.
    int GetDepth() const { return m_Depth; }
    void SetDepth(int depth) { m_Depth = depth; }
    bool GetMouseUsed() const { return m_MouseUsed; }
    void SetMouseUsed(bool used); // only while the repaint pass runs
    void SetHasKeyboardControl() { m_KeyboardControl = true; }
    int GetKeyboardInstanceID() const { return m_KeyboardInstanceID; }
    void SetKeyboardInstanceID(int instanceID) { m_KeyboardInstanceID = instanceID; }
    bool CurrentScriptHasKeyboardFocus() const;
    int GetKeyboardDirection() const { return m_KeyboardDirection; }
    void SetKeyboardDirection(int direction) { m_KeyboardDirection = direction; }
    bool GetDidWindowsEatLastEvent() const { return m_WindowsAteLastEvent; }
    void SetDidWindowsEatLastEvent(bool ate) { m_WindowsAteLastEvent = ate; }
    float GetCursorFlashTime() const { return m_CursorFlashTime; }
    bool IsInRepaint() const { return m_InRepaint; }

    const InputEvent& GetLastEvent() const { return m_LastEvent; }
    size_t GetQueuedEventCount() const { return m_Queue.size(); }
    // The depth-ordered entries of the last event with a layout pass, front first.
    const std::vector<GUIBehaviourEntry*>& GetOrderedEntries() const { return m_Entries; }

private:
    GUIBehaviour* Resolve(int instanceID);
    void ClearEntries();

    IntrusiveList<GUIBehaviour> m_Behaviours;
    std::deque<InputEvent> m_Queue;
    int m_Depth = 1;
    bool m_MouseUsed = false;
    bool m_WindowsAteLastEvent = false;
    bool m_InRepaint = false;
    std::vector<GUIBehaviourEntry*> m_Entries; // blocks of the shared node pool
    bool m_KeyboardControl = false;
    int m_KeyboardDirection = 0;
    float m_CursorFlashTime = 0.0f;
    InputEvent m_LastEvent;
    int m_KeyboardInstanceID = 0;
    int m_CurrentInstanceID = 0; // the behaviour whose handler runs now or ran last; 0: none
    GUIManagedDispatcher* m_Dispatcher = nullptr;
};

void InitGUIEventRouter();
void CleanupGUIEventRouter();
GUIEventRouter* GetGUIEventRouter(); // null before engine start and after quit
// Hands one event to the router when there is one: the touch-as-mouse emulation's sink.
void PostGUIInputEvent(const InputEvent& event);
