// Tree: a marker component on a game object drawn by a MeshRenderer. Each time the renderer is
// about to be drawn by a camera, the tree sums the wind of the active zones at the renderer's
// bounds and puts it in the renderer's property block as the vector "_Wind".
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/Component.h"

class Tree : public Component
{
    ORVIK_DECLARE_OBJECT(Tree, Component)
    ORVIK_DECLARE_TRANSFER(Tree)

public:
    Tree(BaseAllocator* allocator, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass() {}

    int GetSupportedMessagesMask() const override { return kWantsWillRenderObject; }
    void OnWillRenderObject();

protected:
    ~Tree() override {}
};
