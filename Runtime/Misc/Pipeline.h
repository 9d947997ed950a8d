// Pipeline: a registered component with no fields or behaviour of its own; data may still hold
// it, so it loads and saves as a plain component. Main thread.
#pragma once

#include "Runtime/BaseClasses/Component.h"

class Pipeline : public Component
{
    ORVIK_DECLARE_OBJECT(Pipeline, Component)

public:
    Pipeline(BaseAllocator* allocator, ObjectCreationMode mode);

protected:
    ~Pipeline() override {}
};
