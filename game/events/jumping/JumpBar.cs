// A jump bar: its height, moved in fixed steps between two bounds by moving the mount that carries
// the pegs and the loose bar, and the loose bar's part in the attempt. Presentation puts every
// part back to its start pose at the presentation height; walking to the start resets the parts;
// the set position keeps the chosen height as the parts' reset pose; the attempt hands the loose
// bar to physics (on the acting device); its end freezes it. Pausing freezes the loose bar and
// resuming gives it back its flag from before the pause. In two-device play the acting device
// sends each height change. A discipline gives its bounds, names, body and peer. Main thread only.
using System.Collections.Generic;
using Common.InGame;
using OrvikEngine;

public abstract class JumpBar<TBody> : GameBehaviour, IJumpBar where TBody : ResettableBody
{
    public readonly List<IBarPart> parts = new List<IBarPart>();
    public TBody body;
    public IGameFlow flow;
    public Transform mount;
    public readonly SteppedBarHeight height;
    public Vector3 step;
    public bool moving;
    bool m_KinematicBeforePause;

    protected JumpBar(float stepMetres, float lowestMetres, float highestMetres, float presentationMetres)
    {
        height = new SteppedBarHeight(stepMetres, lowestMetres, highestMetres, presentationMetres);
        step = new Vector3(0.0f, stepMetres, 0.0f);
    }

    // The scene object that carries the pegs.
    protected abstract string MountName { get; }
    // The loose bar, the volume that must never meet the athlete, and the volume that must never
    // meet the loose bar.
    protected abstract string ColliderA { get; }
    protected abstract string ColliderB { get; }
    protected abstract string ColliderC { get; }
    // The loose bar's contact state, and the one it has when put back.
    protected abstract int CrossbarState();
    protected abstract int RestingState { get; }
    protected abstract Transform AthleteTransform();
    protected abstract void SendBarHeight(float metres);

    public float Height
    {
        get { return height.Metres; }
        set { height.Metres = value; }
    }

    public bool IsMoving { get { return moving; } }

    protected void StartBar()
    {
        flow = SceneLocator.FindGameFlow();
        if (flow != null)
            flow.GameStateChanged += OnGameStateChanged;
        FindSceneParts();
        PausedChanged += OnPausedChanged;
    }

    // The mount, the parts and the collision rules among the scene's objects.
    protected virtual void FindSceneParts()
    {
        GameObject mountObject = GameObject.Find(MountName);
        mount = mountObject != null ? mountObject.transform : null;
        FindParts();
        IgnoreCollisions();
    }

    public void OnDestroy()
    {
        if (flow != null)
            flow.GameStateChanged -= OnGameStateChanged;
    }

    void FindParts()
    {
        foreach (Component component in GetComponentsInChildren(typeof(MonoBehaviour), true))
        {
            IBarPart part = component as IBarPart;
            if (part == null)
                continue;
            parts.Add(part);
            if (part is TBody)
                body = (TBody)part;
        }
    }

    void IgnoreCollisions()
    {
        Collider a = null, b = null, c = null;
        foreach (Component component in GetComponentsInChildren(typeof(Collider), true))
        {
            Collider collider = (Collider)component;
            if (collider.name == ColliderA)
                a = collider;
            else if (collider.name == ColliderB)
                b = collider;
            else if (collider.name == ColliderC)
                c = collider;
        }
        if (a != null && c != null)
            Physics.IgnoreCollision(c, a);
        Transform athlete = AthleteTransform();
        if (b == null || athlete == null)
            return;
        foreach (Component component in athlete.GetComponentsInChildren(typeof(Collider)))
            Physics.IgnoreCollision(b, (Collider)component);
    }

    protected bool Watching()
    {
        return GameSession.Instance.GameMode == GameModeEnum.TwoDevices && flow != null && !flow.IsLocalTurn();
    }

    protected virtual void OnAttemptStart()
    {
    }

    internal void OnGameStateChanged(GameState state)
    {
        switch (state)
        {
        case GameState.Presentation:
            if (parts.Count == 0)
                break;
            // The mount too, so that a replayed event starts at the height it shows.
            MoveMount(height.Start - height.Metres);
            height.Metres = height.Start;
            foreach (IBarPart part in parts)
                part.RestoreInitialPose();
            break;
        case GameState.AttemptStart:
            foreach (IBarPart part in parts)
                part.ResetPose();
            OnAttemptStart();
            moving = false;
            break;
        case GameState.GetReady:
            foreach (IBarPart part in parts)
                part.CapturePose();
            break;
        case GameState.InAction:
            if (!Watching())
                SetKinematic(false);
            break;
        case GameState.AttemptOver:
            SetKinematic(true);
            break;
        }
    }

    Rigidbody CrossbarBody()
    {
        return body != null ? (Rigidbody)body.GetComponent(typeof(Rigidbody)) : null;
    }

    protected virtual void SetKinematic(bool kinematic)
    {
        Rigidbody rigidbody = CrossbarBody();
        if (rigidbody != null)
            rigidbody.isKinematic = kinematic;
    }

    protected virtual bool IsKinematic()
    {
        Rigidbody rigidbody = CrossbarBody();
        return rigidbody == null || rigidbody.isKinematic;
    }

    protected virtual void WakeUp()
    {
        Rigidbody rigidbody = CrossbarBody();
        if (rigidbody != null)
            rigidbody.WakeUp();
    }

    // A pause freezes the loose bar; the resume gives it back the flag it had.
    internal void OnPausedChanged(bool paused)
    {
        if (paused)
        {
            m_KinematicBeforePause = IsKinematic();
            SetKinematic(true);
            return;
        }
        SetKinematic(m_KinematicBeforePause);
        if (!Watching() && !m_KinematicBeforePause)
            WakeUp();
    }

    // Moves the mount by the height difference in metres.
    protected virtual void MoveMount(float metres)
    {
        if (mount != null)
            mount.position = mount.position + new Vector3(0.0f, metres, 0.0f);
    }

    public void MoveBar(bool up, int steps)
    {
        float moved = height.Move(up, steps);
        MoveMount(step.y * moved);
        if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices && flow != null && flow.IsLocalTurn())
            SendBarHeight(height.Metres);
    }

    public void SetHeight(float target)
    {
        float difference = height.Metres - target;
        int steps = (int)System.Math.Round(System.Math.Abs(difference) / height.Step, System.MidpointRounding.ToEven);
        if (difference > 0.0f)
            MoveBar(false, steps);
        else if (difference < 0.0f)
            MoveBar(true, steps);
    }

    // Without a loose bar nothing stands to be cleared.
    public bool IsKnocked()
    {
        return CrossbarState() != RestingState;
    }

    public void Freeze()
    {
        SetKinematic(true);
    }

    public void SetPose(Vector3 position, Quaternion rotation)
    {
        if (body == null)
            return;
        body.transform.position = position;
        body.transform.rotation = rotation;
    }

    public void SetMoving(bool value)
    {
        moving = value;
    }

    public Vector3 Position()
    {
        return body != null ? body.transform.position : Vector3.Zero;
    }

    public Quaternion Rotation()
    {
        return body != null ? body.transform.rotation : Quaternion.Identity;
    }
}
