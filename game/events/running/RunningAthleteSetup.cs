// A running discipline's athlete set-up over the discipline template: the remote athlete is
// spawned with the discipline's animation (remote) and moves along its path in the race and the
// run-out. A discipline names its trajectory, event, traits and animation and lays out the two
// devices' lanes. Main thread only.
using System;
using OrvikEngine;

public abstract class RunningAthleteSetup<TTrajectory, TState> : DisciplineAthleteSetup<TTrajectory, TState>,
    IRemoteAthleteStates<TState>, IRemoteAthlete<TState>
    where TTrajectory : class, IRunningTrajectory<TState>
    where TState : struct
{
    public TState RemoteState
    {
        get { return remoteState; }
    }

    protected override bool OnPath(TState state)
    {
        return RunningStates<TState>.Same(state, RunningStates<TState>.Race) ||
               RunningStates<TState>.Same(state, RunningStates<TState>.RunOut);
    }

    protected abstract RunningTraits Traits { get; }
    // The discipline's athlete animation class.
    protected abstract Type AnimationType { get; }

    protected override void SpawnRemoteModel(string name, PlayerProfile profile)
    {
        AthleteLoader loader = FindLoader();
        IRunningAthleteAnimation animation;
        NameMessageRelay marker = null;
        // The laps' athletes face backwards inside their anchor, as the local one does.
        Quaternion rotation = Traits.Laps ? Quaternion.Euler(0.0f, 180.0f, 0.0f) : Quaternion.Identity;
        AthleteSpawner.Spawn(AnimationType, loader, profile, name, transform, rotation, true, out animation, ref marker);
    }

    protected override void DestroyRemoteAthlete(string name)
    {
        AthleteSpawner.Destroy(name);
    }

    static AthleteLoader FindLoader()
    {
        object[] found = SceneLocator.Scene.FindObjectsOfType(typeof(AthleteLoader));
        return found.Length > 0 ? found[0] as AthleteLoader : null;
    }
}
