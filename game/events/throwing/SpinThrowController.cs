// What the spin-throw controllers share: the thrower spawned below the controller with the
// implement in the hand and the marker on its back, the launch line, the release that throws a new
// implement from the hand's pose with one push and a spin, the weak drop, the measurement where
// the implement comes down, the pause that holds a thrown implement in the air, and the result
// text. Each discipline's controller holds its own states and numbers and calls these.
//
// The engine work (the athlete and the implement objects, the scene's marks, the frame's time)
// sits in a few virtual members so that the rules run on their own in tests. Main thread only.
using System.Globalization;
using Common.InGame;
using OrvikEngine;

public abstract class SpinThrowController : GameBehaviour
{
    public const string ResultFormat = "{0:0.00} m";
    public static readonly Vector3 ReleaseTorque = new Vector3(0.0f, 0.0f, -50.0f);
    public static readonly Vector3 DropDirection = new Vector3(-3.0f, 0.0f, 10.0f);
    // The implement leaves the hand once the release's progress passes this.
    public const float LeaveHand = 0.1f;
    // Seconds of flight before a landing is judged.
    public const float MinimumFlight = 1.0f;

    IThrowImplement m_Thrown;
    bool m_Measuring;
    bool m_HasThrow;
    Vector3 m_SavedVelocity;
    Vector3 m_LaunchDirection = Vector3.Forward;

    public IGameFlow Flow { get; set; }
    public NetworkInterpolationBase Interpolation { get; set; }
    // Set at each spawn.
    public IThrowImplement HeldImplement { get; set; }
    public Transform Marker { get; set; }
    public Vector3 MeasuringReference { get; set; }

    public float Progress { get; set; }
    public bool Thrown { get; private set; }
    public bool Released { get; private set; }
    public float Distance { get; private set; }
    public Vector3 ReleasePosition { get; protected set; }
    public IThrowImplement ThrownImplement { get { return m_Thrown; } }
    public Vector3 LaunchDirection { get { return m_LaunchDirection; } }

    // How steeply throws go up: y := lift × the launch line's length.
    protected abstract float LaunchLift { get; }
    // Where the athlete stands below the controller, and the implement in the hand bone.
    protected abstract Vector3 AthleteOffset { get; }
    protected abstract Vector3 HandOffset { get; }
    protected abstract string ImplementPrefab { get; }
    // Starts each log line.
    protected abstract string LogPrefix { get; }
    // The discipline's animation on a new athlete.
    protected abstract void AttachAnimation(GameObject athlete);
    // Before the athlete is destroyed: its animation lets go of the scene.
    protected abstract void DetachAnimation(GameObject athlete);

    // Throws go up at atan(lift) from the launch line, whatever its own slope.
    public void SetLaunchLine(Vector3 start, Vector3 end)
    {
        Vector3 v = end - start;
        float length = v.Length;
        v.y = LaunchLift * length;
        m_LaunchDirection = v.Normalized;
    }

    protected bool Acting
    {
        get { return GameSession.Instance.GameMode != GameModeEnum.TwoDevices || Flow == null || Flow.IsLocalTurn(); }
    }

    // The attempt starts without a throw; the player in turn is spawned (in two-device play player
    // two beside nobody, in every other case player one alone).
    protected void ResetThrow()
    {
        Thrown = false;
        Released = false;
        Distance = 0.0f;
        m_HasThrow = false;
    }

    protected void SpawnPlayerInTurn()
    {
        CurrentPlayerEnum player = Flow == null ? CurrentPlayerEnum.PlayerOne : Flow.GetCurrentPlayer();
        if (GameSession.Instance.GameMode == GameModeEnum.SinglePlayer || player == CurrentPlayerEnum.PlayerOne)
        {
            RemoveAthlete(CurrentPlayerEnum.PlayerTwo.ToString());
            RemoveAthlete(CurrentPlayerEnum.PlayerOne.ToString());
            SpawnAthlete(CurrentPlayerEnum.PlayerOne, GameSession.Instance.PlayerOneProfile);
        }
        else
        {
            RemoveAthlete(CurrentPlayerEnum.PlayerOne.ToString());
            SpawnAthlete(CurrentPlayerEnum.PlayerTwo, GameSession.Instance.PlayerTwoProfile);
        }
    }

    protected void RemoveBothAthletes()
    {
        RemoveAthlete(CurrentPlayerEnum.PlayerTwo.ToString());
        RemoveAthlete(CurrentPlayerEnum.PlayerOne.ToString());
    }

    // The push at `angle` degrees about world up from the launch direction, `power` strong. The
    // acting device measures where the implement comes down; the watching device shows the
    // distance the peer sends.
    public void Release(float angle, float power)
    {
        Released = true;
        Vector3 force = Quaternion.AngleAxis(angle, Vector3.Up) * m_LaunchDirection * power;
        if (!Throw(force))
            return;
        if (GameSession.Instance.GameMode != GameModeEnum.TwoDevices || Acting)
        {
            m_Thrown.Landed += MeasureThrow;
            m_Measuring = true;
        }
        else
        {
            m_HasThrow = true;
        }
    }

    // Out of the hand, weakly and unmeasured.
    public void Drop(float power)
    {
        Released = true;
        Throw(DropDirection * (0.3f * power));
    }

