// Marks its object with an icon in the editor's scene view; nothing in the running game, which
// never sends the message. Main thread only.
using System.Reflection;
using OrvikEngine;

public class EditorIconMarker : MonoBehaviour
{
    public const string IconName = "GameMarker.png";

    void OnDrawGizmos()
    {
        MethodInfo drawIcon = EngineCalls.FindStatic("Gizmos", "DrawIcon", typeof(Vector3), typeof(string));
        if (drawIcon != null)
            drawIcon.Invoke(null, new object[] { transform.position, IconName });
    }
}
