#include "Runtime/GUI/GUIState.h"

namespace
{
GUIState* s_State = nullptr;
}

void InitGUIState()
{
    if (!s_State)
        s_State = new GUIState();
}

void CleanupGUIState()
{
    if (!s_State)
        return;
    delete s_State;
    s_State = nullptr;
}

bool IsGUIStateInitialized()
{
    return s_State != nullptr;
}

GUIState& GetGUIState()
{
    if (!s_State)
        InitGUIState();
    return *s_State;
}
