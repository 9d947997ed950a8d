// A discipline's camera path: a CameraPath whose node positions can be captured once and
// restored after the cameras moved the path or its nodes. The node layout is scene data. The
// spline reads the nodes' positions at every evaluation, so nothing here rebuilds it.
// Main thread only.
using System.Collections.Generic;
using OrvikEngine;

public abstract class DisciplineCameraPath : CameraPath
{
    // Captured once per scene: a second capture appends, and the restore would then run past
    // the last node.
    internal readonly List<Vector3> savedNodePositions = new List<Vector3>();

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

    // A path asked before it woke collects its nodes then.
    protected List<IPathPoint> Nodes
    {
        get
        {
            if (PathPoints == null)
                CollectPoints();
            return PathPoints;
        }
    }
}
