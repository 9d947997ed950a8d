// LocationService: the device's location for scripts. Scripts start and stop updates; the
// platform (on Linux: the player's input file, or a test) delivers readings and failures, which
// move the status on. Status: 0 stopped, 1 starting (updates requested, no reading yet), 2
// running (a reading has arrived), 3 failed. The last reading is kept and handed out whatever the
// status, after a console line when the service is not running.
//
// Threads: main thread only.
#pragma once

#include <cstdint>

// The record scripts receive; the managed struct has the same 28-byte layout (packed to 4, so the
// timestamp follows the five floats directly).
#pragma pack(push, 4)
struct LocationReading
{
    float m_Latitude;           // degrees
    float m_Longitude;          // degrees
    float m_Altitude;           // metres
    float m_HorizontalAccuracy; // metres
    float m_VerticalAccuracy;   // metres
    double m_Timestamp;         // seconds since 1 January 1970
};
#pragma pack(pop)
static_assert(sizeof(LocationReading) == 28, "LocationReading crosses to managed code with this layout");

enum LocationServiceStatus
{
    kLocationServiceStopped = 0,
    kLocationServiceInitializing = 1,
    kLocationServiceRunning = 2,
    kLocationServiceFailed = 3,
};

class LocationService
{
public:
    // Stores both values (metres); unless already running, hands them to the platform's updates
    // and becomes starting. A running service keeps the values it was started with.
    static void StartUpdates(float desiredAccuracy, float distanceFilter);
    // Only a running service stops; a starting one keeps waiting for its first reading.
    static void StopUpdates();
    static int GetStatus();
    // Injected readings need no permission: always true here.
    static bool IsEnabledByUser();
    // The last reading (all zero before the first); prints the console line first when the
    // service is not running.
    static LocationReading GetLastLocation();

    // The values of the last start request, and those the platform's updates run with.
    static float GetDesiredAccuracy() { return s_DesiredAccuracy; }
    static float GetDistanceFilter() { return s_DistanceFilter; }
    static float GetUpdatingDesiredAccuracy() { return s_UpdatingDesiredAccuracy; }
    static float GetUpdatingDistanceFilter() { return s_UpdatingDistanceFilter; }

    // The platform's side. Delivered only while updates are on (started, not stopped); otherwise
    // dropped, as a device delivers nothing to a stopped manager.
    static void DidUpdateLocation(const LocationReading& reading);
    static void DidFail();

    // Back to the state at process start.
    static void Reset();

private:
    static int s_Status;
    static bool s_Updating;
    static float s_DesiredAccuracy;
    static float s_DistanceFilter;
    static float s_UpdatingDesiredAccuracy;
    static float s_UpdatingDistanceFilter;
    static LocationReading s_LastLocation;
};
