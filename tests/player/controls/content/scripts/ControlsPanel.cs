// A button and a slider drawn with the built-in skin every GUI pass; prints each change of the
// slider and each click of the button for the whole-player controls test.
using System;
using OrvikEngine;

public class ControlsPanel : MonoBehaviour
{
    float m_Value;
    GUIStyle m_Track;
    GUIStyle m_Thumb;

    void OnGUI()
    {
        if (m_Track == null)
        {
            GUISkin skin = GUI.GetSkin();
            m_Track = new GUIStyle(skin.horizontalSliderStyle);
            m_Track.paddingInsets = new GUIEdgeInsets(0, 0, 0, 0);
            m_Thumb = new GUIStyle(skin.horizontalSliderThumbStyle);
            m_Thumb.paddingInsets = new GUIEdgeInsets(0, 0, 0, 0);
            m_Thumb.forcedWidth = 10;
        }
        if (GUI.Button(new Rect(20, 40, 120, 40), "Go"))
            Console.WriteLine("controls click");
        float value = GUI.HorizontalSlider(new Rect(20, 200, 110, 20), m_Value, 0, 10, m_Track, m_Thumb);
        if (value != m_Value)
        {
            m_Value = value;
            Console.WriteLine("controls slider " + value);
        }
    }
}
