// A chain of cubic Bezier segments through path points: point i, its out handle, point i + 1's
// in handle, point i + 1. Positions are read at every evaluation, so moving points and handles
// moves the curve; the arc-length table is a snapshot taken when it is built. Main thread only.
using System;
using System.Collections.Generic;
using OrvikEngine;

public class BezierSpline
{
    public const int SampleCount = 1000;
    const float kSampleStep = 0.001f;

    public readonly List<IPathPoint> PathPoints;
    // Cumulative arc length and parameter of each sample; the table covers 0 to 0.999.
    public readonly float[] Lengths = new float[SampleCount];
    public readonly float[] Params = new float[SampleCount];
    public float TotalLength;

    bool m_ReportedEmpty;

    public BezierSpline(IPathPoint[] points)
    {
        PathPoints = points != null ? new List<IPathPoint>(points) : new List<IPathPoint>();
    }

    // t wraps round 1 (so 1 is the first point again and -0.25 is 0.75). A path without points
    // is a broken scene: it gives the origin and says so once, rather than failing every frame.
    public Vector3 Evaluate(float t, bool closed)
    {
        int count = PathPoints.Count;
        if (count == 0)
        {
            if (!m_ReportedEmpty)
                GameLog.Print("Camera path: no points to follow");
            m_ReportedEmpty = true;
            return Vector3.Zero;
        }
        // A parameter from a zero duration or a division gone wrong must not index out of range.
        if (float.IsNaN(t) || float.IsInfinity(t))
            t = 0.0f;
        t = t % 1.0f;
        if (t < 0.0f)
            t += 1.0f;
        int segments = closed ? count : count - 1;
        float scaled = t * segments;
        int k = (int)Math.Floor(scaled);
        float u = scaled - k;
        IPathPoint from = PathPoints[Wrap(k, count)];
        IPathPoint to = PathPoints[Wrap(k + 1, count)];
        Vector3 p0 = from.Position;
        Vector3 p1 = HandlePosition(from.OutHandle, p0);
        Vector3 p3 = to.Position;
        Vector3 p2 = HandlePosition(to.InHandle, p3);
        float s = 1.0f - u;
        return p0 * (s * s * s) + p1 * (3.0f * u * s * s) + p2 * (3.0f * u * u * s) + p3 * (u * u * u);
    }

    // Samples the curve 1000 times from 0 in steps of 0.001.
    public void BuildLengthTable(bool closed)
    {
        float length = 0.0f;
        Lengths[0] = 0.0f;
        Params[0] = 0.0f;
        Vector3 previous = Evaluate(0.0f, closed);
        for (int i = 1; i < SampleCount; ++i)
        {
            Vector3 p = Evaluate(i * kSampleStep, closed);
            length += Vector3.Distance(p, previous);
            Lengths[i] = length;
            Params[i] = i * kSampleStep;
            previous = p;
        }
        TotalLength = length;
    }

    // The parameter of the first sample past arc length s (wrapped round the total); no
    // interpolation between samples.
    public float ParamAtLength(float s)
    {
        s = s % TotalLength;
        if (s < 0.0f)
            s += TotalLength;
        for (int i = 0; i < SampleCount; ++i)
        {
            if (s < Lengths[i])
                return Params[i];
        }
        return Params[SampleCount - 1];
    }

    // The arc length of the first sample past parameter t (wrapped as Evaluate wraps it).
    public float LengthAtParam(float t)
    {
        t = t % 1.0f;
        if (t < 0.0f)
            t += 1.0f;
        for (int i = 0; i < SampleCount; ++i)
        {
            if (t < Params[i])
                return Lengths[i];
        }
        return Lengths[SampleCount - 1];
    }

    static int Wrap(int index, int count)
    {
        return index < count ? index : index % count;
    }

    // A point without that handle bends nothing: the segment leaves or enters it straight.
    static Vector3 HandlePosition(IPathHandle handle, Vector3 point)
    {
        return handle != null ? handle.Position : point;
    }
}
