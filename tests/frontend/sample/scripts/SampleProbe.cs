// Test content: prints what the toolkit's sample screen shows at chosen frames, for the whole
// player's run: button A's place and the progress bar's value, button B's scale (its pulse), the
// toggle's state and the knob's value.
using System.Globalization;
using OrvikEngine;

public class SampleProbe : MonoBehaviour
{
    UIToolkitSampleScreen m_Screen;
    int m_Frame;

    void Start()
    {
        m_Screen = (UIToolkitSampleScreen)GetComponent(typeof(UIToolkitSampleScreen));
    }

    void LateUpdate()
    {
        ++m_Frame;
        if (m_Screen == null || m_Screen.buttonA == null || m_Frame % 10 != 0)
            return;
        GameLog.Print(string.Format(CultureInfo.InvariantCulture,
                                    "Sample {0}: button A x {1:0.0}, progress {2:0.00}, button B scale {3:0.00}, toggle {4}, knob {5:0.00}",
                                    m_Frame, m_Screen.buttonA.transform.position.x, m_Screen.progressBar.value,
                                    m_Screen.buttonB.transform.localScale.x, m_Screen.toggle.selected ? "selected" : "deselected",
                                    m_Screen.knob.value));
    }
}
