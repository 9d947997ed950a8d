// A laid-out button in a screen area and a text field at a fixed rect: prints each click, the
// text each time a paint shows a new one, the text when the field reports a change, and the
// button's placed rect on the first paint.
using System;
using OrvikEngine;

public class FlowEntryPanel : MonoBehaviour
{
    string m_Text = "";
    string m_Shown = "";
    bool m_RectShown;

    void OnGUI()
    {
        GUIFlow.BeginScreenArea(new Rect(10, 20, 200, 100));
        if (GUIFlow.Button("Go"))
            Console.WriteLine("flow click");
        Rect button = GUIFlowUtility.LastRect();
        GUIFlow.EndScreenArea();
        bool paint = Event.currentEvent.storedKind == EventType.Paint;
        if (paint && !m_RectShown)
        {
            m_RectShown = true;
            Console.WriteLine("button rect: " + button.X + " " + button.Y + " " + button.Width + " " + button.Height);
        }

        GUI.SetChanged(false);
        m_Text = GUI.TextEntry(new Rect(20, 300, 200, 30), m_Text);
        if (GUI.GetChanged())
            Console.WriteLine("field changed: " + m_Text);
        if (paint && m_Text != m_Shown)
        {
            m_Shown = m_Text;
            Console.WriteLine("field shows: " + m_Text);
        }
    }
}
