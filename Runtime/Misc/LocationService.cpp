// LocationService: status, stored accuracy and filter, and the last reading.
#include "Runtime/Misc/LocationService.h"

#include "Runtime/Utilities/LogAssert.h"

namespace
{
const float kDefaultDesiredAccuracy = 1000.0f; // one kilometre
const float kDefaultDistanceFilter = 500.0f;
} // namespace

int LocationService::s_Status = kLocationServiceStopped;
// Whether deliveries are accepted. It is separate from the status because a failure leaves it set:
// a reading that arrives after DidFail is still taken and makes the service running again.
bool LocationService::s_Updating = false;
float LocationService::s_DesiredAccuracy = kDefaultDesiredAccuracy;
float LocationService::s_DistanceFilter = kDefaultDistanceFilter;
float LocationService::s_UpdatingDesiredAccuracy = kDefaultDesiredAccuracy;
float LocationService::s_UpdatingDistanceFilter = kDefaultDistanceFilter;
LocationReading LocationService::s_LastLocation = {};

void LocationService::StartUpdates(float desiredAccuracy, float distanceFilter)
{
    s_DesiredAccuracy = desiredAccuracy;
    s_DistanceFilter = distanceFilter;
    // A running service only records the request. From any other status, a failed one included,
    // both pairs of values are set and the status goes back to starting.
    if (s_Status == kLocationServiceRunning)
        return;
    s_UpdatingDesiredAccuracy = desiredAccuracy;
    s_UpdatingDistanceFilter = distanceFilter;
    s_Updating = true;
    s_Status = kLocationServiceInitializing;
}

void LocationService::StopUpdates()
{
    // A failed service is not stopped either: its status stays failed and its updates stay on.
    if (s_Status != kLocationServiceRunning)
        return;
    s_Updating = false;
    s_Status = kLocationServiceStopped;
}

int LocationService::GetStatus()
{
    return s_Status;
}

bool LocationService::IsEnabledByUser()
{
    return true;
}

LocationReading LocationService::GetLastLocation()
{
    if (s_Status != kLocationServiceRunning)
        ConsolePrintf("Location service updates are not enabled. Check iPhoneSettings.locationServiceStatus before "
                      "querying last location.\n");
    // The last reading outlives stops, failures and restarts; only Reset clears it.
    return s_LastLocation;
}

void LocationService::DidUpdateLocation(const LocationReading& reading)
{
    if (!s_Updating)
        return;
    s_LastLocation = reading;
    s_Status = kLocationServiceRunning;
}

void LocationService::DidFail()
{
    if (!s_Updating)
        return;
    // Leaves s_Updating and the last reading alone.
    s_Status = kLocationServiceFailed;
}

void LocationService::Reset()
{
    s_Status = kLocationServiceStopped;
    s_Updating = false;
    // Requested and updating values go back together, so they agree until a start arrives while
    // running.
    s_DesiredAccuracy = s_UpdatingDesiredAccuracy = kDefaultDesiredAccuracy;
    s_DistanceFilter = s_UpdatingDistanceFilter = kDefaultDistanceFilter;
    s_LastLocation = LocationReading();
}
