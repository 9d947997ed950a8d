// A point of a camera path, a child of the path's object, with its in and out handles as its own
// children. The handles are found once, when the point wakes. Main thread only.
using OrvikEngine;

public class PathPoint : MonoBehaviour, IPathPoint
{
    public IPathHandle InHandle { get; set; }
    public IPathHandle OutHandle { get; set; }

    public Vector3 Position
    {
        get { return transform.position; }
        set { transform.position = value; }
    }

    public bool HasHandles { get { return InHandle != null && OutHandle != null; } }

    public void Awake()
    {
        FindHandles();
    }

    public void FindHandles()
    {
        foreach (Component found in GetComponentsInChildren(typeof(IPathHandle)))
        {
            IPathHandle handle = (IPathHandle)found;
            if (handle.Side == PathHandle.InSide)
                InHandle = handle;
            else if (handle.Side == PathHandle.OutSide)
                OutHandle = handle;
            else
                Debug.ReportError("Path handle " + found.name + " of " + name + " has side " + handle.Side +
                                  "; expected 1 (in) or 2 (out)");
        }
    }

    // Puts the handle opposite the moved one on the line through the point along `direction`,
    // keeping its own distance from the point.
    public void MirrorHandles(IPathHandle moved, Vector3 direction)
    {
        if (!HasHandles)
            return;
        direction = Vector3.Normalize(direction);
        IPathHandle other = moved == InHandle ? OutHandle : InHandle;
        Vector3 position = Position;
        other.Position = position + direction * Vector3.Distance(other.Position, position);
    }
}
