// GUIElement: the shared registry of enabled elements and its queued changes.
#include "Runtime/Camera/RenderLayers/GUIElement.h"

#include <algorithm>
#include <utility>

namespace
{
// Holds the instance IDs of enabled elements. Enabling and disabling only queue a change; the
// sorted list moves when ApplyPendingChanges replays the queue, so a caller walking
// GetRegisteredIDs is not disturbed by elements toggled meanwhile.
struct GUIElementRegistry
{
    std::vector<int> m_Registered;               // instance IDs, ascending
    std::vector<std::pair<bool, int>> m_Pending; // (add, instance ID), in the order made
};

// Created on first use and never deleted, so it outlives static destruction at exit.
GUIElementRegistry& Registry()
{
    static GUIElementRegistry* s_Registry = new GUIElementRegistry();
    return *s_Registry;
}
} // namespace

GUIElement::GUIElement(BaseAllocator* allocator, ObjectCreationMode mode) : Behaviour(allocator, mode) {}

void GUIElement::AddToManager()
{
    Registry().m_Pending.push_back(std::make_pair(true, GetInstanceID()));
}

void GUIElement::RemoveFromManager()
{
    Registry().m_Pending.push_back(std::make_pair(false, GetInstanceID()));
}

// Replays changes in the order made, so the last one for an ID wins: add 7, remove 7, add 7 leaves
// one 7. Repeated adds and removals of absent IDs do nothing.
void GUIElement::ApplyPendingChanges()
{
    GUIElementRegistry& registry = Registry();
    for (const std::pair<bool, int>& change : registry.m_Pending)
    {
        std::vector<int>::iterator at =
            std::lower_bound(registry.m_Registered.begin(), registry.m_Registered.end(), change.second);
        const bool present = at != registry.m_Registered.end() && *at == change.second;
        if (change.first && !present)
            registry.m_Registered.insert(at, change.second);
        else if (!change.first && present)
            registry.m_Registered.erase(at);
    }
    registry.m_Pending.clear();
}

const std::vector<int>& GUIElement::GetRegisteredIDs()
{
    return Registry().m_Registered;
}

bool GUIElement::HitTest(const Vector2f& position, const Camera* camera)
{
    return GUIRectContains(GetScreenRect(camera), position);
}
