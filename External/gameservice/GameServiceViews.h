// GameServiceViews: the client's full-screen views (leaderboard, achievements, matchmaker, friend
// request). There is no platform screen to show them on: a view pauses the player, prints its title
// and rows to standard output as whole lines, and closes on the next touch or key, which it takes
// before the game sees it; closing resumes the player, then runs the view's close action.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Shows the view; one at a time: while one is shown, another is refused (false, one log line).
bool ShowGameServiceView(const std::string& title, const std::vector<std::string>& rows,
                         std::function<void()> onClose = std::function<void()>());
bool IsGameServiceViewShown();
// Closes the shown view as a touch or key would; false when none is shown.
bool CloseGameServiceView();
