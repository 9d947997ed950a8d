// What differs between the four races' controllers; everything else is one design, the 100 m's.
// A progress rate keeps its factors' order, each product rounded to single precision, so that
// every race advances by the same floats frame for frame. Read-only.
using OrvikEngine;

public sealed class RaceRules
{
    // Progress per frame: dt × SF × A × B, or with SfSecond dt × A × SF × B.
    public struct Rate
    {
        public bool SfSecond;
        public float A, B;

        public float Step(float dt, float speedFactor)
        {
            if (SfSecond)
                return (float)((float)((float)(dt * A) * speedFactor) * B);
            return (float)((float)((float)(dt * speedFactor) * A) * B);
        }
    }

    public string Name;
    public EventEnum Event;
    // The athlete states of the start countdown and of the wait for the start swipe.
    public int CountdownState, WaitState;
    public Rate PushOff, Race;
    // Run-out and halt.
    public Rate RunOut;
    // How many run cycles the race path shows.
    public float RunCycles;
    // Around the track: the model faces backwards inside the controller, the controller turns
    // with the path's curves, and the second device's lane lies outward from the track centre.
    public bool Laps;

    static readonly Rate s_RunOut = new Rate { SfSecond = true, A = 0.4f, B = 4.0f };

    public Quaternion SpawnRotation
    {
        get { return Laps ? Quaternion.Euler(0.0f, 180.0f, 0.0f) : Quaternion.Identity; }
    }

    public static readonly RaceRules HundredMetres = new RaceRules {
        Name = "HundredMetres", Event = EventEnum.HundredMetres, CountdownState = 1, WaitState = 2,
        PushOff = new Rate { A = 0.2f, B = 8.0f }, Race = new Rate { A = 1.0f / 75.0f, B = 16.0f }, RunOut = s_RunOut,
        RunCycles = 12.0f,
    };
    public static readonly RaceRules Hurdles = new RaceRules {
        Name = "Hurdles", Event = EventEnum.Hurdles, CountdownState = 1, WaitState = 2,
        PushOff = new Rate { A = 0.2f, B = 12.0f }, Race = new Rate { A = 1.0f / 75.0f, B = 16.0f }, RunOut = s_RunOut,
        RunCycles = 12.0f,
    };
    public static readonly RaceRules FourHundred = new RaceRules {
        Name = "FourHundred", Event = EventEnum.FourHundred, CountdownState = 2, WaitState = 1,
        PushOff = new Rate { SfSecond = true, A = 0.4f, B = 4.0f }, Race = new Rate { SfSecond = true, A = 0.4f, B = 0.2f },
        RunOut = s_RunOut, RunCycles = 20.0f, Laps = true,
    };
    public static readonly RaceRules FifteenHundred = new RaceRules {
        Name = "FifteenHundred", Event = EventEnum.FifteenHundred, CountdownState = 2, WaitState = 1,
        PushOff = new Rate { SfSecond = true, A = 0.4f, B = 4.0f }, Race = new Rate { SfSecond = true, A = 0.4f, B = 0.1f },
        RunOut = s_RunOut, RunCycles = 40.0f, Laps = true,
    };

    public override string ToString() { return Name; }
}
