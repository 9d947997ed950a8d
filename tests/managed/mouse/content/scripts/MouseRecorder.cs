// Records every pointer message its game object receives as "<object> <message>", in order.
using System.Collections.Generic;
using OrvikEngine;

public class MouseRecorder : MonoBehaviour
{
    public static readonly List<string> Log = new List<string>();

    void Record(string message)
    {
        Log.Add(gameObject.name + " " + message);
    }

    void OnMouseDown() { Record("OnMouseDown"); }
    void OnMouseUp() { Record("OnMouseUp"); }
    void OnMouseDrag() { Record("OnMouseDrag"); }
    void OnMouseEnter() { Record("OnMouseEnter"); }
    void OnMouseOver() { Record("OnMouseOver"); }
    void OnMouseExit() { Record("OnMouseExit"); }
}
