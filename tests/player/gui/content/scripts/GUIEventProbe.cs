// Prints every GUI event its OnGUI sees, with the frame: pointer events with their position, key
// presses with key, character and shift. It requests one tab stop and prints when the keyboard
// focus reaches it.
using System;
using OrvikEngine;

public class GUIEventProbe : MonoBehaviour
{
    bool m_Focused;

    void OnGUI()
    {
        Event e = Event.currentEvent;
        int field = GUIUtility.GetControlID(GUIFocusKind.TabStop);
        string line = "gui " + Time.frameCount + " " + e.kind;
        if (e.IsPointerEvent)
            line += " " + e.pointerPosition.x + "," + e.pointerPosition.y;
        else if (e.IsKeyEvent)
            line += " key " + (int)e.pressedKey + " char " + (int)e.typedCharacter + " shift " + e.shiftHeld;
        Console.WriteLine(line);
        if (e.kind == EventType.Paint && (GUIUtility.keyboardFocusControl == field) != m_Focused)
        {
            m_Focused = !m_Focused;
            Console.WriteLine("gui " + Time.frameCount + " field focused " + m_Focused);
        }
    }
}
