// The camera path of a running scene: a discipline camera path whose nodes the cameras can move
// as a whole or one by one. The disciplines' paths differ only in their node layout.
// Main thread only.
using System.Collections.Generic;
using OrvikEngine;

public abstract class RunningCameraPath : DisciplineCameraPath, IRunningCameraPath
{
    // Indices out of range throw the list's index error: a path with fewer than three nodes
    // must not be raised.
    public void RaiseMiddleNodes(float height)
    {
        List<IPathPoint> nodes = Nodes;
        nodes[1].Position += new Vector3(0.0f, height * 0.5f, 0.0f);
        nodes[2].Position += new Vector3(0.0f, height, 0.0f);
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
}
