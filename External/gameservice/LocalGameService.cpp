// LocalGameService: the request queue and the store.
#include "External/gameservice/LocalGameService.h"

void LocalGameService::Post(std::function<void()> request)
{
    m_Requests.push_back(std::move(request));
}

void LocalGameService::Pump()
{
    // The queue is swapped into a local first: a request that calls Post would otherwise grow the
    // vector being walked and invalidate its iterators.
    std::vector<std::function<void()>> requests;
    requests.swap(m_Requests);
    for (std::function<void()>& request : requests)
        request();
}

void LocalGameService::Close()
{
    // Requests still queued are dropped without being run.
    m_Requests.clear();
}

LocalGameService& GetLocalGameService()
{
    static LocalGameService s_Service;
    return s_Service;
}
