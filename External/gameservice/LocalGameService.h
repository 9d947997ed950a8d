// LocalGameService: our game service for the local player: the player, leaderboards and
// achievements in one SQLite file of the persistent data folder. The GameCenter entry points queue
// their requests here; Pump answers them with native messages to "GameCenterManager", so an answer
// never arrives inside the call that asked for it.
//
// Threads: main thread only.
#pragma once

#include <functional>
#include <vector>

class LocalGameService
{
public:
    // Queues a request for the next pump.
    void Post(std::function<void()> request);
    // Runs the requests queued before this pump, in order; requests they queue wait for the next.
    void Pump();
    // Closes the store; a later request opens it again.
    void Close();

private:
    std::vector<std::function<void()>> m_Requests;
};

LocalGameService& GetLocalGameService();
