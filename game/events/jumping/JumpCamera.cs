// The event camera of a jump: it jumps onto each flythrough as the flythrough manager switches to
// it and follows it smoothly in the presentation and the set position, stands at the discipline's
// fixed view while the bar is set (where it has one), shows the attempt as the discipline chooses,
// and circles the athlete slowly after it. A discipline gives its controller, its views and what
// its game states set. Main thread only.
using Common.InGame;
using OrvikEngine;

public abstract class JumpCamera : GameBehaviour
{
    public const float OrbitDegrees = 0.1f;

    public IGameFlow flow;
    public IFlythroughManager flythroughs;
    public Transform target;
    public float distance;
    public float height;
    public float heightDamping = 2.0f;
    public float rotationDamping = 3.0f;

    protected JumpCamera(float startDistance)
    {
        distance = startDistance;
    }

    // Finds the controller and subscribes to its states, or unsubscribes.
    protected abstract void FollowController(bool follow);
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

    protected internal abstract void OnGameStateChanged(GameState state);

    public void Start()
    {
        flow = SceneLocator.FindGameFlow();
        flythroughs = SceneLocator.FindFlythroughManager();
        FollowController(true);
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
        FollowController(false);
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

    // Behind the target at the follow distance, turning to its yaw and rising to its height plus
    // the follow height, damped.
    void Follow()
    {
        if (target == null)
            return;
        float dt = Time.deltaTime;
        float wantedAngle = target.eulerAngles.y;
        float wantedHeight = target.position.y + height;
        float angle = Mathf.LerpAngle(transform.eulerAngles.y, wantedAngle, rotationDamping * dt);
        float y = Mathf.Lerp(transform.position.y, wantedHeight, heightDamping * dt);
        Vector3 place = target.position - Quaternion.Euler(0.0f, angle, 0.0f) * Vector3.Forward * distance;
        transform.position = new Vector3(place.x, y, place.z);
        transform.LookAt(target);
    }

    // A switch to no flythrough keeps the target.
    internal void OnFlythroughChanged(Transform flythrough)
    {
        if (flythrough == null)
            return;
        target = flythrough;
        transform.position = flythrough.position;
        transform.rotation = flythrough.rotation;
    }
}
