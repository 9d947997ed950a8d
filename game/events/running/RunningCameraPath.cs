// The camera path of a running scene: a CameraPath whose nodes the cameras can move as a whole
// or one by one. The node layout is scene data; the disciplines' paths differ only in it.
// The spline reads the nodes' positions at every evaluation, so nothing here rebuilds it.
// Main thread only.
using System.Collections.Generic;
using OrvikEngine;

public abstract class RunningCameraPath : CameraPath, IRunningCameraPath
{
    // Captured once per scene: a second capture appends, and the restore would then run past
    // the last node.
    internal readonly List<Vector3> savedNodePositions = new List<Vector3>();

    // Indices out of range throw the list's index error: a path with fewer than three nodes
    // must not be raised.
    public void RaiseMiddleNodes(float height)
    {
        List<IPathPoint> nodes = Nodes;
        nodes[1].Position += new Vector3(0.0f, height * 0.5f, 0.0f);
        nodes[2].Position += new Vector3(0.0f, height, 0.0f);
    }

    // Writes the nodes in order, so a list longer than the path stops at the first missing
    // node with the existing ones already restored.
    public void RestoreNodePositions()
    {
        List<IPathPoint> nodes = Nodes;
        for (int i = 0; i < savedNodePositions.Count; ++i)
            nodes[i].Position = savedNodePositions[i];
    }

    public void ResetRotation()
    {
        transform.rotation = Quaternion.Identity;
    }

    public void CaptureNodePositions()
    {
        foreach (IPathPoint node in Nodes)
            savedNodePositions.Add(node.Position);
    }

    public void SetFirstNodePosition(Vector3 point)
    {
        Nodes[0].Position = point;
    }

    // Moves the path object, so every node keeps its place relative to the first.
    public void AlignFirstNodeTo(Vector3 point)
    {
        Vector3 offset = Nodes[0].Position - point;
        transform.position -= offset;
    }

    // A path asked before it woke collects its nodes then.
    List<IPathPoint> Nodes
    {
        get
        {
            if (PathPoints == null)
                CollectPoints();
            return PathPoints;
        }
    }
}
