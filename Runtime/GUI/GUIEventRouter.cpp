#include "Runtime/GUI/GUIEventRouter.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GUI/GUIState.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/ElapsedTime.h"
#include "Runtime/Utilities/MemoryPoolAllocator.h"

#include <algorithm>
#include <new>

namespace
{
const uint16_t kTabCharacter = 9;
const uint16_t kBackTabCharacter = 25;

// Entries are rebuilt for every event: fixed blocks of the shared 20-byte node pool, not the heap.
const size_t kEntryBlockSize = 20;
static_assert(sizeof(GUIBehaviourEntry) <= kEntryBlockSize, "entries must fit the shared pool's blocks");

MemoryPool& EntryPool()
{
    static MemoryPool* s_Pool = GetNodeMemoryPool(kEntryBlockSize, alignof(GUIBehaviourEntry));
    return *s_Pool;
}

float RealtimeSinceStartup()
{
    if (GetManagerFromContext(ManagerContext::kTimeManager))
        return static_cast<float>(GetTimeManager().GetRealtimeSinceStartup());
    return static_cast<float>(GetElapsedTimeInSeconds());
}
} // namespace

GUIEventRouter::GUIEventRouter()
{
    m_LastEvent.m_Type = 0; // all fields 0 until the first event
}

GUIEventRouter::~GUIEventRouter()
{
    ClearEntries();
    m_Behaviours.Clear();
}

void GUIEventRouter::ClearEntries()
{
    for (GUIBehaviourEntry* entry : m_Entries)
    {
        entry->~GUIBehaviourEntry();
        EntryPool().Deallocate(entry);
    }
    m_Entries.clear();
}

void GUIEventRouter::AddGUIBehaviour(GUIBehaviour& behaviour)
{
    m_Behaviours.PushBack(behaviour.GetGUINode());
}

void GUIEventRouter::RestartCursorFlash()
{
    m_CursorFlashTime = RealtimeSinceStartup();
}

void GUIEventRouter::SetMouseUsed(bool used)
{
    if (m_InRepaint)
        m_MouseUsed = used;
}

bool GUIEventRouter::CurrentScriptHasKeyboardFocus() const
{
    return m_CurrentInstanceID != 0 && m_CurrentInstanceID == m_KeyboardInstanceID;
}

void GUIEventRouter::ProcessInputEvent(const InputEvent& event)
{
    if (event.m_Type == InputEvent::kMouseMove)
    {
        // Only the newest position matters, for the next repaint.
        m_LastEvent = event;
        return;
    }
    if (event.m_Type == InputEvent::kIgnore)
        return;
    if (event.m_Type == InputEvent::kMouseDown || event.m_Type == InputEvent::kMouseUp ||
        event.m_Type == InputEvent::kKeyDown)
        RestartCursorFlash();
    m_LastEvent = event;
    m_Queue.push_back(event);
}

void GUIEventRouter::ProcessQueuedEvents()
{
    // Events queued while one runs are handled in this same step.
    while (!m_Queue.empty())
    {
        InputEvent event = m_Queue.front();
        m_Queue.pop_front();
        DoGUIEvent(event, true);
    }
}

void GUIEventRouter::Repaint()
{
    if (GetManagerFromContext(ManagerContext::kInputManager))
        GetInputManager().SetTextFieldInput(false); // a focused text field sets it again
    InputEvent event = m_LastEvent;
    event.m_Type = InputEvent::kRepaint;
    DoGUIEvent(event, false);
}

GUIBehaviour* GUIEventRouter::Resolve(int instanceID)
{
    if (m_Dispatcher)
        return m_Dispatcher->ResolveGUIBehaviour(instanceID);
    for (ListNode<GUIBehaviour>* node = m_Behaviours.GetFirst(); node; node = m_Behaviours.GetNextOf(*node))
        if (node->GetOwner()->GetGUIInstanceID() == instanceID)
            return node->GetOwner();
    return nullptr;
}

bool GUIEventRouter::BeginBehaviourGUI(const InputEvent& event)
{
    m_WindowsAteLastEvent = false;
    return m_Dispatcher ? m_Dispatcher->BeginWindowsGUI(event) : false;
}

bool GUIEventRouter::CallBehaviourGUI(GUIBehaviourEntry& entry, const InputEvent& event, bool windows)
{
    // Destroyed by an earlier call of this event: skipped, as if it had not used the event.
    GUIBehaviour* behaviour = Resolve(entry.instanceID);
    if (!behaviour)
        return false;
    m_CurrentInstanceID = entry.instanceID;
    return behaviour->CallGUIHandler(event, 1, windows);
}

