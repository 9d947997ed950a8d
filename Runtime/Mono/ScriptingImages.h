// ScriptingImages: the loaded script images as the host services see them. Index 0 is the
// engine's managed assembly (OrvikEngine.dll); later entries are the other loaded assemblies in
// load order, null where one is not loaded. The script manager publishes the list whenever it
// loads assemblies; tools that run without it (the managed test runner) publish their own.
// Threads: written on the main thread while no script runs; read on the main thread.
#pragma once

#include <vector>

typedef struct _MonoImage MonoImage;

void SetScriptingImages(const std::vector<MonoImage*>& images);
const std::vector<MonoImage*>& GetScriptingImages();
// The engine image, null while it is not loaded.
MonoImage* GetEngineScriptingImage();
