// A GUI that takes every pointer press, as a button under the pointer would.
using OrvikEngine;

public class GUIPointerTaker : MonoBehaviour
{
    void OnGUI()
    {
        Event current = Event.currentEvent;
        if (current.kind == EventType.PointerDown)
            current.Consume();
    }
}