void GUIEventRouter::DoGUIEvent(InputEvent& event, bool processEvent)
{
    if (m_Behaviours.IsEmpty())
    {
        m_MouseUsed = false;
        return;
    }
    const int type = event.m_Type;
    int direction = 0;
    if (type == InputEvent::kKeyDown &&
        (event.m_Character == kTabCharacter || event.m_Character == kBackTabCharacter))
    {
        direction = (event.m_Modifiers & 1) ? -1 : 1;
        if (m_Dispatcher)
            m_Dispatcher->BeginTabControlSearch();
    }

    // Behaviours added during the walk wait for the next event; removed ones simply disappear.
    std::vector<int> layoutIDs;
    {
        size_t count = 0;
        for (ListNode<GUIBehaviour>* node = m_Behaviours.GetFirst(); node; node = m_Behaviours.GetNextOf(*node))
            ++count;
        layoutIDs.reserve(count);
    }
    IntrusiveList<GUIBehaviour> pending;
    pending.AppendAll(m_Behaviours);
    while (ListNode<GUIBehaviour>* node = pending.GetFirst())
    {
        m_Behaviours.PushBack(*node);
        GUIBehaviour* behaviour = node->GetOwner();
        if (behaviour->GetUseGUILayout())
        {
            layoutIDs.push_back(behaviour->GetGUIInstanceID());
            continue;
        }
        m_KeyboardControl = false;
        m_Depth = 1;
        m_CurrentInstanceID = behaviour->GetGUIInstanceID();
        behaviour->CallGUIHandler(event, 0, false);
    }
    if (layoutIDs.empty())
        return;

    // Layout pass: each behaviour's depth is what it leaves in the GUI depth.
    event.m_Type = InputEvent::kLayout;
    BeginBehaviourGUI(event);
    ClearEntries();
    const size_t layoutCount = layoutIDs.size();
    size_t called = 0;
    for (int instanceID : layoutIDs)
    {
        GUIBehaviour* behaviour = Resolve(instanceID);
        if (!behaviour)
            continue; // destroyed by an earlier call of this event
        m_Depth = 1;
        m_KeyboardControl = false;
        ++called;
        m_CurrentInstanceID = instanceID;
        behaviour->CallGUIHandler(event, 1, called == layoutCount);
        // The behaviour may have destroyed itself in its own layout call: no entry then.
        if (!Resolve(instanceID))
            continue;
        void* block = EntryPool().Allocate();
        if (!block)
            continue;
        m_Entries.push_back(new (block) GUIBehaviourEntry{m_Depth, instanceID, m_KeyboardControl});
    }
    // A later layout call may have destroyed a behaviour listed before it.
    size_t kept = 0;
    for (GUIBehaviourEntry* entry : m_Entries)
    {
        if (Resolve(entry->instanceID))
            m_Entries[kept++] = entry;
        else
        {
            entry->~GUIBehaviourEntry();
            EntryPool().Deallocate(entry);
        }
    }
    m_Entries.resize(kept);
    std::stable_sort(m_Entries.begin(), m_Entries.end(),
                     [](const GUIBehaviourEntry* a, const GUIBehaviourEntry* b) { return a->depth < b->depth; });

    // Keyboard focus falls back to the frontmost behaviour when its holder is gone.
    const int holder = m_KeyboardInstanceID;
    const bool holderListed = Resolve(holder) && std::any_of(m_Entries.begin(), m_Entries.end(),
                                                             [holder](const GUIBehaviourEntry* e) { return e->instanceID == holder; });
    if (!holderListed)
        m_KeyboardInstanceID = m_Entries.empty() ? 0 : m_Entries.front()->instanceID;
    event.m_Type = type;

    bool used = false;
    const size_t n = m_Entries.size();
    // An OnGUI may destroy any behaviour, so each entry is resolved again at its turn and a dead one
    // is skipped; the end of the windows' pass it was to carry goes to the next live behaviour.
    if (processEvent)
    {
        bool windowsDone = false;
        bool windowsOwed = false;
        for (size_t k = 1; k <= n; ++k)
        {
            GUIBehaviourEntry& entry = *m_Entries[k - 1];
            if (!windowsDone && (k == n || entry.depth > 0))
            {
                windowsDone = true;
                windowsOwed = true;
                if (BeginBehaviourGUI(event))
                {
                    used = true;
                    break;
                }
            }
            if (!Resolve(entry.instanceID))
                continue;
            const bool windowsNow = windowsOwed;
            windowsOwed = false;
            if (CallBehaviourGUI(entry, event, windowsNow))
            {
                used = true;
                break;
            }
        }
        if (type == InputEvent::kMouseDown)
        {
            // A click that no control took removes keyboard focus.
            if (!used && m_Dispatcher)
                m_Dispatcher->SetKeyboardControl(0);
            m_MouseUsed = m_MouseUsed || used;
        }
        else if (type == InputEvent::kMouseUp)
            m_MouseUsed = m_MouseUsed || used;
    }
    else
    {
        m_InRepaint = true;
        m_MouseUsed = false;
        BeginBehaviourGUI(event);
        bool windowsGiven = false;
        bool windowsOwed = false;
        for (size_t k = 1; k <= n; ++k)
        {
            const size_t position = n - k; // back to front
            GUIBehaviourEntry& entry = *m_Entries[position];
            if (!windowsGiven && (k == n || m_Entries[position - 1]->depth <= 0))
            {
                windowsOwed = true;
                windowsGiven = true;
            }
            if (!Resolve(entry.instanceID))
                continue;
            const bool windows = windowsOwed;
            windowsOwed = false;
            CallBehaviourGUI(entry, event, windows);
        }
        m_InRepaint = false;
        used = false;
    }
    if (direction != 0 && !used && m_Dispatcher)
        m_Dispatcher->EndTabControlSearch(direction);
}

void InitGUIEventRouter()
{
    GUIState& state = GetGUIState();
    if (!state.router)
        state.router = new GUIEventRouter();
}

void CleanupGUIEventRouter()
{
    if (!IsGUIStateInitialized())
        return;
    GUIState& state = GetGUIState();
    delete state.router;
    state.router = nullptr;
}

GUIEventRouter* GetGUIEventRouter()
{
    return IsGUIStateInitialized() ? GetGUIState().router : nullptr;
}

void PostGUIInputEvent(const InputEvent& event)
{
    if (GUIEventRouter* router = GetGUIEventRouter())
        router->ProcessInputEvent(event);
}
