// A spin throw's camera: the presentation flythroughs, the athlete in the circle, a view behind
// the release point during the spin, the flying implement, and a fixed landing view 2 s after the
// landing or the drop (at once when the implement never left the hand). Each discipline gives its
// offset in the circle and passes its controller's states on by number. Main thread only.
using System.Collections;
using Common.InGame;
using OrvikEngine;

public abstract class SpinThrowCamera : FollowCamera
{
    public const float LandingDelay = 2.0f;
    public Vector3 Offset = new Vector3(1.0f, 0.0f, 0.0f);
    public float Distance = 1.0f;
    public float Height = 0.0f;
    public float HeightDamping = 2.0f;
    public float RotationDamping = 3.0f;

    ISpinThrowAttempt m_Controller;
    IGameFlow m_Flow;
    IFlythroughManager m_Flythroughs;
    Transform m_Anchor;
    Transform m_LandingView;
    Transform m_SpinAim;
    Transform m_Target;
    // Ends the landing view's wait when a newer one starts.
    int m_LandingRun;

    public bool LandingShown { get; private set; }

    public void Start()
    {
        m_Controller = FindAttempt();
        m_Flow = SceneLocator.FindGameFlow();
        m_Flythroughs = SceneLocator.FindFlythroughManager();
        m_Anchor = Named(ContentNames.CircleAnchor);
        m_LandingView = Named(ContentNames.LandingView);
        m_SpinAim = Named(ContentNames.SpinAim);
        if (m_Flow != null)
            m_Flow.GameStateChanged += OnGameStateChanged;
        HearController(true);
        if (m_Flythroughs != null)
            m_Flythroughs.ActiveCameraChanged += OnFlythroughChanged;
    }

    public void OnDestroy()
    {
        if (m_Flow != null)
            m_Flow.GameStateChanged -= OnGameStateChanged;
        HearController(false);
        if (m_Flythroughs != null)
            m_Flythroughs.ActiveCameraChanged -= OnFlythroughChanged;
    }

    // The view's offset from the circle's anchor from the attempt's action on.
    protected abstract Vector3 CircleOffset { get; }
    protected abstract ISpinThrowAttempt FindAttempt();
    // Subscribes to the discipline's controller (or lets go of it), which calls OnAthleteState.
    protected abstract void HearController(bool hear);

    static Transform Named(string name)
    {
        GameObject found = GameObject.Find(name);
        if (found == null)
        {
            GameLog.Print("Throw camera: no " + name + " in the scene");
            return null;
        }
        return found.transform;
    }

    public void OnGameStateChanged(GameState state)
    {
        switch (state)
        {
        case GameState.Welcome:
        case GameState.WelcomeAlternate:
        case GameState.Presentation:
        case GameState.GetReady:
        case GameState.Initial:
            Distance = 1.0f;
            Height = 0.0f;
            break;
        case GameState.InAction:
            m_Target = m_Anchor;
            Offset = CircleOffset;
            if (m_Anchor != null)
            {
                transform.position = m_Anchor.position + Offset;
                transform.rotation = m_Anchor.rotation;
            }
            Height = 2.0f;
            break;
        }
    }

    public void OnFlythroughChanged(Transform flythrough)
    {
        if (JumpOnto(flythrough))
            m_Target = flythrough;
    }

    protected void OnAthleteState(int state)
    {
        if (state == ThrowStates.Landed || state == ThrowStates.Dropped)
        {
            LandingShown = false;
            GameClock.Current.StartRoutine(this, LandingAfterDelay(++m_LandingRun));
        }
        else if (state == ThrowStates.NoRelease)
        {
            ++m_LandingRun;
            ShowLanding();
        }
    }

    IEnumerator LandingAfterDelay(int run)
    {
        yield return GameClock.Current.WaitSeconds(LandingDelay);
        if (run == m_LandingRun)
            ShowLanding();
    }

    void ShowLanding()
    {
        LandingShown = true;
        JumpToLandingView();
    }

    protected virtual void JumpToLandingView()
    {
        if (m_LandingView == null)
            return;
        transform.position = m_LandingView.position;
        LookAtMarker();
    }

    void LookAtMarker()
    {
        Transform marker = m_Controller == null ? null : m_Controller.MarkerTransform;
        if (marker != null)
            transform.LookAt(marker.position + new Vector3(0.0f, 1.5f, 0.0f));
    }

    public override void OnUpdate()
    {
        if (m_Flow == null || m_Target == null)
            return;
        float dt = Time.deltaTime;
        switch (m_Flow.CurrentState)
        {
        case GameState.Presentation:
        case GameState.GetReady:
            FollowBehind(m_Target, Distance, Height, HeightDamping, RotationDamping, dt);
            break;
        case GameState.InAction:
            InActionView(dt);
            break;
        case GameState.AttemptOver:
            Transform marker = m_Controller == null ? null : m_Controller.MarkerTransform;
            if (marker == null)
                break;
            transform.RotateAround(marker.position, Vector3.Up, 0.1f);
            LookAtMarker();
            break;
        }
    }

    void InActionView(float dt)
    {
        if (m_Controller == null)
            return;
        switch (m_Controller.StateNumber)
        {
        case ThrowStates.Ready:
        {
            Vector3 goal = new Vector3(m_Anchor.position.x, 0.0f, m_Anchor.position.z) + Offset;
            transform.position = Vector3.Lerp(transform.position, goal, dt);
            transform.LookAt(m_Anchor);
            break;
        }
        case ThrowStates.Spin:
            SpinView(dt);
            break;
        case ThrowStates.Release:
            if (m_Controller.Thrown)
                ImplementView(dt);
            else
                SpinView(dt);
            break;
        case ThrowStates.Flight:
        case ThrowStates.Landed:
            ImplementView(dt);
            break;
        case ThrowStates.ValidThrow:
        case ThrowStates.Foul:
            if (!LandingShown)
                ImplementView(dt);
            break;
        }
    }

    // Behind the release point, looking past it towards the aim point.
    void SpinView(float dt)
    {
        if (m_SpinAim == null)
            return;
        Vector3 camera = transform.position;
        Vector3 r = m_Controller.ReleasePosition;
        r.y = camera.y;
        Vector3 p = m_SpinAim.position;
        p.y = camera.y;
        Vector3 d = (p - camera).Normalized;
        transform.position = Vector3.Lerp(camera, r - d * 1.2f, 10.0f * dt);
        transform.LookAt(m_Controller.ReleasePosition);
    }

    void ImplementView(float dt)
    {
        Transform focus = m_Controller.FocusTransform;
        if (focus == null)
            return;
        Vector3 goal = new Vector3(focus.position.x, 0.0f, focus.position.z) + Offset;
        transform.position = Vector3.Lerp(transform.position, goal, 3.0f * dt);
        transform.LookAt(focus);
    }
}
