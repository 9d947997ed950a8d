// ScriptConsoleRedirect: scripts' console output (System.Console) goes to the engine console,
// through the engine assembly's writer.
//
// Installing the writer runs the class library's console, encoding and culture set-up: some 300
// methods to compile and 2 MB, a third of the player's start-up work, for a game whose scripts
// never write to the console. So it waits for the first assembly that names System.Console (or
// the console trace listener) to load, from outside the class library: a reload installs it when
// one of its assemblies names the console, an assembly loaded later installs it as it loads.
// Either way it is in place before any code of such an assembly runs. Code that reaches the
// console only by reflection finds the class library's own console.
//
// Threads: the main thread; an assembly loaded on another thread is noted and its writer
// installed by the next reload.
#pragma once

typedef struct _MonoImage MonoImage;

// Watches every assembly load from now on. Once, after the runtime started.
void WatchScriptConsoleUse();
// Installs the writer when a loaded assembly asked for it and the engine image is there. Called
// by reloads once the engine image is published.
void InstallScriptConsoleRedirectIfNeeded();
// Whether scripts' console output goes to the engine console.
bool IsScriptConsoleRedirected();
// Whether the image refers to System.Console or System.Diagnostics.ConsoleTraceListener.
bool DoesImageNameTheConsole(MonoImage* image);
