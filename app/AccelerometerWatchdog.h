// AccelerometerWatchdog: re-registers for accelerometer samples while none arrive. The first
// repaint registers, and the registration is repeated every 90 repaints for as long as no sample
// has arrived or the accelerometer has lost its delegate.
//
// Threads: main thread (the repaint).
#pragma once

class AccelerometerWatchdog
{
public:
    // Every sample sets this.
    void OnSample() { m_SamplesArrived = true; }
    // Once per repaint: true when the shell must register again (and print that it does).
    bool ShouldForceRegistration(bool accelerometerHasDelegate);

private:
    static const int kRepaintsBetweenRegistrations = 90;

    bool m_SamplesArrived = false;
    int m_Countdown = 0;
};
