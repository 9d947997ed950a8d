// A text field of at most 8 characters at a fixed rect: prints the text each time a paint shows
// a new one, and the text when the field reports a change.
using System;
using OrvikEngine;

public class TextEntryProbe : MonoBehaviour
{
    string m_Text = "";
    string m_Shown = "";

    void OnGUI()
    {
        m_Text = GUI.TextEntry(new Rect(20, 300, 200, 30), m_Text, 8);
        if (GUI.GetChanged())
            Console.WriteLine("field changed: " + m_Text);
        if (Event.currentEvent.storedKind == EventType.Paint && m_Text != m_Shown)
        {
            m_Shown = m_Text;
            Console.WriteLine("field shows: " + m_Text);
        }
    }
}
