// A shaping handle of a path point, a child of the point's object. Its side is set in the scene.
// Main thread only.
using OrvikEngine;

public class PathHandle : MonoBehaviour, IPathHandle
{
    public const int InSide = 1;
    public const int OutSide = 2;

    // InSide or OutSide.
    public int Side;

    int IPathHandle.Side { get { return Side; } }

    public Vector3 Position
    {
        get { return transform.position; }
        set { transform.position = value; }
    }

    // Only the editor sends this: a dragged handle keeps its partner on the line through the
    // point, so the curve stays smooth there.
    void OnDrawGizmos()
    {
        Transform parent = transform.parent;
        PathPoint point = parent != null ? parent.GetComponent(typeof(PathPoint)) as PathPoint : null;
        if (point != null)
            point.MirrorHandles(this, point.Position - Position);
    }
}
