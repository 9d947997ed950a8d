// A running discipline's athlete set-up over the discipline template: the remote athlete is
// spawned with the discipline's animation (remote), stands idle at the start, and each race frame
// takes its progress from the interpolated peer snapshots, shows the phase of its state's cycle
// and moves along its path in the race and the run-out. A discipline names its trajectory, event,
// traits and animation and lays out the two devices' lanes. Main thread only.
using System;
using Common.InGame;
using OrvikEngine;

public abstract class RunningAthleteSetup<TTrajectory, TState> : DisciplineAthleteSetup<TTrajectory, TState>,
    IRemoteAthleteStates<TState>, IRemoteAthlete<TState>
    where TTrajectory : class, IRunningTrajectory<TState>
    where TState : struct
{
    // The run cycle is shown this many times over the race path.
    const float kRaceCycles = 12.0f;

    internal AthleteLoader loader;
    internal NetworkInterpolationBase interpolation;
    internal EventStateMachineBase stateMachine;
    internal RunningAthleteAnimation<TState> athlete;
    internal NameMessageRelay contactRelay;

    public TState RemoteState
    {
        get { return remoteState; }
    }

    protected override void FindSceneParts()
    {
        object[] loaders = SceneLocator.Scene.FindObjectsOfType(typeof(AthleteLoader));
        loader = loaders.Length > 0 ? loaders[0] as AthleteLoader : null;
        if (GameSession.Instance.GameMode != GameModeEnum.TwoDevices)
            return;
        stateMachine = Roles.Find<EventStateMachineBase>(SceneLocator.FlowTag);
        interpolation = SceneLocator.FindNetworkInterpolation();
    }

    public override void OnUpdate()
    {
        if (flow == null || flow.CurrentState != GameState.InAction)
            return;
        int state = (int)(object)remoteState;
        if (state != 0 && interpolation != null)
        {
            interpolation.Interpolate();
            remoteProgress = interpolation.CurrentA;
        }
        ShowPhase(state);
        PlaceRemoteAthlete();
    }

    // The remote athlete's cycle: the start by its progress, the race cycle repeated along the
    // path, the run-out and the halt by their progress, each only while on its path.
    void ShowPhase(int state)
    {
        if (athlete == null || (state != 3 && remoteProgress > 1.0f))
            return;
        float phase;
        switch (state)
        {
        case 3:
        case 5:
        case 6:
            athlete.SetPhase(remoteState, remoteProgress);
            break;
        case 4:
            if (TryRacePhase(out phase))
                athlete.SetPhase(remoteState, phase);
            break;
        }
    }

    // The race cycle's phase; false shows none.
    protected virtual bool TryRacePhase(out float phase)
    {
        phase = remoteProgress * kRaceCycles;
        return true;
    }

    protected override void OnRemoteAthletePrepared()
    {
        if (athlete != null)
            athlete.PlayIdle();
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
        IRunningAthleteAnimation animation;
        NameMessageRelay marker = null;
        // The laps' athletes face backwards inside their anchor, as the local one does.
        Quaternion rotation = Traits.Laps ? Quaternion.Euler(0.0f, 180.0f, 0.0f) : Quaternion.Identity;
        AthleteSpawner.Spawn(AnimationType, loader, profile, name, transform, rotation, true, out animation, ref marker);
        athlete = animation as RunningAthleteAnimation<TState>;
        contactRelay = marker;
    }

    protected override void DestroyRemoteAthlete(string name)
    {
        AthleteSpawner.Destroy(name);
    }
}
