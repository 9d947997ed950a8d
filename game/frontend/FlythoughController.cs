// Moves its camera along the camera path beside it (a child of the same parent) while a
// presentation state runs: each frame it looks at the path's point at distance / duration and
// moves halfway there, so the camera eases after the point. It starts halted; the flythrough
// manager resets, starts and halts it as the game flow's state changes. With loop cleared it halts
// itself once the distance passes limit. Main thread only.
using System;
using OrvikEngine;

public class FlythoughController : MonoBehaviour, IFlythroughController
{
    const string kLogPrefix = "Flythrough: ";

    public CameraPath path;
    [SerializeField] float m_Distance;
    [SerializeField] bool m_Finished = true;
    // Seconds for the whole path (distance counts seconds).
    [SerializeField] float m_Duration = 10.0f;
    public bool loop = true;
    public float limit;

    // The frame's length; tests give their own.
    internal Func<float> frameTime = () => Time.deltaTime;

    bool m_ReportedNoPath;
    bool m_ReportedDuration;

    public float distance
    {
        get { return m_Distance; }
        set { m_Distance = value; }
    }

    public bool finished
    {
        get { return m_Finished; }
        set { m_Finished = value; }
    }

    public float duration
    {
        get { return m_Duration; }
        set { m_Duration = value; }
    }

    public void Awake()
    {
        FindPath();
    }

    public void LookAhead()
    {
        if (HasPath())
            transform.LookAt(path.PointAt(0.01f));
    }

    public void ResetToStart()
    {
        if (HasPath())
        {
            transform.position = path.PointAt(0f);
            transform.LookAt(path.PointAt(0.1f));
        }
        distance = 0f;
    }

    public void Update()
    {
        if (finished || !HasPath())
            return;
        if (!loop && distance > limit)
        {
            finished = true;
            return;
        }
        if (!(duration > 0f))
        {
            // A path of no length in time would put the camera at infinity.
            if (!m_ReportedDuration)
                GameLog.Print(kLogPrefix + name + " has a duration of " + duration + " s; it stays where it is");
            m_ReportedDuration = true;
            return;
        }
        distance += FrameTime();
        Vector3 target = path.PointAt(distance / duration);
        transform.LookAt(target);
        transform.position = Vector3.Lerp(transform.position, target, 0.5f);
    }

    protected virtual float FrameTime()
    {
        return frameTime();
    }

    void FindPath()
    {
        Transform parent = transform.parent;
        if (parent != null)
            path = (CameraPath)parent.GetComponentInChildren(typeof(CameraPath));
    }

    // A controller used before it woke looks for its path then; without one it stays where it
    // is, said once.
    bool HasPath()
    {
        if (path == null)
            FindPath();
        if (path == null && !m_ReportedNoPath)
        {
            m_ReportedNoPath = true;
            GameLog.Print(kLogPrefix + name + " has no camera path beside it and stays where it is");
        }
        return path != null;
    }
}
