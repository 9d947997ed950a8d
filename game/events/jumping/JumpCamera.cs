// The event camera of a jump: it jumps onto each flythrough as the flythrough manager switches to
// it and follows it smoothly in the presentation (from 1 m) and the set position (from the
// discipline's distance), stands at the discipline's fixed view while the bar is set (where it has
// one), shows the attempt as the discipline chooses (following 2 m higher), and circles the athlete
// slowly after it. A discipline gives its controller, its views and what its athlete's states and
// the attempt's start set. Main thread only.
using Common.InGame;
using OrvikEngine;

public abstract class JumpCamera<TState> : FollowCamera where TState : struct
{
    public const float OrbitDegrees = 0.1f;

    public IGameFlow flow;
    public IFlythroughManager flythroughs;
    public Transform target;
    public float distance;
    public float height;
    public float heightDamping = 2.0f;
    public float rotationDamping = 3.0f;

    IDisciplineController<TState> m_Followed;

    protected JumpCamera(float startDistance)
    {
        distance = startDistance;
    }

    // Finds the discipline's controller, whose states the camera then follows.
    protected abstract IDisciplineController<TState> FindController();
    // Finds the scene's views by name.
    protected virtual void FindViews()
    {
    }

    // The view while the bar is set; none leaves the camera where it is.
    protected virtual Transform FixedView { get { return null; } }
    // The point the camera circles after the attempt.
    protected abstract Transform OrbitCentre { get; }
    // Each frame of the attempt.
    protected abstract void AttemptView();

    // The follow distance in the set position.
    protected virtual float ReadyDistance { get { return 0.1f; } }

    protected internal virtual void OnGameStateChanged(GameState state)
    {
        switch (state)
        {
        case GameState.Initial:
        case GameState.Welcome:
        case GameState.WelcomeAlternate:
        case GameState.Presentation:
            distance = 1.0f;
            height = 0.0f;
            break;
        case GameState.GetReady:
            distance = ReadyDistance;
            height = 0.0f;
            break;
        case GameState.InAction:
            height = 2.0f;
            break;
        }
    }

    protected internal virtual void OnPlayerStateChanged(TState state)
    {
    }

    public void Start()
    {
        flow = SceneLocator.FindGameFlow();
        flythroughs = SceneLocator.FindFlythroughManager();
        m_Followed = FindController();
        if (m_Followed != null)
            m_Followed.PlayerStateChanged += OnPlayerStateChanged;
        if (flow != null)
            flow.GameStateChanged += OnGameStateChanged;
        if (flythroughs != null)
            flythroughs.ActiveCameraChanged += OnFlythroughChanged;
        FindViews();
    }

    public void OnDestroy()
    {
        if (flow != null)
            flow.GameStateChanged -= OnGameStateChanged;
        if (flythroughs != null)
            flythroughs.ActiveCameraChanged -= OnFlythroughChanged;
        if (m_Followed != null)
            m_Followed.PlayerStateChanged -= OnPlayerStateChanged;
    }

    protected static Transform FindTransform(string objectName)
    {
        GameObject found = GameObject.Find(objectName);
        return found != null ? found.transform : null;
    }

    public override void OnUpdate()
    {
        if (flow == null)
            return;
        switch (flow.CurrentState)
        {
        case GameState.Presentation:
        case GameState.GetReady:
            Follow();
            break;
        case GameState.AttemptStart:
            Transform view = FixedView;
            if (view != null)
            {
                transform.position = view.position;
                transform.rotation = view.rotation;
            }
            break;
        case GameState.InAction:
            AttemptView();
            break;
        case GameState.AttemptOver:
            Transform centre = OrbitCentre;
            if (centre != null)
                transform.RotateAround(centre.position, Vector3.Up, OrbitDegrees);
            break;
        }
    }

    void Follow()
    {
        if (target != null)
            FollowBehind(target, distance, height, heightDamping, rotationDamping, Time.deltaTime);
    }

    // A switch to no flythrough keeps the target.
    internal void OnFlythroughChanged(Transform flythrough)
    {
        if (JumpOnto(flythrough))
            target = flythrough;
    }
}
