// AccelerometerWatchdog: the re-registration countdown.
#include "app/AccelerometerWatchdog.h"

bool AccelerometerWatchdog::ShouldForceRegistration(bool accelerometerHasDelegate)
{
    if (m_SamplesArrived && accelerometerHasDelegate)
        return false;
    const bool force = m_Countdown <= 0;
    if (force)
        m_Countdown = kRepaintsBetweenRegistrations;
    // Also runs on the forcing call: 90 becomes 89, so the next force comes exactly 90 calls
    // later.
    --m_Countdown;
    return force;
}
