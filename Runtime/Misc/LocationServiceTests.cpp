// The location service's status as scripts start and stop it and the platform delivers fixes
// and failures, the values a running service keeps, and the warning of reads while not running.
#include "Runtime/Misc/LocationService.h"

#include "tests/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace
{
// Split at other places than in the service, but the joined text, with its final newline, has to
// match exactly.
const char* const kNotEnabled = "Location service updates are not enabled. Check "
                                "iPhoneSettings.locationServiceStatus before querying last location.\n";

// A reading with the given latitude and fixed longitude and timestamp; the remaining fields are
// zero.
LocationReading Fix(float latitude)
{
    LocationReading reading = {};
    reading.m_Latitude = latitude;
    reading.m_Longitude = 10.75f;
    reading.m_Timestamp = 1.7e9;
    return reading;
}

// The service keeps all its state in statics, so it is reset on both sides of each test. Without
// that, a status or reading would carry over into the next one.
class LocationServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { LocationService::Reset(); }
    void TearDown() override { LocationService::Reset(); }
};
} // namespace

// Walks one service through its statuses in a single sequence, so each step depends on the state
// the step before left.
TEST_F(LocationServiceTest, StartsThenRunsOnTheFirstFixFailsAndRestarts)
{
    EXPECT_EQ(kLocationServiceStopped, LocationService::GetStatus());
    LocationService::DidUpdateLocation(Fix(1)); // nobody asked: dropped
    EXPECT_EQ(kLocationServiceStopped, LocationService::GetStatus());

    LocationService::StartUpdates(10, 10);
    EXPECT_EQ(kLocationServiceInitializing, LocationService::GetStatus());
    LocationService::StopUpdates(); // still starting: ignored
    EXPECT_EQ(kLocationServiceInitializing, LocationService::GetStatus());
    LocationService::DidUpdateLocation(Fix(59.91f));
    EXPECT_EQ(kLocationServiceRunning, LocationService::GetStatus());

    LocationService::DidFail();
    EXPECT_EQ(kLocationServiceFailed, LocationService::GetStatus());
    LocationService::StartUpdates(10, 10);
    EXPECT_EQ(kLocationServiceInitializing, LocationService::GetStatus());
    // Without this reading the service would still be starting and the stop below would be
    // ignored.
    LocationService::DidUpdateLocation(Fix(60));
    LocationService::StopUpdates();
    EXPECT_EQ(kLocationServiceStopped, LocationService::GetStatus());
    LocationService::DidFail(); // stopped: nothing to fail
    EXPECT_EQ(kLocationServiceStopped, LocationService::GetStatus());
}

TEST_F(LocationServiceTest, AStartWhileRunningKeepsTheRunningValuesAndStoresTheNewOnes)
{
    // The defaults that Reset restores, before any request has replaced them.
    EXPECT_EQ(1000.0f, LocationService::GetDesiredAccuracy());
    EXPECT_EQ(500.0f, LocationService::GetDistanceFilter());
    LocationService::StartUpdates(100, 50);
    LocationService::DidUpdateLocation(Fix(1));
    // The service is running, so 5 and 1 are only stored as the request, while the updates keep
    // 100 and 50.
    LocationService::StartUpdates(5, 1);
    EXPECT_EQ(kLocationServiceRunning, LocationService::GetStatus());
    EXPECT_EQ(100.0f, LocationService::GetUpdatingDesiredAccuracy());
    EXPECT_EQ(50.0f, LocationService::GetUpdatingDistanceFilter());
    EXPECT_EQ(5.0f, LocationService::GetDesiredAccuracy());
    EXPECT_EQ(1.0f, LocationService::GetDistanceFilter());

    // Once stopped, the next start takes effect in full: the updates run with 20 and 30.
    LocationService::StopUpdates();
    LocationService::StartUpdates(20, 30);
    EXPECT_EQ(20.0f, LocationService::GetUpdatingDesiredAccuracy());
    EXPECT_EQ(30.0f, LocationService::GetUpdatingDistanceFilter());
}

TEST_F(LocationServiceTest, TheLastFixIsHandedOutAlwaysWithAWarningWhenNotRunning)
{
    ConsoleCapture console;
    // Before the first reading the latitude is zero, and the call still prints its line.
    EXPECT_EQ(0.0f, LocationService::GetLastLocation().m_Latitude);
    EXPECT_EQ((std::vector<std::string>{kNotEnabled}), console.Take());

    LocationService::StartUpdates(10, 10);
    LocationService::DidUpdateLocation(Fix(59.91f));
    // One call is kept in a local, and the three fields are checked on it. The empty console
    // afterwards shows that a read while running prints nothing.
    const LocationReading running = LocationService::GetLastLocation();
    EXPECT_EQ(59.91f, running.m_Latitude);
    EXPECT_EQ(10.75f, running.m_Longitude);
    EXPECT_EQ(1.7e9, running.m_Timestamp);
    EXPECT_TRUE(console.Take().empty());

    // The failure changes the status but not the stored reading, so the same latitude comes back,
    // now with one console line.
    LocationService::DidFail();
    EXPECT_EQ(59.91f, LocationService::GetLastLocation().m_Latitude);
    EXPECT_EQ((std::vector<std::string>{kNotEnabled}), console.Take());
}
