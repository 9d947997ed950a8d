// GUIState: all native state of the immediate-mode GUI in one record, made at engine start and
// freed at quit, so nothing of it lives in static constructors or outlives the engine.
// Main thread only.
#pragma once

#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIControlIdList.h"
#include "Runtime/GUI/GUIStyle.h"

#include <string>
#include <vector>

class GUIEventRouter;
class TextMeshGenerator2;

struct GUIState
{
    GUIClipState clip;
    GUIControlState controls;
    GUIEventRouter* router = nullptr;
    std::vector<TextMeshGenerator2*> textLayouts; // owned, in creation order
    GUIDrawState draw;
    std::string copyBuffer; // the engine-wide text of copy and paste
};

// Idempotent; Cleanup forgets everything (a later Init starts fresh, the ID counter from 1).
void InitGUIState();
void CleanupGUIState();
bool IsGUIStateInitialized();
// Makes the state on first use when engine start has not (tools and tests without an engine).
GUIState& GetGUIState();
