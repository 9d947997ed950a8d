// The layout benchmark: OnGUI draws 100 controls (an area, boxes, labels, buttons, toggles,
// sliders and a toolbar) placed by the automatic layout in rows inside a column, and the same 100
// at fixed rects: the rects the layout gave them, recorded while warming up, so that both draw
// and clip the same. Four quarters of 250 frames: laid out (warm-up, recording), fixed (warm-up),
// laid out and fixed, the last two timed; their mean frame times are printed on the real-time
// clock. The layout pays for its extra layout event per GUI event.
using System;
using OrvikEngine;

public class FlowBench : MonoBehaviour
{
    const int kQuarter = 250;
    const int kControls = 100;

    int m_Frame;
    float m_QuarterStart;
    readonly bool[] m_Toggles = new bool[20];
    readonly float[] m_Sliders = new float[20];
    int m_Tab;
    static readonly string[] kTabs = { "One", "Two", "Three" };
    readonly Rect[] m_Rects = new Rect[kControls];
    int m_Next;

    void Update()
    {
        float now = Time.realtimeSinceStartup;
        if (m_Frame == 3 * kQuarter || m_Frame == 4 * kQuarter)
            Console.WriteLine("flow bench: {0} frames {1}, mean frame {2:F4} ms", kQuarter,
                              m_Frame == 3 * kQuarter ? "with 100 controls laid out" : "with 100 controls at fixed rects",
                              (now - m_QuarterStart) * 1000.0 / kQuarter);
        if (m_Frame == 2 * kQuarter || m_Frame == 3 * kQuarter)
            m_QuarterStart = now;
        ++m_Frame;
    }

    void OnGUI()
    {
        if ((m_Frame / kQuarter) % 2 == 0)
            LaidOut(m_Frame < kQuarter && Event.currentEvent.storedKind == EventType.Paint);
        else
            Fixed();
    }

    void Record(bool record)
    {
        if (record)
            m_Rects[m_Next] = GUIFlowUtility.LastRect();
        ++m_Next;
    }

    void LaidOut(bool record)
    {
        m_Next = 0;
        GUIFlow.BeginScreenArea(new Rect(0, 0, 320, 480));
        ++m_Next;
        GUIFlow.BeginRow();
        for (int i = 0; i < 3; ++i)
        {
            GUIFlow.Box("Box " + i);
            Record(record);
        }
        GUIFlow.EndRow();
        for (int row = 0; row < 10; ++row)
        {
            GUIFlow.BeginRow();
            for (int i = 0; i < 3; ++i)
            {
                GUIFlow.Label("Label");
                Record(record);
            }
            GUIFlow.EndRow();
        }
        for (int row = 0; row < 5; ++row)
        {
            GUIFlow.BeginRow();
            for (int i = 0; i < 5; ++i)
            {
                GUIFlow.Button("B");
                Record(record);
            }
            GUIFlow.EndRow();
        }
        for (int row = 0; row < 4; ++row)
        {
            GUIFlow.BeginRow();
            for (int i = 0; i < 5; ++i)
            {
                m_Toggles[row * 5 + i] = GUIFlow.Toggle(m_Toggles[row * 5 + i], "T");
                Record(record);
            }
            GUIFlow.EndRow();
        }
        for (int row = 0; row < 10; ++row)
        {
            GUIFlow.BeginRow();
            for (int i = 0; i < 2; ++i)
            {
                m_Sliders[row * 2 + i] = GUIFlow.HorizontalSlider(m_Sliders[row * 2 + i], 0, 10);
                Record(record);
            }
            GUIFlow.EndRow();
        }
        m_Tab = GUIFlow.Toolbar(m_Tab, kTabs);
        Record(record);
        GUIFlow.EndScreenArea();
    }

    void Fixed()
    {
        int next = 1;
        GUI.BeginGroup(new Rect(0, 0, 320, 480));
        for (int i = 0; i < 3; ++i)
            GUI.Box(m_Rects[next++], "Box " + i);
        for (int i = 0; i < 30; ++i)
            GUI.Label(m_Rects[next++], "Label");
        for (int i = 0; i < 25; ++i)
            GUI.Button(m_Rects[next++], "B");
        for (int i = 0; i < 20; ++i)
        {
            m_Toggles[i] = GUI.Toggle(m_Rects[next], m_Toggles[i], "T");
            ++next;
        }
        for (int i = 0; i < 20; ++i)
        {
            m_Sliders[i] = GUI.HorizontalSlider(m_Rects[next], m_Sliders[i], 0, 10);
            ++next;
        }
        m_Tab = GUI.Toolbar(m_Rects[next], m_Tab, kTabs);
        GUI.EndGroup();
    }
}
