// A jump's flight or phase curve: a discipline camera path that can be laid from a point towards
// a direction, and whose first segment can be raised and made straight (the flight's apex set by
// the run-up speed). The node layout is scene data. Main thread only.
using System.Collections.Generic;
using OrvikEngine;

public class JumpCameraPath : DisciplineCameraPath
{
    // Raises node 1 by the height and makes the segment from node 0 to node 1 a straight line:
    // its two handles at a third and two thirds of the way. Needs two nodes.
    public void RaiseAndStraighten(float height)
    {
        RaiseAndStraighten(Nodes, height);
    }

    public static void RaiseAndStraighten(IList<IPathPoint> nodes, float height)
    {
        IPathPoint first = nodes[0];
        IPathPoint second = nodes[1];
        second.Position = second.Position + new Vector3(0.0f, height, 0.0f);
        Vector3 span = second.Position - first.Position;
        float length = span.Length;
        Vector3 along = length > 0.0f ? span / length : Vector3.Zero;
        if (first.OutHandle != null)
            first.OutHandle.Position = first.Position + along * (length / 3.0f);
        if (second.InHandle != null)
            second.InHandle.Position = first.Position + along * (2.0f * length / 3.0f);
    }

    // Turns the path so that its backward axis points along the direction, then moves it so that
    // node 0 lies on the point. Needs one node.
    public void AlignTo(Vector3 point, Vector3 direction)
    {
        transform.rotation = Quaternion.FromToRotation(Vector3.Back, direction);
        Vector3 offset = Nodes[0].Position - point;
        transform.position = transform.position - offset;
    }
}
