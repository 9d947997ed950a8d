/*
 * Creates, hands out and destroys the single GUI state record, together with the event router it
 * holds by raw pointer.
 */
#include "Runtime/GUI/GUIState.h"
#include "Runtime/GUI/GUIEventRouter.h"
#include "Runtime/GUI/GUIQuadBatch.h"
#include "Runtime/GUI/TextMeshGenerator2.h"

namespace
{
GUIState* s_State = nullptr;
}

void InitGUIState()
{
    if (!s_State)
        s_State = new GUIState();
    if (!s_State->router)
        s_State->router = new GUIEventRouter();
}

void CleanupGUIState()
{
    GUIQuadBatch::Flush();
    if (!s_State)
        return;
    delete s_State->router;
    // These run while s_State still stands, since a GetGUIState call after it is cleared would
    // build a new record.
    TextMeshGenerator2::ClearCache();
    GUI::CleanupGUIClipTexture();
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
