// A running event's camera: follows the flythrough rig or the athlete's camera target with the
// rig's values for the game state, and orbits the athlete after the run. Its per-frame work
// stops while paused. A discipline names its controller. Main thread only.
using System;
using Common.InGame;
using OrvikEngine;

public abstract class RunningCamera<TState> : FollowCamera where TState : struct
{
    public Transform target;
    public RunningCameraRig rig;
    IGameFlow m_Flow;
    IRunningController<TState> m_Controller;
    IFlythroughManager m_Flythroughs;

    protected RunningCamera(RunningTraits traits)
    {
        rig = new RunningCameraRig(traits);
    }

    protected abstract IRunningController<TState> FindController();

    public void Start()
    {
        m_Controller = FindController();
        m_Flow = SceneLocator.FindGameFlow();
        m_Flythroughs = SceneLocator.FindFlythroughManager();
        if (m_Flow != null)
            m_Flow.GameStateChanged += OnGameStateChanged;
        if (m_Controller != null)
            m_Controller.PlayerStateChanged += OnAthleteStateChanged;
        else
            GameLog.Print("Camera: the scene has no controller of " + rig.Traits.Name);
        if (m_Flythroughs != null)
            m_Flythroughs.ActiveCameraChanged += OnFlythroughChanged;
    }

    public void OnDestroy()
    {
        if (m_Flow != null)
            m_Flow.GameStateChanged -= OnGameStateChanged;
        if (m_Controller != null)
            m_Controller.PlayerStateChanged -= OnAthleteStateChanged;
        if (m_Flythroughs != null)
            m_Flythroughs.ActiveCameraChanged -= OnFlythroughChanged;
    }

    public override void OnUpdate()
    {
        if (m_Flow == null)
            return;
        switch (m_Flow.CurrentState)
        {
        case GameState.Presentation:
        case GameState.GetReady:
            SmoothFollow();
            break;
        case GameState.InAction:
            RunningFollow();
            break;
        case GameState.AttemptOver:
            Orbit();
            break;
        }
    }

    public void OnGameStateChanged(GameState state)
    {
        if (rig.OnGameState(state))
            target = CameraTarget();
    }

    public void OnAthleteStateChanged(TState state)
    {
        if (rig.TakesTargetOn(Convert.ToInt32(state)))
            target = CameraTarget();
    }

    // The flythrough's camera takes over at once, without smoothing.
    public void OnFlythroughChanged(Transform flythrough)
    {
        if (JumpOnto(flythrough))
            target = flythrough;
    }

    Transform CameraTarget()
    {
        return m_Controller != null ? m_Controller.GetCameraTarget() : null;
    }

    void SmoothFollow()
    {
        if (target == null)
            return;
        Vector3 position = transform.position;
        rig.SmoothFollow(target.position, target.eulerAngles.y, ref position, transform.eulerAngles.y, FrameTime());
        transform.position = position;
        transform.LookAt(target);
    }

    void RunningFollow()
    {
        if (target == null || m_Controller == null)
            return;
        Vector3 position = transform.position;
        Vector3 lookAt;
        if (!rig.RunningFollow(Convert.ToInt32(m_Controller.GetPlayerState()), target.position, ref position, out lookAt,
                               FrameTime()))
            return;
        transform.position = position;
        transform.LookAt(lookAt);
    }

    void Orbit()
    {
        Transform pivot = CameraTarget();
        if (pivot == null)
            return;
        transform.RotateAround(pivot.position, Vector3.Up, RunningCameraRig.OrbitDegreesPerFrame);
    }

    protected internal virtual float FrameTime()
    {
        return Time.deltaTime;
    }
}