    // A new implement from the hand's pose, pushed once; the one in the hand disappears.
    bool Throw(Vector3 force)
    {
        RemoveThrownImplement();
        m_Thrown = MakeImplement();
        if (m_Thrown == null)
        {
            GameLog.Print(LogPrefix + "nothing to throw");
            return false;
        }
        if (HeldImplement != null)
        {
            m_Thrown.PlaceAt(HeldImplement.Position, HeldImplement.Rotation);
            HeldImplement.SetShown(false);
        }
        m_Thrown.Launch(force, ReleaseTorque);
        Thrown = true;
        return true;
    }

    void MeasureThrow()
    {
        if (m_Thrown == null)
            return;
        Distance = Vector3.Distance(MeasuringReference, m_Thrown.Position);
        m_HasThrow = true;
    }

    protected void RemoveThrownImplement()
    {
        if (m_Thrown == null)
            return;
        if (m_Measuring)
            m_Thrown.Landed -= MeasureThrow;
        m_Measuring = false;
        m_Thrown.Remove();
        m_Thrown = null;
    }

    protected bool ThrownImplementLanded
    {
        get { return m_Thrown != null && m_Thrown.IsLanded; }
    }

    // Holds this attempt's thrown implement in the air, or lets it go on; only one that is thrown
    // and still flying is touched.
    protected void HoldThrownImplement(bool paused)
    {
        if (!Thrown || m_Thrown == null || m_Thrown.IsLanded)
            return;
        if (paused)
        {
            m_SavedVelocity = m_Thrown.Velocity;
            m_Thrown.Kinematic = true;
        }
        else
        {
            m_Thrown.Kinematic = false;
            m_Thrown.Velocity = m_SavedVelocity;
        }
    }

    public void SetDistance(float distance)
    {
        Distance = distance;
    }

    // The distance as shown, or empty without a measured throw.
    public string ResultText
    {
        get { return m_HasThrow ? string.Format(CultureInfo.InvariantCulture, ResultFormat, Distance) : string.Empty; }
    }

    public Transform AthleteTransform { get { return transform; } }
    public Transform MarkerTransform { get { return Marker; } }

    // The thrown implement while there is one, else the one in the hand.
    public Transform FocusTransform
    {
        get
        {
            if (m_Thrown != null)
                return m_Thrown.Transform;
            return HeldImplement == null ? null : HeldImplement.Transform;
        }
    }

    // The engine's side, replaced in tests.

    protected internal virtual float FrameTime()
    {
        return OrvikEngine.Time.deltaTime;
    }

    // The measuring reference and the launch line, by their objects' names.
    protected virtual void FindSceneMarks()
    {
        GameObject reference = GameObject.Find(ContentNames.MeasuringReference);
        if (reference != null)
            MeasuringReference = reference.transform.position;
        GameObject start = GameObject.Find(ContentNames.LaunchStart);
        GameObject end = GameObject.Find(ContentNames.LaunchEnd);
        if (start != null && end != null)
            SetLaunchLine(start.transform.position, end.transform.position);
        else
            GameLog.Print(LogPrefix + "no launch line in the scene");
    }

    protected virtual Vector3 MarkerPosition()
    {
        return Marker == null ? Vector3.Zero : Marker.position;
    }

    protected virtual IThrowImplement MakeImplement()
    {
        GameObject implement = NewImplementObject();
        return implement == null ? null : implement.GetComponent(typeof(ThrownBody)) as ThrownBody;
    }

    GameObject NewImplementObject()
    {
        GameObject prefab = Resources.Load(ImplementPrefab, typeof(GameObject)) as GameObject;
        if (prefab == null)
        {
            GameLog.Print(LogPrefix + "no prefab at " + ImplementPrefab);
            return null;
        }
        return OrvikEngine.Object.Instantiate(prefab) as GameObject;
    }

    // The player's athlete below the controller, named after the player, with the implement in its
    // hand and the marker on its back.
    protected virtual void SpawnAthlete(CurrentPlayerEnum player, PlayerProfile profile)
    {
        AthleteModifiers.Instance.Reset(profile.AthleteIndex);
        AthleteLoader loader = OrvikEngine.Object.FindObjectOfType(typeof(AthleteLoader)) as AthleteLoader;
        GameObject athlete = loader == null ? null : loader.SpawnAthlete(profile.AthleteIndex, true, 0);
        if (athlete == null)
        {
            GameLog.Print(LogPrefix + "no athlete to spawn");
            return;
        }
        athlete.name = player.ToString();
        athlete.transform.parent = transform;
        athlete.transform.localPosition = AthleteOffset;
        athlete.transform.localRotation = Quaternion.Identity;
        AttachAnimation(athlete);
        Marker = null;
        HeldImplement = null;
        foreach (Component part in athlete.GetComponentsInChildren(typeof(Transform), true))
        {
            Transform bone = (Transform)part;
            if (Marker == null && bone.name == ContentNames.ThrowerMarkerBone)
                Marker = bone;
            if (HeldImplement == null && bone.name == ContentNames.ThrowerHandBone)
            {
                GameObject implement = NewImplementObject();
                if (implement == null)
                    continue;
                implement.transform.parent = bone;
                implement.transform.localPosition = HandOffset;
                implement.transform.localRotation = Quaternion.Identity;
                HeldImplement = implement.GetComponent(typeof(ThrownBody)) as ThrownBody;
            }
        }
    }

    protected virtual void RemoveAthlete(string name)
    {
        GameObject athlete = GameObject.Find(name);
        if (athlete == null)
            return;
        DetachAnimation(athlete);
        OrvikEngine.Object.Destroy(athlete);
    }
}
