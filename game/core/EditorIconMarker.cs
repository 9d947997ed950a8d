// Marks its object with an icon in the editor's scene view; nothing in the running game.
// Main thread only.
using OrvikEngine;

public class EditorIconMarker : MonoBehaviour
{
    public const string IconName = "GameMarker.png";

    // Only the editor sends this message.
    void OnDrawGizmos()
    {
        System.Reflection.MethodInfo drawIcon =
            EngineCalls.FindStatic("Gizmos", "DrawIcon", typeof(Vector3), typeof(string));
        System.Reflection.MethodInfo position = EngineCalls.FindInstance("Component", "get_transform");
        if (drawIcon == null || position == null)
            return;
        object transform = position.Invoke(this, null);
        System.Reflection.PropertyInfo at = transform != null ? transform.GetType().GetProperty("position") : null;
        if (at != null)
            drawIcon.Invoke(null, new object[] { at.GetValue(transform, null), IconName });
    }
}
