// What differs between the four running disciplines in their animation, camera, HUD, overlay and
// audio; everything else is one design. Read-only.
using OrvikEngine;

public sealed class RunningTraits
{
    public string Name;
    // The athlete state of the start countdown: 1 on the straight, 2 in the laps.
    public int CountdownState;
    // The 400 m and 1500 m: the camera keeps its bearing round the bends, no footsteps, and the
    // HUD keeps its label and panels when the run is over.
    public bool Laps;
    // A stride cycle besides the run cycle, a run-on without cross-fade and two more help pictures.
    public bool HasHurdles;
    // How long the start picture stays after the start.
    public float StartFlashSeconds;
    // The camera in the run; the laps use LapDistance and LapHeight instead of FollowOffset.
    public Vector3 FollowOffset;
    public Vector3 LookOffset;
    // The camera's distance and height in the set position.
    public float SetDistance;
    public float SetHeight;
    // The overlay's discipline label.
    public string Banner;

    public const float RunHeight = 2.0f;
    public const float LapDistance = 4.0f;
    public const float LapHeight = 2.1f;

    public bool HasFootsteps { get { return !Laps; } }
    public int HelpPanelCount { get { return HasHurdles ? 5 : 4; } }
    public int HelpPictureCount { get { return HasHurdles ? 7 : 5; } }

    public static readonly RunningTraits HundredMetres = new RunningTraits {
        Name = "HundredMetres", CountdownState = 1, StartFlashSeconds = 2.0f,
        FollowOffset = new Vector3(4.0f, 1.5f, 1.5f), LookOffset = new Vector3(0.0f, 1.5f, 1.5f),
        SetDistance = 0.1f, SetHeight = 0.0f, Banner = "100 m",
    };
    public static readonly RunningTraits Hurdles = new RunningTraits {
        Name = "Hurdles", CountdownState = 1, HasHurdles = true, StartFlashSeconds = 1.0f,
        FollowOffset = new Vector3(6.0f, 3.0f, 1.5f), LookOffset = new Vector3(0.0f, 1.5f, 3.0f),
        SetDistance = 0.1f, SetHeight = 0.0f, Banner = "110 m hurdles",
    };
    public static readonly RunningTraits FourHundred = new RunningTraits {
        Name = "FourHundred", CountdownState = 2, Laps = true, StartFlashSeconds = 2.0f,
        LookOffset = new Vector3(0.0f, 1.5f, 0.0f), SetDistance = 1.1f, SetHeight = 0.1f, Banner = "400 m",
    };
    public static readonly RunningTraits FifteenHundred = new RunningTraits {
        Name = "FifteenHundred", CountdownState = 2, Laps = true, StartFlashSeconds = 2.0f,
        LookOffset = new Vector3(0.0f, 1.5f, 0.0f), SetDistance = 1.1f, SetHeight = 0.1f, Banner = "1500 m",
    };

    public static readonly RunningTraits[] All = { HundredMetres, Hurdles, FourHundred, FifteenHundred };

    public override string ToString() { return Name; }
}
