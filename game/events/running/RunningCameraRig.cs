// Where a running event's camera stands and looks, as plain numbers: the values each game state
// sets, the smoothed follow of the start, the run's follow (fixed offsets on the straight, a kept
// bearing in the laps) and the orbit after the run. The camera component applies the results.
using Common.InGame;
using OrvikEngine;

public class RunningCameraRig
{
    public const float CountdownApproachRate = 5.0f;
    public const float OrbitDegreesPerFrame = 0.1f;

    public readonly RunningTraits Traits;
    public float Distance = 0.01f;
    public float Height;
    public float HeightDamping = 2.0f;
    public float RotationDamping = 3.0f;
    public Vector3 FollowOffset;
    public Vector3 LookOffset;
    public Vector3 WantedPosition;

    public RunningCameraRig(RunningTraits traits)
    {
        Traits = traits;
    }

    // The state's values; true when the camera should take the controller's camera target.
    public bool OnGameState(GameState state)
    {
        switch (state)
        {
        case GameState.Initial:
        case GameState.Welcome:
        case GameState.WelcomeAlternate:
        case GameState.Presentation:
            Distance = 1.0f;
            Height = 0.0f;
            return false;
        case GameState.GetReady:
            Distance = Traits.SetDistance;
            Height = Traits.SetHeight;
            return false;
        case GameState.InAction:
            LookOffset = Traits.LookOffset;
            if (Traits.Laps)
            {
                Distance = RunningTraits.LapDistance;
                Height = RunningTraits.LapHeight;
            }
            else
            {
                FollowOffset = Traits.FollowOffset;
                Height = RunningTraits.RunHeight;
            }
            return true;
        default:
            return false;
        }
    }

    // Whether an athlete state change makes the camera take the controller's camera target: the
    // start and the race, and on the 100 m also the countdown.
    public bool TakesTargetOn(int athleteState)
    {
        if (athleteState == 3 || athleteState == 4)
            return true;
        return athleteState == 1 && Traits == RunningTraits.HundredMetres;
    }

    // The smoothed follow of the set position: heading and height ease toward the target's.
    public void SmoothFollow(Vector3 targetPosition, float targetYaw, ref Vector3 position, float cameraYaw, float dt)
    {
        position = FollowCamera.Behind(targetPosition, targetYaw, position, cameraYaw, Distance, Height, HeightDamping,
                                       RotationDamping, dt);
        WantedPosition = position;
    }

    // The run's follow; false when the camera stays as it is.
    public bool RunningFollow(int athleteState, Vector3 targetPosition, ref Vector3 position, out Vector3 lookAt, float dt)
    {
        Vector3 ground = new Vector3(targetPosition.x, 0.0f, targetPosition.z);
        lookAt = ground + LookOffset;
        bool racing = athleteState >= 3 && athleteState <= 6;
        if (Traits.Laps)
        {
            if (!racing)
                return false;
            Vector3 direction = (position - targetPosition).Normalized;
            position = targetPosition + direction * Distance;
            position.y = Height;
        }
        else if (athleteState == 1)
        {
            position = Vector3.Lerp(position, ground + FollowOffset, CountdownApproachRate * dt);
        }
        else if (racing)
        {
            position = ground + FollowOffset;
        }
        else
        {
            return false;
        }
        WantedPosition = position;
        return true;
    }
}
