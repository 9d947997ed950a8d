// The GUI controls benchmark: 500 frames whose OnGUI draws nothing, then 500 whose OnGUI draws 100
// controls (a group, boxes, labels, buttons, toggles, sliders and a toolbar) with the built-in
// skin. Prints each half's mean frame time on the real-time clock.
using System;
using OrvikEngine;

public class ControlsBench : MonoBehaviour
{
    const int kHalf = 500;

    int m_Frame;
    float m_HalfStart;
    readonly bool[] m_Toggles = new bool[20];
    readonly float[] m_Sliders = new float[20];
    int m_Tab;
    static readonly string[] kTabs = { "One", "Two", "Three" };

    void Update()
    {
        float now = Time.realtimeSinceStartup;
        if (m_Frame == kHalf || m_Frame == 2 * kHalf)
            Console.WriteLine("controls bench: {0} frames {1}, mean frame {2:F4} ms", kHalf,
                              m_Frame == kHalf ? "with an empty OnGUI" : "with 100 controls",
                              (now - m_HalfStart) * 1000.0 / kHalf);
        if (m_Frame == 0 || m_Frame == kHalf)
            m_HalfStart = now;
        ++m_Frame;
    }

    void OnGUI()
    {
        if (m_Frame <= kHalf)
            return;
        GUI.BeginGroup(new Rect(0, 0, 320, 480));
        for (int i = 0; i < 3; ++i)
            GUI.Box(new Rect(5 + 105 * i, 5, 100, 30), "Box " + i);
        for (int i = 0; i < 30; ++i)
            GUI.Label(new Rect(5 + 105 * (i % 3), 40 + 14 * (i / 3), 100, 14), "Label");
        for (int i = 0; i < 25; ++i)
            GUI.Button(new Rect(5 + 63 * (i % 5), 185 + 22 * (i / 5), 60, 20), "B");
        for (int i = 0; i < 20; ++i)
            m_Toggles[i] = GUI.Toggle(new Rect(5 + 63 * (i % 5), 300 + 18 * (i / 5), 60, 16), m_Toggles[i], "T");
        for (int i = 0; i < 20; ++i)
            m_Sliders[i] = GUI.HorizontalSlider(new Rect(5 + 158 * (i % 2), 375 + 8 * (i / 2), 150, 8),
                                                m_Sliders[i], 0, 10);
        m_Tab = GUI.Toolbar(new Rect(5, 458, 310, 20), m_Tab, kTabs);
        GUI.EndGroup();
    }
}
