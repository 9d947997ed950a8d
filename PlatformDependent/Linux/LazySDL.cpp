// The SDL2 functions the engine calls (window, GL context, events, sound device), forwarding to
// libSDL2 opened on first use: only window runs and sound-device runs open it. See LazyLibrary.h.
//
// Threads: any, as SDL allows each function.
#include "PlatformDependent/Linux/LazyLibrary.h"

#include <SDL.h>

// Each function as SDL declares it, with the value it returns when SDL itself fails.
#define ORVIK_SDL_FUNCTIONS(X)                                                                                         \
    X(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)                                                             \
    X(void, SDL_QuitSubSystem, (Uint32 flags), (flags), )                                                              \
    X(Uint32, SDL_WasInit, (Uint32 flags), (flags), 0)                                                                 \
    X(const char*, SDL_GetError, (void), (), NoLibraryError())                                                         \
    X(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)                          \
    X(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)                                                     \
    X(int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect), -1)                   \
    X(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),                    \
      (title, x, y, w, h, flags), nullptr)                                                                             \
    X(void, SDL_DestroyWindow, (SDL_Window * window), (window), )                                                      \
    X(void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h), )                                  \
    X(void, SDL_ShowWindow, (SDL_Window * window), (window), )                                                         \
    X(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)                                       \
    X(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)                                   \
    X(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context), -1)                    \
    X(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context), )                                                \
    X(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)                                                     \
    X(int, SDL_GL_GetSwapInterval, (void), (), 0)                                                                      \
    X(int, SDL_PollEvent, (SDL_Event * event), (event), 0)                                                             \
    X(const char*, SDL_GetKeyName, (SDL_Keycode key), (key), "")                                                       \
    X(SDL_AudioDeviceID, SDL_OpenAudioDevice,                                                                          \
      (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained, int allowedChanges),  \
      (device, iscapture, desired, obtained, allowedChanges), 0)                                                       \
    X(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pauseOn), (dev, pauseOn), )                              \
    X(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev), )                                                    \
    X(int, SDL_GetNumAudioDevices, (int iscapture), (iscapture), 0)                                                    \
    X(int, SDL_GetAudioDeviceSpec, (int index, int iscapture, SDL_AudioSpec* format), (index, iscapture, format), -1)

namespace
{
// Slots number the list in its own order from 0: kLazy_SDL_InitSubSystem is 0,
// kLazy_SDL_QuitSubSystem is 1, and kSDLFunctionCount comes out as 24, one past the last slot. An
// entry added anywhere in the list renumbers those after it, which is harmless because the
// forwarders use the enumerators.
enum
{
    // ORVIK_LAZY_SLOT ends each name with a comma, so the count follows the list without one.
    ORVIK_SDL_FUNCTIONS(ORVIK_LAZY_SLOT) kSDLFunctionCount
};

// SDL's own error text when SDL itself is missing.
const char* NoLibraryError()
{
    // The caller gets a pointer into this string, so it must outlive the call. One string per
    // thread keeps another thread's failure from overwriting it; the text holds until this thread
    // asks again.
    static thread_local std::string s_Text;
    // Runs only when SDL_GetError has no function to forward to, since the macro evaluates the
    // failure value in that branch alone. The std::string in the middle turns the sum into a
    // concatenation, giving "libSDL2-2.0.so.0 is not loaded: " and then the loader's reason.
    s_Text = GetLazySDL().GetFileName() + std::string(" is not loaded: ") + GetLazySDL().GetLoadError();
    return s_Text.c_str();
}
} // namespace

// The loader is built on the first call, so a forwarder works even when called during static
// initialisation. Every forwarder shares this one object, and with it the handle and the slots.
LazyLibrary& GetLazySDL()
{
    // The count sizes the slot table, which Find indexes without a bounds check, so it must come
    // from the same list as the indices.
    static LazyLibrary s_Library("libSDL2-2.0.so.0", "no window and no sound device", kSDLFunctionCount);
    return s_Library;
}

// Fits a list entry to ORVIK_LAZY_FUNCTION by adding the loader and the slot made from the entry's
// name.
#define ORVIK_SDL_FUNCTION(result, name, parameters, arguments, failure)                                               \
    ORVIK_LAZY_FUNCTION(GetLazySDL, kLazy_##name, result, name, parameters, arguments, failure)
// Expanded outside the unnamed namespace so that the definitions have external linkage and satisfy
// the engine's calls. For example, SDL_PollEvent looks up its slot and passes event on, or returns
// 0 without the library, which ends a polling loop as an empty queue does.
ORVIK_SDL_FUNCTIONS(ORVIK_SDL_FUNCTION)
