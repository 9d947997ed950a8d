// GameServiceViews: one shown view at a time, over the player's pause.
#include "External/gameservice/GameServiceViews.h"

#include "Runtime/Misc/Player.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdio>

namespace
{
bool s_Shown = false;
std::function<void()> s_OnClose;
} // namespace

bool ShowGameServiceView(const std::string& title, const std::vector<std::string>& rows, std::function<void()> onClose)
{
    if (s_Shown)
    {
        ErrorString("Game service: a view is shown already; '" + title + "' is not shown");
        return false;
    }
    s_Shown = true;
    s_OnClose = std::move(onClose);
    SetPlayerPause(kPlayerPaused);
    std::printf("[%s]\n", title.c_str());
    for (const std::string& row : rows)
        std::printf("  %s\n", row.c_str());
    // Flushed at once: standard output is buffered when it goes to a pipe or a file, and the rows
    // would otherwise appear late.
    std::fflush(stdout);
    return true;
}

bool IsGameServiceViewShown()
{
    return s_Shown;
}

bool CloseGameServiceView()
{
    if (!s_Shown)
        return false;
    s_Shown = false;
    // The action is moved out and the state cleared before it runs, so it may show a view of its
    // own: ShowGameServiceView then finds none shown, and nothing after the call overwrites the
    // new close action.
    std::function<void()> onClose = std::move(s_OnClose);
    s_OnClose = nullptr;
    SetPlayerPause(kPlayerRunning);
    if (onClose)
        onClose();
    return true;
}
