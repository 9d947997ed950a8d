// The internal calls of OrvikEngine.AsyncOperation, and the making of its managed handles.
// Registered at runtime start-up through the list in Runtime/Export/BindingTables.cpp.
// Main thread, except InternalDestroy (finalizer thread).
#pragma once

#include "Runtime/Mono/InternalCallRegistry.h"

class AsyncOperation;
struct ScriptingObject;

extern const InternalCallTable kAsyncOperationBindings;

// A new managed AsyncOperation holding the operation; it takes over the caller's reference
// (released when it fails: null).
ScriptingObject* NewScriptingAsyncOperation(AsyncOperation* operation);
// The operation a managed AsyncOperation (or derived) holds; null for none.
AsyncOperation* GetAsyncOperationOf(ScriptingObject* handle);
