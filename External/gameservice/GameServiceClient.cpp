// GameServiceClient: configuration, the pump, input taken before the game.
#include "External/gameservice/GameServiceClient.h"

#include "External/gameservice/GameKitClient.h"
#include "External/gameservice/GameServiceEntryPoints.h"
#include "External/gameservice/GameServiceViews.h"
#include "External/gameservice/LocalGameService.h"
#include "Runtime/Utilities/StringUtility.h"

namespace
{
GameServiceOptions s_Options;
} // namespace

bool ParseHostAndPort(const std::string& text, std::string& host, int& port)
{
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    std::string name = text.substr(0, colon);
    if (name.front() == '[')
    {
        if (name.size() < 3 || name.back() != ']')
            return false;
        name = name.substr(1, name.size() - 2);
    }
    else if (name.find(':') != std::string::npos)
        return false; // an IPv6 address needs its brackets
    int number = 0;
    if (!ParseWholeNumber(text.substr(colon + 1), 1, 65535, number))
        return false;
    host = name;
    port = number;
    return true;
}

void ConfigureGameService(const GameServiceOptions& options)
{
    s_Options = options;
    // Scripts find the entry points by name only: naming their table here links them into every
    // executable that runs the client.
    volatile const void* table = kGameServiceEntryPoints;
    (void)table;
}

const GameServiceOptions& GetGameServiceOptions()
{
    return s_Options;
}

void PumpGameService()
{
    GetLocalGameService().Pump();
    PumpGameKit();
}

bool GameServiceTakeTouch(bool began)
{
    if (!IsGameServiceViewShown())
        return false;
    if (began)
        CloseGameServiceView();
    return true;
}

bool GameServiceTakeKey(int keyCode, bool down)
{
    if (IsGameServiceViewShown())
    {
        if (down)
            CloseGameServiceView();
        return true;
    }
    return GameKitTakeKey(keyCode, down);
}

void ShutdownGameService()
{
    ShutdownGameKit();
    GetLocalGameService().Close();
}
