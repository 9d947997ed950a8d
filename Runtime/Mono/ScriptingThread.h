// ScriptingThread: lets an engine thread run managed code by attaching it to the managed
// runtime's domain. Every call is a no-op answering null while the runtime is not running, so
// engine threads attach when a runtime exists and run unattached in tests without one.
//
// Threads: any thread, each for itself.
#pragma once

// The calling thread's current managed domain, null without a running runtime.
void* GetCurrentScriptingDomain();
// Attaches the calling thread to `domain` and answers the runtime's record of the thread, to be
// handed to DetachScriptingThread before the thread ends; null domain: nothing, null.
void* AttachScriptingThread(void* domain);
// Detaches a thread attached by AttachScriptingThread; null: nothing.
void DetachScriptingThread(void* thread);
