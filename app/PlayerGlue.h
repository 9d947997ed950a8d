// PlayerGlue: the few calls through which the application shell reaches the engine: start it,
// run one frame's input and one frame, pause.
//
// Threads: main thread only.
#pragma once

#include <string>

// The engine start, in order: the managed runtime (Data/Managed on its assemblies path), the
// engine without graphics, the graphics device (context and window surface, as SetGLViewOptions
// chose), the engine's graphics start, the input frame reset, the first level, the screen
// orientation. On failure prints the step's
// line, which shows even though the console is still closed, and answers false; the shell then
// ends the process with status 1.
bool PlayerStartEngine(const std::string& dataPath);
bool IsEngineStarted();

// Unless paused: ages the touch table.
void PlayerFrameInput();
// Unless paused: one player loop. False when a script asked to quit: the player has then shut
// down and the process should end with status 0.
bool PlayerFrame(bool noDisplay);
// True pauses with "OnApplicationPause", false resumes; user preferences are synchronized.
void PlayerPause(bool pause);

// The screen orientation the player settings' default orientation starts in: 0 portrait (1),
// 1 portrait upside down (2), 2 landscape right (4), 3 landscape left (3), anything else 0.
int GetStartScreenOrientation(int defaultScreenOrientation);
