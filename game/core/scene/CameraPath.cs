// A camera path laid out in the scene: path points are its children, and the curve through them is
// a Bezier spline evaluated by a parameter, divided by Scale first. With ConstantSpeed it keeps an
// arc-length table, built at start, for PointAhead. The disciplines' paths derive from it.
// Main thread only.
using System;
using System.Collections.Generic;
using OrvikEngine;

public class CameraPath : MonoBehaviour, ICameraPath
{
    public const string NoLengthTableMessage = "Camera path: PointAhead needs ConstantSpeed";
    const int kGizmoStepsPerSegment = 16;

    public bool ConstantSpeed = false;
    public bool ShowPath = true;
    public bool ShowPoints = true;
    public bool Closed = false;
    public float Scale = 1.0f;

    public List<IPathPoint> PathPoints { get; private set; }
    public BezierSpline Spline { get; private set; }

    bool ICameraPath.ShowPath { get { return ShowPath; } }
    bool ICameraPath.ShowPoints { get { return ShowPoints; } }

    // The points are collected on waking so that every Start that follows can evaluate.
    public virtual void Awake()
    {
        CollectPoints();
    }

    public virtual void Start()
    {
        if (ConstantSpeed)
            Spline.BuildLengthTable(Closed);
    }

    // Every path point among the children, in hierarchy order.
    public void CollectPoints()
    {
        Component[] found = GetComponentsInChildren(typeof(IPathPoint));
        IPathPoint[] points = new IPathPoint[found.Length];
        for (int i = 0; i < found.Length; ++i)
            points[i] = (IPathPoint)found[i];
        PathPoints = new List<IPathPoint>(points);
        Spline = new BezierSpline(points);
    }

    public Vector3 PointAt(float t)
    {
        EnsureSpline();
        return Spline.Evaluate(t / Scale, Closed);
    }

    public Vector3 PointAhead(float distance, float t)
    {
        if (!ConstantSpeed)
            throw new Exception(NoLengthTableMessage);
        EnsureSpline();
        float u = t / Scale;
        float s = Spline.LengthAtParam(u);
        return Spline.Evaluate(Spline.ParamAtLength(distance + s), Closed);
    }

    // A path asked before it woke (added to an inactive object) collects its points then.
    void EnsureSpline()
    {
        if (Spline == null)
            CollectPoints();
    }

    // Only the editor sends this.
    void OnDrawGizmos()
    {
        EnsureSpline();
        int count = Spline.PathPoints.Count;
        if (ShowPoints)
        {
            foreach (IPathPoint point in Spline.PathPoints)
                Gizmos.DrawIcon(point.Position, EditorIconMarker.IconName);
        }
        int segments = Closed ? count : count - 1;
        if (!ShowPath || segments < 1)
            return;
        int steps = segments * kGizmoStepsPerSegment;
        Vector3 previous = Spline.Evaluate(0.0f, Closed);
        for (int i = 1; i <= steps; ++i)
        {
            // An open path's last step stops just short of 1, which wraps to the first point.
            float t = (float)i / steps;
            if (!Closed && i == steps)
                t = 0.9999f;
            Vector3 next = Spline.Evaluate(t, Closed);
            Gizmos.DrawLine(previous, next);
            previous = next;
        }
    }
}
