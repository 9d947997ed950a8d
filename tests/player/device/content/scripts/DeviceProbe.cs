// Prints, every frame, what the device input gives a script: the touches, the acceleration and
// the samples of the frame, and the location service's status as the script starts and stops it
// and the input file delivers fixes and failures. Every line it prints starts with "probe ".
using System;
using System.Globalization;
using OrvikEngine;

public class DeviceProbe : MonoBehaviour
{
    int m_Frame;

    static string F(float value)
    {
        return value.ToString("0.###", CultureInfo.InvariantCulture);
    }

    static string Describe(iPhoneTouch touch)
    {
        return touch.GetFingerId() + "@" + F(touch.GetPosition().x) + "," + F(touch.GetPosition().y) + " d"
            + F(touch.GetDeltaPosition().x) + "," + F(touch.GetDeltaPosition().y) + " dt" + F(touch.GetDeltaTime())
            + " taps" + touch.GetTapCount() + " " + touch.GetPhase();
    }

    static void Print(string line)
    {
        Console.WriteLine("probe " + line);
    }

    static string TryGetTouch(int index)
    {
        try
        {
            return Describe(iPhoneInput.GetTouch(index));
        }
        catch (OrvikException e)
        {
            return e.GetType().Name + " " + e.Message;
        }
    }

    void Update()
    {
        ++m_Frame;
        int count = iPhoneInput.touchCount;
        string touches = "";
        for (int i = 0; i < count; ++i)
            touches += " | " + Describe(iPhoneInput.GetTouch(i));
        Vector3 a = iPhoneInput.acceleration;
        string samples = "";
        foreach (iPhoneAccelerationEvent sample in iPhoneInput.GetAccelerationEvents())
            samples += " " + F(sample.GetAcceleration().x) + "/" + F(sample.GetDeltaTime());
        Print(m_Frame + ": touches " + count + touches + " | accel " + F(a.x) + "," + F(a.y) + "," + F(a.z)
            + " samples" + samples);
        if (m_Frame == 4)
            Print("GetTouch(touchCount) " + TryGetTouch(count) + "; GetTouch(-1) " + TryGetTouch(-1));

        switch (m_Frame)
        {
        case 1:
            iPhoneInput.lastLocation.GetLatitude(); // stopped: the console warns
            iPhoneSettings.StartLocationServiceUpdates();
            break;
        case 2:
            iPhoneSettings.StopLocationServiceUpdates(); // still starting: ignored
            break;
        case 6:
            iPhoneSettings.StartLocationServiceUpdates(); // after the failure
            break;
        case 8:
            iPhoneSettings.StopLocationServiceUpdates();
            break;
        case 9:
            iPhoneSettings.verticalOrientation = false;
            Print("orientation " + (int)iPhoneSettings.screenOrientation + " vertical " + iPhoneSettings.verticalOrientation);
            break;
        }
        Print("location " + iPhoneSettings.locationServiceStatus);
        if (iPhoneSettings.locationServiceStatus == 2 || m_Frame == 8)
        {
            LocationReading fix = iPhoneInput.lastLocation;
            Print("fix " + F(fix.GetLatitude()) + " " + F(fix.GetLongitude()) + " " + F(fix.GetAltitude()) + " "
                + F(fix.GetHorizontalAccuracy()) + " " + F(fix.GetVerticalAccuracy()) + " stamped " + (fix.GetTimestamp() > 1e9));
        }
        if (m_Frame == 1 || m_Frame == 10)
            Print("generation " + iPhoneSettings.generation);
    }
}
